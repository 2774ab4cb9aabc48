/*
 * Implements WidgetDialogs with the program's own windows: each call first hides the splash, then
 * runs its dialog modally, translated to the given language where it is a program window, and
 * returns its answer.
 */
#include "app/window/WidgetDialogs.h"

#include "app/FileDialogFilter.h"
#include "app/window/QtTranslatableNode.h"
#include "app/window/TfzmWError.h"
#include "app/window/TfzmWQuestion.h"
#include "support/LanguageTables.h"

#include <QApplication>
#include <QFileDialog>

namespace nd {
namespace WidgetDialogsFile {

    // A question or an error during the start must not hide behind the splash window.
    void HideSplash()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("fSplash"))
                window->hide();
    }

} // namespace WidgetDialogsFile

using namespace WidgetDialogsFile;

int WidgetDialogs::AskQuestion(const std::string& text, const std::string& title, int languageIndex)
{
    HideSplash();
    TfzmWQuestion question(text, title);
    TranslateWindow(question, languageIndex);
    // The question's done() codes come back as the result, so the answer is kAnswerYes, kAnswerNo
    // or kAnswerCancel.
    return question.exec();
}

void WidgetDialogs::ShowError(const std::string& text, const std::string& title, int languageIndex)
{
    HideSplash();
    TfzmWError error(text, title);
    TranslateWindow(error, languageIndex);
    error.exec();
}

std::optional<std::string> WidgetDialogs::ChooseFile(const std::string& title,
    const std::string& startFolder, const std::string& filter, bool toSave, int)
{
    HideSplash();
    QFileDialog dialog(nullptr, QString::fromStdString(title), QString::fromStdString(startFolder),
        QString::fromStdString(QtFileDialogFilter(filter)));
    dialog.setObjectName(QStringLiteral("fzmWFileDialog"));
    if (toSave) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The filter's default suffix is appended when the typed name has none.
        dialog.setDefaultSuffix(QString::fromStdString(DefaultSuffix(filter)));
        // The program asks its own overwrite question, in its own words.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancel, or an accepted dialog with nothing selected, yields none; otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace nd
