// Starting a program that lives on by itself (a browser, a mixer): it gets a session of its own
// and reads nothing from our standard input; a thread of ours collects its exit status so no
// zombie is left, and nobody waits for it.
// Thread: any; allocates and starts a thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nd {

struct DetachedStart {
    bool started = false;
    std::string error; // why it did not start, in words
};

// Runs program (an absolute path; it is never looked up) with the arguments, which reach it
// exactly as given: no shell sees them.
DetachedStart StartDetached(
    const std::filesystem::path& program, const std::vector<std::string>& arguments);

} // namespace nd
