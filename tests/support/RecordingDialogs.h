// A Dialogs stand-in for tests: records every question and error and answers as told.
// Thread: test main thread.
#pragma once

#include "support/Dialogs.h"

#include <deque>
#include <optional>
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

    // A file dialog is recorded as a question titled with its title; it answers the next of
    // files, or cancels when none is left.
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& startFolder,
        const std::string&, bool, int index) override
    {
        calls.push_back({ true, startFolder, title, index });
        ++fileDialogs;
        if (files.empty())
            return std::nullopt;
        std::optional<std::string> file = files.front();
        files.pop_front();
        return file;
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
    std::deque<std::optional<std::string>> files;
    int fileDialogs = 0;
    std::vector<Call> calls;
};

} // namespace nd::test
