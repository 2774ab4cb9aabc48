// Looks up one function of a library opened with dlopen, remembering which one was missing first.
// Thread: any; the caller guards the library's loading.
#pragma once

#include <dlfcn.h>

#include <string>

namespace nd {

// Sets function from symbol; when it is missing and why is still empty, why names it after
// libraryRole ("the JACK library"). Answers whether the symbol was found.
template <class F>
bool ResolveSymbol(
    void* handle, const char* symbol, F& function, std::string& why, const char* libraryRole)
{
    function = reinterpret_cast<F>(::dlsym(handle, symbol));
    if (!function && why.empty())
        why = std::string(libraryRole) + " lacks the function " + symbol;
    return function != nullptr;
}

} // namespace nd
