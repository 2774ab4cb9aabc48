// The main window's level sliders: each moves one volume node (the trigger level the trigger
// node) by the node's message names, starts where its node stands and then joins its hub.
#include "app/window/MainBuilders.h"
#include "app/window/MainWidgets.h"
#include "app/window/TfMain.h"
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXAnalyseTrigger.h"
#include "nodes/TzmDXTransVol.h"
#include "visual/TzmDXTrackBarCombo.h"

#include <QGroupBox>
#include <QLabel>

namespace nd {
namespace MainLevelSlidersFile {

    // One level slider: where it goes, what it shows, which volume node it starts from and the
    // suffix that names its messages.
    struct LevelControl {
        const char* name;
        const char* caption; // replaced by the device display where it names a channel
        const char* suffix; // of the node's messages: "M_VolumedB" + suffix, ...
        const char* node;
        // These are the bottom and top of the slider's dB scale: the dry, effect, DCO and feedback
        // sliders end at 10, the rest at 20.
        int dBMin;
        int dBMax;
        const char* panel;
        int x; // in the panel
    };
    // Sliders in a row stand 41 apart, starting at 5: index 7 starts at 5 + 7 × 41 = 292, and at
    // 36 wide each slider leaves 5 pixels before the next.
    constexpr int kMixerPitch = 41;
    constexpr int kMixerLeft = 5;
    // The order matters: BuildLevelSliders hands out output slots in this order, first tbOutL and
    // tbOutR, then tbVolOut2 to tbVolOut9.
    constexpr LevelControl kLevels[] = {
        { "tbOutL", "Out 1L", "OutL", "VolOutL", -60, 20, "gpMixer", kMixerLeft },
        { "tbOutR", "Out 2R", "OutR", "VolOutR", -60, 20, "gpMixer", kMixerLeft + kMixerPitch },
        { "tbCloudL", "Vapor L", "CL", "VolCloudL", -60, 20, "gpMixer",
            kMixerLeft + 2 * kMixerPitch },
        { "tbCloudR", "Vapor R", "CR", "VolCloudR", -60, 20, "gpMixer",
            kMixerLeft + 3 * kMixerPitch },
        { "tbThruL", "Dry L", "ThruL", "VolThruL", -60, 10, "gpMixer",
            kMixerLeft + 4 * kMixerPitch },
        { "tbThruR", "Dry R", "ThruR", "VolThruR", -60, 10, "gpMixer",
            kMixerLeft + 5 * kMixerPitch },
        { "tbEffectL", "Effect L", "EffL", "VolEffektL", -60, 10, "gpMixer",
            kMixerLeft + 6 * kMixerPitch },
        { "tbEffectR", "Effect R", "EffR", "VolEffektR", -60, 10, "gpMixer",
            kMixerLeft + 7 * kMixerPitch },
        { "tbVolOut2", "3L", "Out2", "VolOut2", -60, 20, "gPDirectOut", kMixerLeft },
        { "tbVolOut3", "4R", "Out3", "VolOut3", -60, 20, "gPDirectOut", kMixerLeft + kMixerPitch },
        { "tbVolOut4", "5L", "Out4", "VolOut4", -60, 20, "gPDirectOut",
            kMixerLeft + 2 * kMixerPitch },
        { "tbVolOut5", "6R", "Out5", "VolOut5", -60, 20, "gPDirectOut",
            kMixerLeft + 3 * kMixerPitch },
        { "tbVolOut6", "7L", "Out6", "VolOut6", -60, 20, "gPDirectOut",
            kMixerLeft + 4 * kMixerPitch },
        { "tbVolOut7", "8R", "Out7", "VolOut7", -60, 20, "gPDirectOut",
            kMixerLeft + 5 * kMixerPitch },
        { "tbVolOut8", "9L", "Out8", "VolOut8", -60, 20, "gPDirectOut",
            kMixerLeft + 6 * kMixerPitch },
        { "tbVolOut9", "10R", "Out9", "VolOut9", -60, 20, "gPDirectOut",
            kMixerLeft + 7 * kMixerPitch },
        { "tbInL", "Inp. L", "InL", "VolInL", -60, 20, "gpInput", 4 },
        { "tbInR", "Inp. R", "InR", "VolInR", -60, 20, "gpInput", 34 },
        { "tbDCO", "DCOs", "O", "VolDCO", -60, 10, "gpDCO", 4 },
        { "tbFeedL", "Feed", "FeedLR", "VolFeedBackLR", -60, 10, "gpFeed", 4 },
    };
    // The trigger level uses its own narrower scale, from -20 to 3 dB.
    constexpr int kTriggerDbMin = -20;
    constexpr int kTriggerDbMax = 3;

