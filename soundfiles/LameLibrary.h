// The binding to the MP3 encoder library (libmp3lame), loaded by name at run time when MP3
// recording is chosen: every function the program calls is looked up once, and a library that
// is missing or lacks one of them is refused as a whole. The library stays loaded while anyone
// holds the handle and is unloaded when the last holder lets go.
// Thread: loading on the GUI thread (may allocate, reads files); the functions of a loaded
// library are called by one thread per encoder stream (the recorder's writer thread).
#pragma once

#include <lame/lame.h>

#include <memory>
#include <string>

namespace nd {

// The library's entry points, typed by the library's own header.
struct LameApi {
    void* handle = nullptr;
    decltype(&::lame_init) init = nullptr;
    decltype(&::lame_close) close = nullptr;
    decltype(&::lame_set_in_samplerate) setInSamplerate = nullptr;
    decltype(&::lame_set_num_channels) setNumChannels = nullptr;
    decltype(&::lame_set_mode) setMode = nullptr;
    decltype(&::lame_set_brate) setBrate = nullptr;
    decltype(&::lame_set_VBR) setVbr = nullptr;
    decltype(&::lame_set_VBR_q) setVbrQ = nullptr;
    decltype(&::lame_set_VBR_min_bitrate_kbps) setVbrMinBitrate = nullptr;
    decltype(&::lame_set_VBR_max_bitrate_kbps) setVbrMaxBitrate = nullptr;
    decltype(&::lame_set_quality) setQuality = nullptr;
    decltype(&::lame_set_lowpassfreq) setLowpassFreq = nullptr;
    decltype(&::lame_set_extension) setExtension = nullptr;
    decltype(&::lame_set_error_protection) setErrorProtection = nullptr;
    decltype(&::lame_set_copyright) setCopyright = nullptr;
    decltype(&::lame_set_original) setOriginal = nullptr;
    decltype(&::lame_set_bWriteVbrTag) setWriteVbrTag = nullptr;
    decltype(&::lame_set_write_id3tag_automatic) setWriteId3TagAutomatic = nullptr;
    decltype(&::lame_init_params) initParams = nullptr;
    decltype(&::lame_encode_buffer) encodeBuffer = nullptr;
    decltype(&::lame_encode_flush) encodeFlush = nullptr;
    decltype(&::lame_get_lametag_frame) getLametagFrame = nullptr;
    decltype(&::get_lame_version_numerical) versionNumerical = nullptr;
    decltype(&::get_lame_url) url = nullptr;

    LameApi() = default;
    ~LameApi();
    LameApi(const LameApi&) = delete;
    LameApi& operator=(const LameApi&) = delete;
};

// The file name the loader opens; "libmp3lame.so.0" unless changed (tests name a missing one).
std::string LameLibraryName();
void SetLameLibraryName(const std::string& name);

// Loads the library unless it is loaded and answers the shared handle; null when the library
// cannot be opened or lacks a function, with why (when given) saying which.
std::shared_ptr<const LameApi> LameLoadDLL(std::string* why = nullptr);
// Whether a loaded library is held by anyone.
bool LameLoaded();

} // namespace nd
