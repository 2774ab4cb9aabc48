// The dialogs the engine and the form layers ask through (support/Dialogs.h), as windows: the
// question and error dialogs and the platform's file dialog. The window program installs one
// with SetDialogs for its lifetime.
// Thread: GUI.
#pragma once

#include "support/Dialogs.h"

namespace nd {

class WidgetDialogs final : public Dialogs {
public:
    int AskQuestion(const std::string& text, const std::string& title, int languageIndex) override;
    void ShowError(const std::string& text, const std::string& title, int languageIndex) override;
    std::optional<std::string> ChooseFile(const std::string& title, const std::string& startFolder,
        const std::string& filter, bool toSave, int languageIndex) override;
};

} // namespace nd
