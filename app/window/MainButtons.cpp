// The main window's panel buttons. Most stand for one of the window's commands: such a button
// runs that command's action and follows its enabled (and checked) state, so a panel button, its
// menu item and its shortcut do the same thing once. The glide's buttons and "Link" are the
// panels' own.
#include "app/ActionTable.h"
#include "app/window/MainBuilders.h"
#include "app/window/MainCommands.h"
#include "app/window/MainWidgets.h"
#include "app/window/TfMain.h"
#include "visual/TzmDXTrackBarCombo.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <functional>
#include <string>
#include <vector>

namespace nd {
namespace MainButtonsFile {

    // A panel's own operation; none: the button runs the command of its name.
    using Own = std::function<void(TfMain&, QAbstractButton&)>;

    Own Action(int action)
    {
        return [action](TfMain& form, QAbstractButton&) { form.ExecuteAction(action, 1.0); };
    }

    struct PanelButton {
        const char* panel;
        std::string action; // the command's name; the button is named "b" and the rest
        const char* caption;
        std::string hint;
        QRect bounds;
        bool checkable;
        Own own;
    };

    std::vector<PanelButton> Buttons()
    {
        std::vector<PanelButton> b = {
            // Down while the device runs (Start) or stands (Stop).
            { "gpRun", "aStart", "Start", "DSP Start", { 6, 18, 44, 24 }, true, nullptr },
            { "gpRun", "aOpen", "Open", "Open...", { 53, 18, 44, 24 }, false, nullptr },
            { "gpRun", "aStop", "Stop", "DSP Stop", { 100, 18, 44, 24 }, true, nullptr },
            { "gpMorph", "aMorphApply", "Apply", "Stop the glide where it is", { 6, 40, 44, 20 },
                false, Action(kActionMorphApply) },
            { "gpMorph", "aMorphFastForward", "FF>>", "Jump to the targets", { 53, 40, 44, 20 },
                false, Action(kActionMorphFastForward) },
            // Down while the glide is paused: pressing it then resumes.
            { "gpMorph", "aMorphPause", "Pause", "Pause or resume the glide", { 100, 40, 44, 20 },
                true,
                [](TfMain& f, QAbstractButton& b) {
                    f.ExecuteAction(kActionMorphPause, b.isChecked() ? 1.0 : 0.0);
                } },
            { "gpUndo", "aUndo", "Undo", "Undo", { 6, 18, 44, 22 }, false, nullptr },
            { "gpUndo", "aRedo", "Redo", "Redo", { 53, 18, 44, 22 }, false, nullptr },
            { "gpUndo", "aNewbieMode", "Newbie!", "Newbie Mode", { 100, 18, 44, 22 }, true,
                nullptr },
            { "gpSetup", "aJoySetup", "Joyst.", "Force Feedback Joystick Setup...",
                { 6, 18, 44, 24 }, false, nullptr },
            { "gpSetup", "aMidiSetup", "MIDI", "MIDI Setup...", { 53, 18, 44, 24 }, false,
                nullptr },
            { "gpSetup", "aJoyForceEnable", "Force!", "Force feedback on or off",
                { 100, 18, 44, 24 }, true, nullptr },
            { "gpSetup", "aJoyEnable", "On", "Joystick on or off", { 6, 46, 44, 24 }, true,
                nullptr },
            { "gpSetup", "aAudioSetup", "Audio", "Audio Setup", { 53, 46, 44, 24 }, false,
                nullptr },
            { "gpSetup", "aChannelRotate", "Out rot.", "Rotate Output Channel Assign",
                { 100, 46, 44, 24 }, false, nullptr },
            { "gpLimiter", "aScale", "Setup", "Limiter/Expander Setup...", { 106, 32, 40, 22 },
                false, nullptr },
            { "gpLimiter", "aScaleReset", "Reset", "Limiter/Expander Reset", { 106, 58, 40, 22 },
                false, nullptr },
            { "gpLimiter", "aScale3dB", "-3db", "-3db Limit", { 106, 84, 40, 22 }, false, nullptr },
            { "gpTrigger", "aCloudTrigger", "Manual", "Update the vapor now", { 40, 32, 35, 22 },
                false, nullptr },
            { "gpTrigger", "aCloudAutoUpDate", "Auto", "Update the vapor on every trigger",
                { 40, 58, 35, 22 }, true, nullptr },
            { "gpDCO", "aResetDCO", "Reset", "Reset DCOs", { 40, 16, 52, 18 }, false, nullptr },
            { "gpDCO", "aRandomDCO", "Random", "Random DCOs", { 40, 36, 52, 18 }, false, nullptr },
        };
        // The seven show/hide commands.
        const char* windows[][3] = { { "aShowCloud", "Cloud", "Show/Hide Cloud 3D..." },
            { "aShowIOLevel", "I/O", "Show/Hide I/O Levels..." },
            { "aShowFileLevel", "File", "Show/Hide File Levels..." },
            { "aShowOsc", "Osc", "Show/Hide Oscillograph..." },
            { "aShowCPU", "CPU", "Show/Hide CPU..." }, { "aShowMemo", "Memo", "Show/Hide Memo..." },
            { "aShowTangle", "DSP", "Show/Hide DSP Structure..." } };
        for (int i = 0; i < 7; ++i)
            b.push_back({ "gpWindows", windows[i][0], windows[i][1], windows[i][2],
                { 4 + (i % 4) * 36, 18 + (i / 4) * 30, 34, 26 }, false, nullptr });
        // The cloud's parameter groups, reset and randomised one by one or all at once.
        const char* groups[][3] = { { "0", "Delay", "(Delay/Length/Pause)" },
            { "1", "Speed", "(Speed/Dir.)" }, { "2", "Filter", "(Filter)" },
            { "3", "Vol", "(Vol/Pan)" }, { "All", "All", "(All)" } };
        for (int i = 0; i < 5; ++i) {
            for (int random = 0; random < 2; ++random) {
                const std::string action
                    = std::string(random ? "aRandom" : "aReset") + groups[i][0];
                const std::string hint = std::string(random ? "Random " : "Reset ") + groups[i][2];
                b.push_back({ "gpVaporRandom", action, groups[i][1], hint,
                    { 50 + i * 40, 16 + random * 30, 38, 26 }, false, nullptr });
            }
        }
        return b;
    }

