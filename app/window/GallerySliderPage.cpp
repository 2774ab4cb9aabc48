// The gallery's page of the slider family, in both orientations: level sliders with captions,
// values and group buttons on the graph's volumes, value sliders (linear and logarithmic) on its
// pan, reverb, pitch and delay, and the engine's combo box. Each binds to the message name its
// node answers, on the node's hub, and starts where the node stands; sliders on one name follow
// each other.
#include "app/TfAction.h"
#include "app/window/GalleryPages.h"
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXTransDelay.h"
#include "nodes/TzmDXTransPanOut.h"
#include "nodes/TzmDXTransPitch.h"
#include "nodes/TzmDXTransReverb.h"
#include "nodes/TzmDXTransVol.h"
#include "visual/TzmDXComboBox.h"
#include "visual/TzmDXTrackBarCombo.h"
#include "visual/TzmDXTrackBarDouble.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace nd {
namespace GallerySliderPageFile {

    // Vertical level sliders on the volume hub; x advances only for sliders that were built, so a
    // missing node leaves no gap.
    struct LevelSlider {
        const char* caption;
        const char* node; // a TzmDXTransVol on the volume hub
    };
    // With all ten present, x runs 30, 82, … 498, ending at 550 before the value sliders.
    constexpr LevelSlider kLevels[] = {
        { "File 1", "VolFile1" },
        { "Osc", "VolDCO" },
        { "Cloud L", "VolCloudL" },
        { "Cloud R", "VolCloudR" },
        { "Dry L", "VolThruL" },
        { "Dry R", "VolThruR" },
        { "Eff L", "VolEffektL" },
        { "Eff R", "VolEffektR" },
        { "Out L", "VolOutL" },
        { "Out R", "VolOutR" },
    };
    // The horizontal row repeats the outputs: the two pairs follow each other.
    constexpr LevelSlider kHorizontalLevels[] = {
        { "Out L", "VolOutL" },
        { "Out R", "VolOutR" },
    };

    // A parameter slider: its node's hub, message and value, and the range it covers.
    struct ValueSlider {
        // Parameter slider fields, covering node, range and scale.
        const char* caption;
        const char* node;
        double minimum;
        double maximum;
        // Only the pitch entry sets log10, spreading its 0.25–4.0 range on a logarithmic scale.
        bool log10;
    };
    // Pan binds on the volume hub, the others on the graphics hub (see BindingOf); "ReverbL" and
    // "ReverbR" take room size and damping from reverb nodes.
    constexpr ValueSlider kValues[] = {
        { "Pan file 1", "PanFile1", 0.0, 1.0, false },
        { "Room L", "ReverbL", 0.0, 1.0, false },
        { "Damp", "ReverbR", 0.0, 1.0, false },
        { "Pitch L", "PitchL", 0.25, 4.0, true },
        { "Delay L", "DelayBoostL", 0.0, 2.0, false },
    };

    // Group buttons are given to vertical level sliders only.
    constexpr int kGroupButtons = 4;
    constexpr int kLevelWidth = 36;
    constexpr int kLevelHeight = 200;
    constexpr int kLevelPitch = 52;
    constexpr int kValueWidth = 30;
    constexpr int kValueLength = 160;
    constexpr int kValuePitch = 58;
    constexpr int kHorizontalLength = 300;
    constexpr int kHorizontalHeight = 30;
    constexpr int kRowPitch = 40;
    constexpr int kMargin = 30;
    constexpr int kCaptionWidth = 90;
    constexpr int kVerticalHeight = 330;
    constexpr int kHorizontalPanelHeight = 330;

    // A null hub means the node was not found or is of no handled kind; callers then build
    // nothing.
    struct NodeBinding {
        TzmDXMessager* hub = nullptr;
        std::string message;
        double value = 0.0;
    };

