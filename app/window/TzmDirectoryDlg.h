// The folder list dialog: the window TfzmWDirectory edits a ";"-separated list of folders (one a
// line, reordered by dragging, "Add ..." and "Delete"), and TzmDirectoryDlg runs it modally for
// the "Browse ..." buttons of the options.
// Thread: GUI; may allocate.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QListWidget;
class QPushButton;

namespace nd {

// Asks the user for one folder in a dialog of that title; none when cancelled.
using ChooseFolderFunction = std::function<std::optional<std::string>(const std::string& title)>;

// The platform's folder browser.
std::optional<std::string> ChooseFolderInBrowser(const std::string& title, QWidget* parent);

class TfzmWDirectory : public QDialog {
public:
    TfzmWDirectory(const std::string& title, const std::string& paths, QWidget* parent = nullptr);

    // The folders as they stand, joined by ";".
    std::string Paths() const;
    QListWidget& List() const { return *list_; }
    // "Add ..." asks through this; the folder browser by default.
    ChooseFolderFunction ChooseFolder;

private:
    void AddFolder();
    void DeleteSelected();

    std::string title_;
    QListWidget* list_ = nullptr;
};

class TzmDirectoryDlg {
public:
    const std::string& zmTitel() const { return titel_; }
    void SetzmTitel(const std::string& titel) { titel_ = titel; }
    const std::string& zmPaths() const { return paths_; }
    void SetzmPaths(const std::string& paths) { paths_ = paths; }
    int zmLanguage() const { return language_; }
    void SetzmLanguage(int language) { language_ = language; }

    // Shows the dialog modally; on OK zmPaths takes the edited list and the answer is true.
    bool Execute(QWidget* parent = nullptr);

private:
    std::string titel_;
    std::string paths_;
    int language_ = 0;
};

} // namespace nd
