#include "lab/Receptors.hpp"

#include <filesystem>
#include <fstream>

const char* Receptors::name(SmartBug::ReceptorCoding coding)
{
    return coding == SmartBug::ReceptorCoding::linear ? "linear" : "design";
}

std::optional<SmartBug::ReceptorCoding> Receptors::named(std::string_view name)
{
    for (const SmartBug::ReceptorCoding coding : {SmartBug::ReceptorCoding::design, SmartBug::ReceptorCoding::linear}) {
        if (name == Receptors::name(coding))
            return coding;
    }
    return std::nullopt;
}

std::string Receptors::noteFor(SmartBug::ReceptorCoding coding)
{
    return coding == SmartBug::ReceptorCoding::linear ? std::string(linearNote) : std::string();
}

Result<> Receptors::agree(const std::string& path, SmartBug::ReceptorCoding coding)
{
    // Only a plain file is read: a named pipe would hold the run until another program writes.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream file(path, std::ios::binary);
    std::string first;
    if (!file || !std::getline(file, first))
        return {};
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    // The note is the first line of a file the lab saved; the program's saves have none.
    const SmartBug::ReceptorCoding bred =
        first == linearNote ? SmartBug::ReceptorCoding::linear : SmartBug::ReceptorCoding::design;
    if (bred == coding)
        return {};
    return Result<>::failure("the population in '" + path + "' was bred with --receptors " + name(bred) + ", not "
        + name(coding) + ": its genes mean other things with the other coding");
}