    // The message a parameter node answers, and its value now.
    NodeBinding BindingOf(TfAction& form, const char* name)
    {
        // The chain takes the first kind that As accepts; if none does, b keeps its defaults and
        // the hub stays null.
        Component* c = form.FindComponent(name);
        NodeBinding b;
        if (auto* pan = As<TzmDXTransPanOut>(c)) {
            b = { &form.VolMessager(), pan->zmDXMessagePan(), pan->zmDXPan() };
        } else if (auto* reverb = As<TzmDXTransReverb>(c)) {
            // The right reverb stands for the damping both share.
            const bool room = std::string_view(name) == "ReverbL";
            b = { &form.GrafikMessager(),
                room ? reverb->zmDXRoomSizeMessage() : reverb->zmDXDampMessage(),
                room ? reverb->zmDXRoomsize() : reverb->zmDXDamp() };
        } else if (auto* pitch = As<TzmDXTransPitch>(c)) {
            b = { &form.GrafikMessager(), pitch->zmDXMessageSpeed(), pitch->zmDXSpeed() };
        } else if (auto* delay = As<TzmDXTransDelay>(c)) {
            b = { &form.GrafikMessager(), delay->zmDXMessageDelayTime(), delay->zmDXDelayTime() };
        }
        return b;
    }

    TzmDXTrackBarCombo* AddLevel(QWidget* panel, TfAction& form, const LevelSlider& level,
        TzmDXTrackBarOrientation orientation, QRect bounds)
    {
        // Without a volume node of that name no slider is made and nullptr tells the caller not to
        // advance.
        const auto* node = form.Node<TzmDXTransVol>(level.node);
        if (!node)
            return nullptr;
        auto* slider = new TzmDXTrackBarCombo(nullptr, panel);
        slider->SetzmDXOrientation(orientation);
        slider->setGeometry(bounds);
        slider->SetzmDXdbRange(node->zmDXdbRange());
        slider->SetCaption(level.caption);
        // A vertical slider shows its own caption; a horizontal one gets a QLabel beside it from
        // HorizontalPanel.
        slider->SetzmDXShowCaption(orientation == TzmDXTrackBarOrientation::zmtVertical);
        slider->SetzmDXShowValue(true);
        slider->SetzmDXValueShowdB(true);
        slider->SetzmDXMessageValuedB(node->zmDXMessageVolumedB());
        slider->SetzmDXMessageGroup(node->zmDXMessageGroup());
        // Starting where the node stands is no change to send: set before joining the hub.
        slider->SetzmDXValuedB(node->zmDXVolumedB());
        if (orientation == TzmDXTrackBarOrientation::zmtVertical) {
            // The group follows the node only on vertical sliders, the only ones with group
            // buttons.
            slider->SetzmDXGroupButtons(kGroupButtons);
            slider->SetzmDXGroup(node->zmDXGroup());
        }
        slider->zmDXMessagerLink().SetMessager(&form.VolMessager());
        return slider;
    }

    TzmDXTrackBarDouble* AddValue(QWidget* panel, TfAction& form, const ValueSlider& value,
        TzmDXTrackBarOrientation orientation, QRect bounds)
    {
        const NodeBinding binding = BindingOf(form, value.node);
        if (!binding.hub)
            return nullptr;
        auto* slider = new TzmDXTrackBarDouble(nullptr, panel);
        slider->SetzmDXOrientation(orientation);
        slider->setGeometry(bounds);
        slider->SetzmDXMinDouble(value.minimum);
        slider->SetzmDXMaxDouble(value.maximum);
        slider->SetzmDXLog10(value.log10);
        slider->SetzmDXMessageValueDouble(binding.message);
        // As in AddLevel, the starting value is set before SetMessager joins the hub.
        slider->SetzmDXValueDouble(binding.value);
        slider->zmDXMessagerLink().SetMessager(binding.hub);
        return slider;
    }

    QLabel* Caption(QWidget* panel, const char* text, QRect bounds)
    {
        auto* label = new QLabel(QString::fromUtf8(text), panel);
        label->setGeometry(bounds);
        return label;
    }

