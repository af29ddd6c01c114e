/*
 * Checks SVG text by walking its tags from the first "<svg" with a stack of open element names,
 * where a closing tag must match the top.
 */
#pragma once

#include <string>
#include <vector>

/// Whether every element of the document is closed in the order opened, and it has one root.
inline bool wellFormed(const std::string& svg)
{
    std::vector<std::string> open;
    int roots = 0;
    std::size_t at = svg.find("<svg");
    // The search from position 0 can match only there, so the text has to begin with the XML
    // declaration.
    if (at == std::string::npos || svg.find('<') < svg.find("<?xml") || svg.rfind("<?xml", 0) != 0)
        return false;
    while ((at = svg.find('<', at)) != std::string::npos) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string::npos)
            return false;
        const std::string tag = svg.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.empty() || tag[0] == '?')
            continue;
        if (tag.find('<') != std::string::npos)
            return false;
        if (tag[0] == '/') {
            if (open.empty() || open.back() != tag.substr(1))
                return false;
            open.pop_back();
            continue;
        }
        // Cutting at a space or slash turns both "g id=..." and "g/" into "g"; only the first is
        // pushed.
        const std::string name = tag.substr(0, tag.find_first_of(" /"));
        if (open.empty())
            ++roots;
        if (tag.back() != '/')
            open.push_back(name);
    }
    return open.empty() && roots == 1;
}
