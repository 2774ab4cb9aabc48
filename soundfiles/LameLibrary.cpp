/*
 * Loads the MP3 encoder library at run time and resolves its functions into a shared LameApi. One
 * process-wide state, guarded by a mutex, holds the library name and a weak reference to the
 * loaded API. Callers therefore share one load while any of them holds it, and the library is
 * closed when the last holder lets go. A failed load caches nothing, so the next call tries again.
 */
#include "soundfiles/LameLibrary.h"

#include "support/DynamicSymbol.h"

#include <dlfcn.h>
#include <mutex>

namespace nd {
namespace {

    struct LoaderState {
        std::mutex mutex;
        std::string name = "libmp3lame.so.0";
        // The reference is weak so that the state itself never keeps the library loaded.
        std::weak_ptr<const LameApi> loaded;
    };

    LoaderState& State()
    {
        // The function-local static is built on first use, and its initialisation is thread-safe.
        static LoaderState state;
        return state;
    }

    template <class F> bool Resolve(void* handle, const char* symbol, F& function, std::string& why)
    {
        return ResolveSymbol(handle, symbol, function, why, "the encoder library");
    }

    bool ResolveAll(LameApi& api, std::string& why)
    {
        void* h = api.handle;
        // Every lookup runs, so why names the first missing function.
        bool ok = Resolve(h, "lame_init", api.init, why);
        ok &= Resolve(h, "lame_close", api.close, why);
        ok &= Resolve(h, "lame_set_in_samplerate", api.setInSamplerate, why);
        ok &= Resolve(h, "lame_set_num_channels", api.setNumChannels, why);
        ok &= Resolve(h, "lame_set_mode", api.setMode, why);
        ok &= Resolve(h, "lame_set_brate", api.setBrate, why);
        ok &= Resolve(h, "lame_set_VBR", api.setVbr, why);
        ok &= Resolve(h, "lame_set_VBR_q", api.setVbrQ, why);
        ok &= Resolve(h, "lame_set_VBR_min_bitrate_kbps", api.setVbrMinBitrate, why);
        ok &= Resolve(h, "lame_set_VBR_max_bitrate_kbps", api.setVbrMaxBitrate, why);
        ok &= Resolve(h, "lame_set_quality", api.setQuality, why);
        ok &= Resolve(h, "lame_set_lowpassfreq", api.setLowpassFreq, why);
        ok &= Resolve(h, "lame_set_extension", api.setExtension, why);
        ok &= Resolve(h, "lame_set_error_protection", api.setErrorProtection, why);
        ok &= Resolve(h, "lame_set_copyright", api.setCopyright, why);
        ok &= Resolve(h, "lame_set_original", api.setOriginal, why);
        ok &= Resolve(h, "lame_set_bWriteVbrTag", api.setWriteVbrTag, why);
        ok &= Resolve(h, "lame_set_write_id3tag_automatic", api.setWriteId3TagAutomatic, why);
        ok &= Resolve(h, "lame_init_params", api.initParams, why);
        ok &= Resolve(h, "lame_encode_buffer", api.encodeBuffer, why);
        ok &= Resolve(h, "lame_encode_flush", api.encodeFlush, why);
        ok &= Resolve(h, "lame_get_lametag_frame", api.getLametagFrame, why);
        ok &= Resolve(h, "get_lame_version_numerical", api.versionNumerical, why);
        ok &= Resolve(h, "get_lame_url", api.url, why);
        return ok;
    }

} // namespace

LameApi::~LameApi()
{
    // A LameApi whose dlopen failed has no handle to close.
    if (handle)
        ::dlclose(handle);
}

std::string LameLibraryName()
{
    std::lock_guard lock(State().mutex);
    return State().name;
}

void SetLameLibraryName(const std::string& name)
{
    std::lock_guard lock(State().mutex);
    State().name = name;
}

std::shared_ptr<const LameApi> LameLoadDLL(std::string* why)
{
    LoaderState& state = State();
    std::lock_guard lock(state.mutex);
    // An earlier load that is still alive is handed out again without comparing names, so a new
    // name takes effect only after every holder has released the old API.
    if (auto loaded = state.loaded.lock())
        return loaded;
    auto api = std::make_shared<LameApi>();
    // RTLD_NOW resolves every symbol at load time, so missing dependencies fail here rather than
    // in a later call; RTLD_LOCAL keeps the library's symbols out of the global namespace.
    api->handle = ::dlopen(state.name.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string reason;
    if (!api->handle) {
        const char* text = ::dlerror();
        // dlerror can return null; in that case the library name is reported.
        reason = text ? text : state.name + ": cannot be loaded";
    } else if (ResolveAll(*api, reason)) {
        state.loaded = api;
        return api;
    }
    // On failure the only reference to api is dropped on return, which closes the handle if dlopen
    // had succeeded.
    if (why)
        *why = reason;
    return nullptr;
}

bool LameLoaded()
{
    std::lock_guard lock(State().mutex);
    // The result is true only while some caller still holds the API.
    return !State().loaded.expired();
}

} // namespace nd
