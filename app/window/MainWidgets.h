// MainWidgets: the controls of the main window its hooks reach, found once after the panels are
// built. Every widget also carries its object name, so a layout or language line can address it.
// Thread: GUI.
#pragma once

#include <array>
#include <map>
#include <string>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class QWidget;

namespace nd {

class MainStatusBar;
class TzmDXTrackBarCombo;
class TzmDXTrackBarDouble;
class TzmDXTrackFieldDouble;

struct MainWidgets {
    std::map<std::string, QGroupBox*> panels; // by object name
    std::map<std::string, QAbstractButton*> buttons; // by the name of the action each runs
    std::array<TzmDXTrackBarCombo*, 10> outputs {}; // tbOutL, tbOutR, tbVolOut2 .. tbVolOut9
    TzmDXTrackBarCombo* inL = nullptr;
    TzmDXTrackBarCombo* inR = nullptr;
    TzmDXTrackBarCombo* trigger = nullptr; // tbCTrigger
    QLabel* triggerLabel = nullptr; // "Level"
    TzmDXTrackBarDouble* morph = nullptr; // tbMorph
    QDoubleSpinBox* morphTime = nullptr; // eMorphTime
    QProgressBar* morphProgress = nullptr; // pbMorph
    std::array<TzmDXTrackBarDouble*, 3> envelopeTimes {}; // tbAttack, tbHold, tbDecay
    TzmDXTrackBarDouble* birthTime = nullptr; // tbBirthTime
    QDoubleSpinBox* birthTimeField = nullptr; // eBirthTime
    TzmDXTrackFieldDouble* field = nullptr; // manualfield
    QSpinBox* generators = nullptr; // seGenerators
    QComboBox* windowType = nullptr;
    QComboBox* filterMode = nullptr;
    QLabel* bridgeIcon = nullptr;
    QLabel* instanceLabel = nullptr;
    MainStatusBar* statusBar = nullptr;

    QAbstractButton* Button(const std::string& action) const;
};

} // namespace nd
