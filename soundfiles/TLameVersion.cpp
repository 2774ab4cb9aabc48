/*
 * Fills the version record from a loaded library's version call and home page, clamping each
 * number into a byte. The interface number comes from the file name the loader opened.
 */
#include "soundfiles/TLameVersion.h"

#include "soundfiles/LameLibrary.h"

#include <algorithm>

namespace nd {
namespace {

    std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

    // libmp3lame.so.0 speaks interface 0; the name the loader opened tells the number.
    std::uint8_t InterfaceVersion(const std::string& libraryName)
    {
        const auto dot = libraryName.rfind(".so.");
        if (dot == std::string::npos)
            return 0;
        int v = 0;
        // It reads the digits after the last ".so.": "libmp3lame.so.0" gives 0 and "x.so.12.3"
        // gives 12. Reading stops once v reaches 256, and Byte caps it at 255.
        for (std::size_t i = dot + 4;
             i < libraryName.size() && libraryName[i] >= '0' && libraryName[i] <= '9' && v < 256;
             ++i)
            v = v * 10 + (libraryName[i] - '0');
        return Byte(v);
    }

} // namespace

void TLameVersion::Fill(const LameApi& api)
{
    lame_version_t v {};
    api.versionNumerical(&v);
    major_ = Byte(v.major);
    minor_ = Byte(v.minor);
    alpha_ = Byte(v.alpha);
    beta_ = Byte(v.beta);
    dllMajor_ = InterfaceVersion(LameLibraryName());
    dllMinor_ = 0;
    const char* url = api.url();
    // A null URL becomes an empty home page.
    homePage_ = url ? url : "";
}

std::string TLameVersion::Text() const
{
    // The third part is the interface number rather than alpha or beta: 3, 100 and interface 0
    // give "v 3.100.0".
    return "v " + std::to_string(major_) + "." + std::to_string(minor_) + "."
        + std::to_string(dllMajor_);
}

} // namespace nd
