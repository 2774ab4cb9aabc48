// TLameVersion: the version record of the MP3 encoder library, as the library reports it.
// Thread: GUI; no allocation beyond the home page text.
#pragma once

#include <cstdint>
#include <string>

namespace nd {

struct LameApi;

class TLameVersion {
public:
    // Published.
    std::uint8_t DLLMajorVersion() const { return dllMajor_; }
    std::uint8_t DLLMinorVersion() const { return dllMinor_; }
    std::uint8_t MajorVersion() const { return major_; }
    std::uint8_t MinorVersion() const { return minor_; }
    // The rest of the record.
    std::uint8_t AlphaLevel() const { return alpha_; }
    std::uint8_t BetaLevel() const { return beta_; }
    const std::string& HomePage() const { return homePage_; }

    // Asks a loaded library for its version. The binding's interface version (the library
    // file's major number) stands for the "DLL" version.
    void Fill(const LameApi& api);
    // "v 3.100.0": the text the setup dialog shows.
    std::string Text() const;

private:
    std::uint8_t dllMajor_ = 0;
    std::uint8_t dllMinor_ = 0;
    std::uint8_t major_ = 0;
    std::uint8_t minor_ = 0;
    std::uint8_t alpha_ = 0;
    std::uint8_t beta_ = 0;
    std::string homePage_;
};

} // namespace nd
