// The question and error dialogs the engine and the form layers use. The window program
// installs an implementation with real dialogs; without one, a quiet stand-in answers.
// Thread: GUI.
#pragma once

#include <optional>
#include <string>

namespace nd {

// Modal results of the question dialog.
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
inline constexpr int kAnswerCancel = 2;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A Yes/No/Cancel question; returns kAnswerYes, kAnswerNo or kAnswerCancel.
    virtual int AskQuestion(const std::string& text, const std::string& title, int languageIndex)
        = 0;
    // An error box with one button.
    virtual void ShowError(const std::string& text, const std::string& title, int languageIndex)
        = 0;
    // A file to open (an existing one) or to save, chosen in a dialog titled title that starts
    // in startFolder and offers filter ("Nimbulo (*.nbx)|*.nbx|All Files (*.*)|*.*"); none when
    // the user cancels. Without a window nobody chooses.
    virtual std::optional<std::string> ChooseFile(const std::string& title,
        const std::string& startFolder, const std::string& filter, bool toSave, int languageIndex)
    {
        (void)title, (void)startFolder, (void)filter, (void)toSave, (void)languageIndex;
        return std::nullopt;
    }
};

// The dialogs in use; never null.
Dialogs& CurrentDialogs();
// Installs dialogs (null restores the quiet stand-in). The caller keeps ownership.
void SetDialogs(Dialogs* dialogs);

} // namespace nd
