/*
 * Cuts text at its commas in one left-to-right scan.
 */
#include "lab/CommaList.hpp"

std::vector<std::string_view> CommaList::items(std::string_view text)
{
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return pieces;
        // After a final comma this equals the text's size, which substr still accepts, giving an
        // empty last piece.
        start = comma + 1;
    }
}
