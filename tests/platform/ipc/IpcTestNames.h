// Names for shared objects in tests: unique per process and per call, so parallel test runs
// never meet.
#pragma once

#include <atomic>
#include <string>
#include <unistd.h>

namespace nd {

inline std::string UniqueIpcName(const std::string& what)
{
    static std::atomic<int> counter { 0 };
    return "ndtest." + std::to_string(::getpid()) + "." + std::to_string(counter++) + "." + what;
}

} // namespace nd
