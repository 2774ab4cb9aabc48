#include "platform/freedesktop/DesktopOpen.h"

#include "platform/freedesktop/ExecutableSearch.h"

#include <filesystem>

namespace nd {
namespace DesktopOpenFile {

    bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // A URI scheme: a letter, then letters, digits, "+", "-" or ".", then ":". One letter
    // before the colon is a drive letter of a Windows path, never a scheme.
    bool HasScheme(std::string_view text)
    {
        const std::size_t colon = text.find(':');
        // colon < 2 rejects both a leading colon and a single letter before it, so "C:\x" is a
        // path while "ab:x" has a scheme.
        if (colon == std::string_view::npos || colon < 2 || !IsAsciiLetter(text.front()))
            return false;
        for (const char c : text.substr(0, colon))
            if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
                return false;
        return true;
    }

    bool KeptInFileAddress(unsigned char c)
    {
        return IsAsciiLetter(static_cast<char>(c)) || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '/';
    }

} // namespace DesktopOpenFile

using namespace DesktopOpenFile;

std::string DesktopOpenArgument(std::string_view fileOrAddress)
{
    if (HasScheme(fileOrAddress))
        return std::string(fileOrAddress);
    std::error_code ec;
    std::filesystem::path file(fileOrAddress);
    if (!file.is_absolute())
        file = std::filesystem::absolute(file, ec);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    // Each byte outside the kept set becomes % and two upper-case hex digits: a space (0x20) gives
    // %20. Multibyte names are encoded byte by byte.
    for (const char c : file.lexically_normal().string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (KeptInFileAddress(byte)) {
            address += c;
        } else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    return address;
}

DetachedStart OpenWithDesktop(std::string_view fileOrAddress)
{
    const auto opener = FindExecutable(kDesktopOpener);
    if (!opener)
        return { false, std::string(kDesktopOpener) + " was not found in PATH" };
    return StartDetached(*opener, { DesktopOpenArgument(fileOrAddress) });
}

} // namespace nd
