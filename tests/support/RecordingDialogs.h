// A Dialogs stand-in for tests: records every question and error and answers as told.
// Thread: test main thread.
#pragma once

#include "support/Dialogs.h"

#include <string>
#include <vector>

namespace nd::test {

class RecordingDialogs final : public Dialogs {
public:
    struct Call {
        bool question = false;
        std::string text;
        std::string title;
        int languageIndex = 0;
    };

    RecordingDialogs() { SetDialogs(this); }
    ~RecordingDialogs() override { SetDialogs(nullptr); }

    int AskQuestion(const std::string& text, const std::string& title, int index) override
    {
        calls.push_back({ true, text, title, index });
        return answer;
    }
    void ShowError(const std::string& text, const std::string& title, int index) override
    {
        calls.push_back({ false, text, title, index });
    }

    // The error boxes shown, each as "title: text".
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const Call& call : calls)
            if (!call.question)
                errors.push_back(call.title + ": " + call.text);
        return errors;
    }

    int answer = kAnswerYes;
    std::vector<Call> calls;
};

} // namespace nd::test
