// SoundFileFailures: what a headless render learns of the sound files its file players could not
// open (a sheet naming a file that is not there, a --set naming one, a file the decoder refuses),
// so that the render can refuse to pass silence off as the sheet's sound. The players themselves
// only report and play on, as the window program wants.
// Thread: GUI; may allocate.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace nd {

class TfAction;

class SoundFileFailures {
public:
    // Failures are written to err as they come, each on one line.
    explicit SoundFileFailures(std::FILE* err)
        : err_(err)
    {
    }
    SoundFileFailures(const SoundFileFailures&) = delete;
    SoundFileFailures& operator=(const SoundFileFailures&) = delete;

    // Takes over the error event of every file player of form, before the sheet loads. This
    // object must outlive the form.
    void Watch(TfAction& form);
    // The failures so far: "PLAYER: FILE: why".
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    std::FILE* err_;
    std::vector<std::string> failures_;
};

} // namespace nd