    QGroupBox* VerticalPanel(QWidget* page, TfAction& form)
    {
        auto* panel = new QGroupBox(QStringLiteral("Vertical"), page);
        panel->setMinimumHeight(kVerticalHeight);
        int x = kMargin;
        for (const LevelSlider& level : kLevels) {
            if (AddLevel(panel, form, level, TzmDXTrackBarOrientation::zmtVertical,
                    { x, kMargin + 10, kLevelWidth, kLevelHeight }))
                x += kLevelPitch;
        }
        // A margin of 30 separates the level sliders from the value sliders, so with all levels
        // the first value slider sits at x 580.
        x += kMargin;
        for (const ValueSlider& value : kValues) {
            if (!AddValue(panel, form, value, TzmDXTrackBarOrientation::zmtVertical,
                    { x, kMargin + 10, kValueWidth, kValueLength }))
                continue;
            // The caption sits under the slider at y 210 (30 + 20 + 160), shifted 10 px left and
            // as wide as the pitch.
            Caption(panel, value.caption, { x - 10, kMargin + 20 + kValueLength, kValuePitch, 16 });
            x += kValuePitch;
        }
        return panel;
    }

    QGroupBox* HorizontalPanel(QWidget* page, TfAction& form)
    {
        auto* panel = new QGroupBox(QStringLiteral("Horizontal"), page);
        panel->setMinimumHeight(kHorizontalPanelHeight);
        int y = kMargin;
        // A row moves down 40 px only when its slider was made; its caption sits 6 px lower in the
        // 90 px column left of the slider (x 30, slider at x 120).
        auto row = [&](const char* caption, auto add) {
            if (!add(QRect { kMargin + kCaptionWidth, y, kHorizontalLength, kHorizontalHeight }))
                return;
            Caption(panel, caption, { kMargin, y + 6, kCaptionWidth, 16 });
            y += kRowPitch;
        };
        for (const LevelSlider& level : kHorizontalLevels)
            row(level.caption, [&](QRect r) {
                return AddLevel(panel, form, level, TzmDXTrackBarOrientation::zmtHorizontal, r);
            });
        // Stays null when no PitchL slider was made, and then no combo box is added.
        TzmDXTrackBarDouble* pitch = nullptr;
        for (const ValueSlider& value : kValues)
            row(value.caption, [&](QRect r) {
                auto* slider
                    = AddValue(panel, form, value, TzmDXTrackBarOrientation::zmtHorizontal, r);
                // The PitchL row's slider is remembered for the combo box below.
                if (std::string_view(value.node) == "PitchL")
                    pitch = slider;
                return slider;
            });
        // The combo box sets the pitch slider, which sends it on.
        if (pitch) {
            auto* presets = new TzmDXComboBox(nullptr, panel);
            presets->addItems({ QStringLiteral("Octave down"), QStringLiteral("As played"),
                QStringLiteral("Octave up") });
            // Index 1 ("As played") matches a pitch of 1.0; it is set before the connect, so no
            // change reaches the slider at start.
            presets->setCurrentIndex(1);
            // Placed right of the pitch slider, at x 450 (30 + 90 + 300 + 30), on the same row.
            presets->setGeometry(kMargin + kCaptionWidth + kHorizontalLength + kMargin, pitch->y(),
                kCaptionWidth + kMargin, kHorizontalHeight);
            QObject::connect(presets, &QComboBox::currentIndexChanged, pitch, [pitch](int index) {
                // Index 0 gives 0.5, index 1 gives 1.0, any other index gives 2.0; the slider then
                // sends the value on its own hub.
                pitch->SetzmDXValueDouble(index == 0 ? 0.5 : index == 1 ? 1.0 : 2.0);
            });
        }
        return panel;
    }

} // namespace GallerySliderPageFile

using namespace GallerySliderPageFile;

GalleryPage MakeSliderPage(TfAction& form)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Both panels already have page as parent; the layout only arranges them.
    QGroupBox* vertical = VerticalPanel(page, form);
    QGroupBox* horizontal = HorizontalPanel(page, form);
    layout->addWidget(vertical);
    layout->addWidget(horizontal);
    layout->addStretch(1);
    // Each panel is its own picture; the page as a whole is not drawn.
    return { QStringLiteral("Sliders"), page,
        { { "sliders-vertical", vertical }, { "sliders-horizontal", horizontal } } };
}

} // namespace nd
