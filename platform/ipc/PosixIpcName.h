// The system's name of a named shared-memory object or semaphore: "/" + the name.
// Thread: any; allocates.
#pragma once

#include <string>
#include <string_view>

namespace nd {

inline std::string PosixIpcName(std::string_view name) { return "/" + std::string(name); }

} // namespace nd
