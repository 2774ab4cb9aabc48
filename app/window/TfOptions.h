// TfOptions: the options dialog. Its pages show the options; OK and Apply write them through the
// dialog's logic (app/OptionsDialogLogic.h) and call what lives elsewhere through hooks (device
// and controller set-up, layout, background, wallpaper, engine stop, quitting). ShowOptions
// makes one and shows it modally on the page asked for.
// Thread: GUI; may allocate.
#pragma once

#include "app/OptionsDialogLogic.h"
#include "engine/TColor.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace nd {

class TzmNimbuloProps;

// What the dialog starts or applies elsewhere. A button whose hook is null is disabled; without
// setDesktopWallpaper the wallpaper box is hidden.
struct OptionsDialogHooks {
    std::function<void()> selectDirectX;
    std::function<void()> selectAsio;
    std::function<void()> midiSetup;
    std::function<void()> joystickSetup;
    std::function<void()> limiterSetup;
    std::function<void()> lameSetup;
    // After OK wrote the option: the output levels' glide time is sent again.
    std::function<void()> outputGlideChanged;
    // After OK wrote the load options: the dynamics nodes follow "Limiter Settings".
    std::function<void()> loadOptionsChanged;
    std::function<void()> applyBackground;
    std::function<void()> applyLayout;
    std::function<void()> setDesktopWallpaper;
    std::function<void()> stopEngine;
    std::function<void()> quitApplication;
};

struct OptionsDialogContext {
    OptionsDialogHooks hooks;
    bool bridgeRunning = false;
    // The uninstaller's absolute path; empty disables the uninstall button.
    std::string uninstaller;
    int language = 0;
};

class TfOptions : public QDialog {
public:
    // page: the page to show (kOptionsPage...).
    TfOptions(TzmNimbuloProps& options, OptionsDialogContext context, int page,
        QWidget* parent = nullptr);

    // The controls' values as they stand.
    OptionsDialogState State() const;
    const OptionsMarks& Marks() const { return marks_; }
    int CurrentPage() const;
    // The OK, Apply and Default buttons' steps.
    void ApplyOptions();
    void PressDefault();

    // Edits a ";"-separated folder list in a dialog of that title; the folder list dialog by
    // default. None when cancelled.
    std::function<std::optional<std::string>(const std::string& title, const std::string& paths)>
        EditFolderList;
    // Picks a picture file; a file dialog by default. None when cancelled.
    std::function<std::optional<std::string>(const std::string& title, const std::string& file)>
        ChoosePicture;
    // Starts the uninstaller; false with why when it cannot. posix_spawn by default.
    std::function<bool(const std::string& program, std::string& error)> StartProgram;

private:
    QWidget* BuildSetupPage();
    QWidget* BuildVstPage();
    QWidget* BuildDirectoriesPage();
    QWidget* BuildLoadUndoPage();
    QWidget* BuildInterfacePage();
    QWidget* BuildBackgroundPage();
    QWidget* BuildUninstallPage();
    QPushButton* HookButton(
        QWidget* parent, const char* name, const char* caption, const std::function<void()>& hook);
    QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption);
    QLineEdit* FolderField(QWidget* page, const char* label, const char* labelName,
        const char* fieldName, const char* buttonName, int row, QGridLayout& grid);
    QLineEdit* PictureField(QWidget* page, const char* fieldName, const char* buttonName,
        const char* title, QHBoxLayout*& row);
    void ShowState(const OptionsDialogState& state);
    void SelectFont(const std::string& name);
    void EnableBackgroundControls();
    void Uninstall();

    TzmNimbuloProps& options_;
    OptionsDialogContext context_;
    OptionsMarks marks_;
    bool showing_ = false; // controls take values: no marks

    QTabWidget* pages_ = nullptr;
    QCheckBox* autostart_ = nullptr;
    QCheckBox* outVolMorph_ = nullptr;
    QLineEdit* wavPaths_ = nullptr;
    QLineEdit* nbxPaths_ = nullptr;
    QCheckBox* loadWindows_ = nullptr;
    QCheckBox* loadLimiter_ = nullptr;
    QCheckBox* loadJoystick_ = nullptr;
    QCheckBox* loadMidi_ = nullptr;
    QCheckBox* loadMorph_ = nullptr;
    QCheckBox* loadChecks_ = nullptr;
    QCheckBox* undoMidiJoystick_ = nullptr;
    QSlider* scale_ = nullptr;
    QComboBox* font_ = nullptr;
    QCheckBox* hints_ = nullptr;
    QLineEdit* fieldPicture_ = nullptr;
    QCheckBox* backgroundShow_ = nullptr;
    QComboBox* backgroundStyle_ = nullptr;
    QComboBox* backgroundColour_ = nullptr;
    TColor customColour_ = clBlack; // shown after the standard colours when it is none of them
    QLineEdit* backgroundPicture_ = nullptr;
    QCheckBox* wallpaper_ = nullptr;
    QWidget* backgroundControls_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The options dialog, modal, on the page a command asks for (kOptionsOpen...): the one last
// shown, the plug-in bridge's or the uninstall page. Returns the dialog's result.
int ShowOptions(
    TzmNimbuloProps& options, const OptionsDialogContext& context, int request, QWidget* parent);

} // namespace nd