    // The button runs action on a click and shows its enabled state, and its checked state
    // where the action has one.
    void FollowAction(QAbstractButton& button, QAction& action)
    {
        const auto show = [&button, &action] {
            button.setEnabled(action.isEnabled());
            if (action.isCheckable()) {
                const QSignalBlocker quiet(&button);
                button.setChecked(action.isChecked());
            }
        };
        show();
        QObject::connect(&action, &QAction::changed, &button, show);
        QObject::connect(&action, &QAction::toggled, &button, show);
        // A button that stays down shows the command's state, not the click.
        QObject::connect(&button, &QAbstractButton::clicked, &action, [&action, show] {
            action.trigger();
            show();
        });
    }

} // namespace MainButtonsFile

using namespace MainButtonsFile;

void BuildPanelButtons(TfMain& form, MainCommands& commands, MainWidgets& widgets)
{
    for (const PanelButton& spec : Buttons()) {
        QGroupBox* panel = widgets.panels.at(spec.panel);
        auto* button = new QPushButton(QString::fromUtf8(spec.caption), panel);
        const std::string& action = spec.action;
        button->setObjectName(QString::fromStdString("b" + action.substr(1)));
        button->setToolTip(QString::fromStdString(spec.hint));
        button->setGeometry(spec.bounds);
        button->setCheckable(spec.checkable);
        if (spec.own)
            QObject::connect(button, &QPushButton::clicked, panel,
                [&form, button, own = spec.own] { own(form, *button); });
        else
            FollowAction(*button, commands.Action(action));
        widgets.buttons[action] = button;
    }
    QGroupBox* random = widgets.panels.at("gpVaporRandom");
    new QLabel(QStringLiteral("Reset"), random);
    random->findChildren<QLabel*>().back()->setGeometry(6, 22, 42, 14);
    new QLabel(QStringLiteral("Random"), random);
    random->findChildren<QLabel*>().back()->setGeometry(6, 52, 42, 14);

    // "Link": both input levels in group 1 while down, else in none.
    QGroupBox* input = widgets.panels.at("gpInput");
    auto* link = new QPushButton(QStringLiteral("Link"), input);
    link->setObjectName(QStringLiteral("bLink"));
    link->setCheckable(true);
    link->setGeometry(72, 16, 30, 20);
    QObject::connect(link, &QPushButton::clicked, input, [&widgets](bool down) {
        for (TzmDXTrackBarCombo* slider : { widgets.inL, widgets.inR })
            if (slider)
                slider->SetzmDXGroup(down ? 1 : 0);
    });
    widgets.buttons["Link"] = link;

    // Shown instead of Start and Stop while a plug-in host drives the program.
    QGroupBox* run = widgets.panels.at("gpRun");
    widgets.bridgeIcon = new QLabel(QStringLiteral("VST"), run);
    widgets.bridgeIcon->setObjectName(QStringLiteral("imgVST"));
    widgets.bridgeIcon->setGeometry(6, 18, 40, 24);
    widgets.bridgeIcon->hide();
    widgets.instanceLabel = new QLabel(run);
    widgets.instanceLabel->setObjectName(QStringLiteral("lInstance"));
    widgets.instanceLabel->setGeometry(48, 18, 96, 24);
    widgets.instanceLabel->hide();
}

} // namespace nd