    constexpr int kSliderTop = 28;
    constexpr int kSliderWidth = 36;
    constexpr int kSliderHeight = 104;
    // Each level slider shows four group buttons in two columns.
    constexpr int kGroupButtons = 4;
    constexpr int kGroupColumns = 2;

    TzmDXTrackBarCombo* MakeLevel(QWidget* panel, const char* name, const char* caption, int x)
    {
        auto* slider = new TzmDXTrackBarCombo(nullptr, panel);
        slider->setObjectName(QString::fromUtf8(name));
        slider->SetzmDXOrientation(TzmDXTrackBarOrientation::zmtVertical);
        slider->setGeometry(x, kSliderTop, kSliderWidth, kSliderHeight);
        slider->SetCaption(caption);
        slider->SetzmDXShowCaption(true);
        slider->SetzmDXShowValue(true);
        slider->SetzmDXValueShowdB(true);
        slider->SetzmDXGroupButtonsColumns(kGroupColumns);
        slider->SetzmDXGroupButtons(kGroupButtons);
        return slider;
    }

    TzmDXTrackBarCombo* AddVolumeLevel(TfMain& form, MainWidgets& widgets, const LevelControl& c)
    {
        // The suffix is copied once so each message name can be built by concatenation: suffix
        // OutL gives M_VolumedBOutL, M_ResetOutL and M_GroupOutL.
        const std::string suffix = c.suffix;
        auto* slider = MakeLevel(widgets.panels.at(c.panel), c.name, c.caption, c.x);
        slider->SetzmDXdBMin(c.dBMin);
        slider->SetzmDXdBMax(c.dBMax);
        slider->SetzmDXMessageValuedB("M_VolumedB" + suffix);
        slider->SetzmDXMessageReset("M_Reset" + suffix);
        slider->SetzmDXMessageGroup("M_Group" + suffix);
        // Starting where the node stands is no change to send: set before joining the hub.
        if (const auto* node = form.Node<TzmDXTransVol>(c.node)) {
            slider->SetzmDXdbRange(node->zmDXdbRange());
            slider->SetzmDXValuedB(node->zmDXVolumedB());
            slider->SetzmDXGroup(node->zmDXGroup());
        }
        // Every volume slider joins the volume hub; the trigger slider joins the graphics hub
        // instead.
        slider->zmDXMessagerLink().SetMessager(&form.VolMessagerMain());
        return slider;
    }

    void AddTriggerLevel(TfMain& form, MainWidgets& widgets)
    {
        QGroupBox* panel = widgets.panels.at("gpTrigger");
        // The trigger slider hides its caption; the Level label at y 14, above the slider's top at
        // 28, names it instead.
        auto* slider = MakeLevel(panel, "tbCTrigger", "", 2);
        slider->SetzmDXShowCaption(false);
        slider->SetzmDXdBMin(kTriggerDbMin);
        slider->SetzmDXdBMax(kTriggerDbMax);
        slider->SetzmDXMessageValuedB("M_TriggerLeveldBC");
        // The trigger's reset and group messages carry no suffix, unlike those of the volume
        // sliders.
        slider->SetzmDXMessageReset("M_Reset");
        slider->SetzmDXMessageGroup("M_Group");
        if (const auto* node = form.Node<TzmDXAnalyseTrigger>("Trigger"))
            slider->SetzmDXValuedB(node->zmDXTriggerLeveldB());
        slider->zmDXMessagerLink().SetMessager(&form.GrafikMessagerMain());
        widgets.trigger = slider;
        widgets.triggerLabel = new QLabel(QStringLiteral("Level"), panel);
        widgets.triggerLabel->setObjectName(QStringLiteral("lCTrigger"));
        widgets.triggerLabel->setGeometry(4, 14, 40, 12);
    }

} // namespace MainLevelSlidersFile

using namespace MainLevelSlidersFile;

void BuildLevelSliders(TfMain& form, MainWidgets& widgets)
{
    // Counts the output slots as they are filled.
    int output = 0;
    for (const LevelControl& c : kLevels) {
        TzmDXTrackBarCombo* slider = AddVolumeLevel(form, widgets, c);
        const std::string_view name = c.name;
        // The input sliders get fields of their own; the mixer sliders other than the outputs are
        // reached only through their panels.
        if (name == "tbInL")
            widgets.inL = slider;
        else if (name == "tbInR")
            widgets.inR = slider;
        else if (name.rfind("tbOut", 0) == 0 || name.rfind("tbVolOut", 0) == 0)
            widgets.outputs.at(static_cast<std::size_t>(output++)) = slider;
    }
    // The trigger slider comes after the volume loop, with its own scale and hub.
    AddTriggerLevel(form, widgets);
}

} // namespace nd
