// Dialogs for tests: remembers every error box instead of showing it, and installs itself for
// the length of a scope.
// Thread: test thread.
#pragma once

#include "support/Dialogs.h"

#include <string>
#include <vector>

namespace nd::test {

class RecordingDialogs : public Dialogs {
public:
    struct Box {
        std::string text;
        std::string title;
    };

    RecordingDialogs() { SetDialogs(this); }
    ~RecordingDialogs() override { SetDialogs(nullptr); }
    RecordingDialogs(const RecordingDialogs&) = delete;
    RecordingDialogs& operator=(const RecordingDialogs&) = delete;

    int AskQuestion(const std::string&, const std::string&, int) override { return kAnswerCancel; }
    void ShowError(const std::string& text, const std::string& title, int) override
    {
        errors.push_back({ text, title });
    }

    std::vector<Box> errors;
};

} // namespace nd::test
