#include "platform/ShownText.hpp"

namespace {
/// The first byte after the control bytes, and the one control byte above them.
constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char deleteByte = 0x7f;
}

std::string ShownText::printable(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < firstPrintable || byte == deleteByte ? '?' : c;
    }
    return shown;
}

std::string ShownText::quoted(std::string_view text)
{
    return "'" + printable(text) + "'";
}
