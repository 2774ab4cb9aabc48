// Names the calling thread, so top -H, gdb and profilers show who is who.
// Thread: any.
#pragma once

#include <pthread.h>
#include <string>

namespace nd {

// Linux keeps at most 15 characters.
inline void SetCurrentThreadName(const std::string& name)
{
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

} // namespace nd
