// The main window's panel buttons: each stands for one command of the window and runs the
// program action or form operation that command runs. Commands whose parts come later (the
// joystick, the audio set-up, the curve editor) are shown disabled.
#include "app/ActionTable.h"
#include "app/LimiterCurve.h"
#include "app/window/MainBuilders.h"
#include "app/window/MainWidgets.h"
#include "app/window/TfMain.h"
#include "visual/TzmDXTrackBarCombo.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace nd {
namespace MainButtonsFile {

    using Command = std::function<void(TfMain&, QAbstractButton&)>;

    // A program action with value 1.
    Command Action(int action)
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
        Command run; // none: the command's part is not built yet, the button is disabled
    };

    std::vector<PanelButton> Buttons()
    {
        constexpr int kGroupsResetFirst = kActionResetDelayLengthPitch;
        constexpr int kGroupsRandomFirst = kActionRandomDelayLengthPitch;
        std::vector<PanelButton> b = {
            { "gpRun", "aStart", "Start", "DSP Start", { 6, 18, 44, 24 }, true,
                [](TfMain& f, QAbstractButton&) { f.ExecuteAction(kActionStartStop, 1.0); } },
            { "gpRun", "aOpen", "Open", "Open...", { 53, 18, 44, 24 }, false,
                [](TfMain& f, QAbstractButton&) { f.OpenSheet(); } },
            { "gpRun", "aStop", "Stop", "DSP Stop", { 100, 18, 44, 24 }, true,
                [](TfMain& f, QAbstractButton&) { f.ExecuteAction(kActionStartStop, 0.0); } },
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
            { "gpUndo", "aUndo", "Undo", "Undo", { 6, 18, 44, 22 }, false, Action(kActionUndo) },
            { "gpUndo", "aRedo", "Redo", "Redo", { 53, 18, 44, 22 }, false, Action(kActionRedo) },
            { "gpUndo", "aNewbieMode", "Newbie!", "Newbie Mode", { 100, 18, 44, 22 }, true,
                [](TfMain& f, QAbstractButton&) { f.ToggleNewbieMode(); } },
            { "gpSetup", "aJoySetup", "Joyst.", "Force Feedback Joystick Setup...",
                { 6, 18, 44, 24 }, false, nullptr },
            { "gpSetup", "aMidiSetup", "MIDI", "MIDI Setup...", { 53, 18, 44, 24 }, false,
                [](TfMain& f, QAbstractButton&) { f.ShowMidiDialog(); } },
            { "gpSetup", "aJoyForceEnable", "Force!", "Force feedback on or off",
                { 100, 18, 44, 24 }, true, nullptr },
            { "gpSetup", "aJoyEnable", "On", "Joystick on or off", { 6, 46, 44, 24 }, true,
                nullptr },
            { "gpSetup", "aAudioSetup", "Audio", "Audio Setup", { 53, 46, 44, 24 }, false,
                [](TfMain& f, QAbstractButton&) { f.SelectDevice(); } },
            { "gpSetup", "aChannelRotate", "Out rot.", "Rotate Output Channel Assign",
                { 100, 46, 44, 24 }, false,
                [](TfMain& f, QAbstractButton&) { f.SetChannelOffset(f.ChannelOffset() - 1); } },
            { "gpLimiter", "aScale", "Setup", "Limiter/Expander Setup...", { 106, 32, 40, 22 },
                false, nullptr },
            { "gpLimiter", "aScaleReset", "Reset", "Limiter/Expander Reset", { 106, 58, 40, 22 },
                false, [](TfMain& f, QAbstractButton&) { ResetLimiterCurve(f); } },
            { "gpLimiter", "aScale3dB", "-3db", "-3db Limit", { 106, 84, 40, 22 }, false,
                [](TfMain& f, QAbstractButton&) { LimitCurveAtMinus3dB(f); } },
            { "gpTrigger", "aCloudTrigger", "Manual", "Update the vapor now", { 40, 32, 35, 22 },
                false, Action(kActionTriggerManual) },
            { "gpTrigger", "aCloudAutoUpDate", "Auto", "Update the vapor on every trigger",
                { 40, 58, 35, 22 }, true,
                [](TfMain& f, QAbstractButton& b) {
                    f.ExecuteAction(kActionTriggerAutoOnOff, b.isChecked() ? 1.0 : 0.0);
                } },
            { "gpDCO", "aResetDCO", "Reset", "Reset DCOs", { 40, 16, 52, 18 }, false,
                Action(kActionResetDco) },
            { "gpDCO", "aRandomDCO", "Random", "Random DCOs", { 40, 36, 52, 18 }, false,
                Action(kActionRandomDco) },
        };
        // The seven show/hide commands, tags 1 .. 7.
        const char* windows[][3] = { { "aShowCloud", "Cloud", "Show/Hide Cloud 3D..." },
            { "aShowIOLevel", "I/O", "Show/Hide I/O Levels..." },
            { "aShowFileLevel", "File", "Show/Hide File Levels..." },
            { "aShowOsc", "Osc", "Show/Hide Oscillograph..." },
            { "aShowCPU", "CPU", "Show/Hide CPU..." }, { "aShowMemo", "Memo", "Show/Hide Memo..." },
            { "aShowTangle", "DSP", "Show/Hide DSP Structure..." } };
        for (int i = 0; i < 7; ++i)
            b.push_back({ "gpWindows", windows[i][0], windows[i][1], windows[i][2],
                { 4 + (i % 4) * 36, 18 + (i / 4) * 30, 34, 26 }, false,
                [tag = i + 1](TfMain& f, QAbstractButton&) {
                    f.ExecuteAction(kActionWindowsShowHide, tag);
                } });
        // The cloud's parameter groups, reset and randomised one by one or all at once.
        const char* groups[][3] = { { "0", "Delay", "(Delay/Length/Pause)" },
            { "1", "Speed", "(Speed/Dir.)" }, { "2", "Filter", "(Filter)" },
            { "3", "Vol", "(Vol/Pan)" }, { "All", "All", "(All)" } };
        for (int i = 0; i < 5; ++i) {
            for (int random = 0; random < 2; ++random) {
                const std::string action
                    = std::string(random ? "aRandom" : "aReset") + groups[i][0];
                const std::string hint = std::string(random ? "Random " : "Reset ") + groups[i][2];
                const int number = i < 4 ? (random ? kGroupsRandomFirst : kGroupsResetFirst) + i
                                         : (random ? kActionRandomAll : kActionResetAll);
                b.push_back({ "gpVaporRandom", action, groups[i][1], hint,
                    { 50 + i * 40, 16 + random * 30, 38, 26 }, false, Action(number) });
            }
        }
        return b;
    }

} // namespace MainButtonsFile

using namespace MainButtonsFile;

void BuildPanelButtons(TfMain& form, MainWidgets& widgets)
{
    for (const PanelButton& spec : Buttons()) {
        QGroupBox* panel = widgets.panels.at(spec.panel);
        auto* button = new QPushButton(QString::fromUtf8(spec.caption), panel);
        const std::string& action = spec.action;
        button->setObjectName(QString::fromStdString("b" + action.substr(1)));
        button->setToolTip(QString::fromStdString(spec.hint));
        button->setGeometry(spec.bounds);
        button->setCheckable(spec.checkable);
        button->setEnabled(static_cast<bool>(spec.run));
        if (spec.run)
            QObject::connect(button, &QPushButton::clicked, panel,
                [&form, button, run = spec.run] { run(form, *button); });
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
