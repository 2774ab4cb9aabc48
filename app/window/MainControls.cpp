// The main window's controls besides the levels: the morph time, the dynamics times, the
// vaporizer's lists and fields, the X/Y field with its speed and bowl sliders. Sliders on a hub
// start where their nodes stand; fields and lists run program actions.
#include "app/ActionTable.h"
#include "app/CloudChoices.h"
#include "app/window/MainBuilders.h"
#include "app/window/MainWidgets.h"
#include "app/window/TfMain.h"
#include "engine/TzmDXMessager.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXAnalyseEnvelope.h"
#include "visual/TzmDXTrackBarDouble.h"
#include "visual/TzmDXTrackFieldDouble.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace nd {
namespace MainControlsFile {

    // One slider's description: its object name, the message its value is sent under, its range,
    // whether SetzmDXLog10 is turned on, and its place in the panel.
    struct ValueSlider {
        const char* name;
        const char* message;
        double minimum;
        double maximum;
        bool log10;
        QRect bounds;
    };

    // The slider takes its starting value before it is linked to hub, so the hub is not yet
    // attached while the starting position is set; every slider built here also takes M_Reset as
    // its reset message.
    TzmDXTrackBarDouble* AddValueSlider(QWidget* panel, TzmDXMessager& hub, const ValueSlider& s,
        double value, TzmDXTrackBarOrientation orientation)
    {
        auto* slider = new TzmDXTrackBarDouble(nullptr, panel);
        slider->setObjectName(QString::fromUtf8(s.name));
        slider->SetzmDXOrientation(orientation);
        slider->setGeometry(s.bounds);
        slider->SetzmDXMinDouble(s.minimum);
        slider->SetzmDXMaxDouble(s.maximum);
        slider->SetzmDXLog10(s.log10);
        slider->SetzmDXMessageValueDouble(s.message);
        slider->SetzmDXMessageReset("M_Reset");
        slider->SetzmDXValueDouble(value);
        slider->zmDXMessagerLink().SetMessager(&hub);
        return slider;
    }

    QLabel* AddLabel(QWidget* panel, const char* name, const char* text, QRect bounds)
    {
        auto* label = new QLabel(QString::fromUtf8(text), panel);
        label->setObjectName(QString::fromUtf8(name));
        label->setGeometry(bounds);
        return label;
    }

    // A caption the performer may click to reset what it names.
    QPushButton* AddResetLabel(QWidget* panel, const char* name, const char* text, QRect bounds)
    {
        // A flat button looks like a label but emits clicked, which the caller connects to a
        // reset.
        auto* label = new QPushButton(QString::fromUtf8(text), panel);
        label->setObjectName(QString::fromUtf8(name));
        label->setFlat(true);
        label->setGeometry(bounds);
        return label;
    }

    QDoubleSpinBox* AddNumberField(
        QWidget* panel, const char* name, double maximum, int decimals, QRect bounds)
    {
        auto* field = new QDoubleSpinBox(panel);
        field->setObjectName(QString::fromUtf8(name));
        // With no step buttons the field changes only by typing; the range starts at 0, and
        // callers may raise the minimum afterwards.
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setDecimals(decimals);
        field->setRange(0.0, maximum);
        field->setGeometry(bounds);
        return field;
    }

    // The slider and the field both start at 0.01, but the field accepts up to 3600 while the
    // slider ends at 30, so a typed 120 runs the action with 120 even though the slider cannot
    // show that value.
    constexpr double kMorphMin = 0.01;
    constexpr double kMorphSliderMax = 30.0;
    constexpr double kMorphFieldMax = 3600.0;
    constexpr int kGeneratorsMax = 999;

    void BuildMorph(TfMain& form, MainWidgets& w)
    {
        QGroupBox* panel = w.panels.at("gpMorph");
        w.morph = AddValueSlider(panel, form.GrafikMessagerMain(),
            { "tbMorph", "M_MorphTime", kMorphMin, kMorphSliderMax, true, { 6, 18, 90, 18 } },
            form.MorphTime(), TzmDXTrackBarOrientation::zmtHorizontal);
        TzmDXTrackBarDouble* morph = w.morph;
        // Only the performer's moves run the action; the lambda keeps its own copy of the slider
        // pointer rather than reading w.morph later.
        morph->OnzmDXChangeManual
            = [&form, morph] { form.ExecuteAction(kActionMorphTime, morph->zmDXValueDouble()); };
        w.morphTime = AddNumberField(panel, "eMorphTime", kMorphFieldMax, 2, { 98, 18, 46, 18 });
        // This is set after AddNumberField opened the range at 0 and before setValue, so the
        // starting time is clamped to 0.01..3600.
        w.morphTime->setMinimum(kMorphMin);
        w.morphTime->setValue(form.MorphTime());
        QDoubleSpinBox* field = w.morphTime;
        // editingFinished fires on Enter or when focus leaves, so the action runs once per typed
        // value rather than on every keystroke.
        QObject::connect(field, &QDoubleSpinBox::editingFinished, field,
            [&form, field] { form.ExecuteAction(kActionMorphTime, field->value()); });
        w.morphProgress = new QProgressBar(panel);
        w.morphProgress->setObjectName(QStringLiteral("pbMorph"));
        w.morphProgress->setRange(0, 100);
        w.morphProgress->setValue(0);
        // The bar runs from 0 to 100, starts empty and shows no percentage text.
        w.morphProgress->setTextVisible(false);
        w.morphProgress->setGeometry(6, 66, 138, 10);
    }

    void BuildLimiter(TfMain& form, MainWidgets& w)
    {
        QGroupBox* panel = w.panels.at("gpLimiter");
        const auto* envelope = form.Node<TzmDXAnalyseEnvelope>("Envelope");
        const ValueSlider times[] = {
            { "tbAttack", "M_TimeEnvAttack", -0.3, 3.0, true, { 12, 32, 20, 150 } },
            { "tbHold", "M_TimeEnvHold", -0.3, 3.0, true, { 48, 32, 20, 150 } },
            { "tbDecay", "M_TimeEnvDecay", -0.3, 3.0, true, { 84, 32, 20, 150 } },
        };
        // Without an envelope node, all three sliders start at 0.0.
        const double values[] = { envelope ? envelope->zmDXAttackTime() : 0.0,
            envelope ? envelope->zmDXHoldTime() : 0.0, envelope ? envelope->zmDXDecayTime() : 0.0 };
        const char* captions[] = { "Attack", "Hold", "Decay" };
        for (std::size_t i = 0; i < 3; ++i) {
            w.envelopeTimes[i] = AddValueSlider(panel, form.VolMessagerMain(), times[i], values[i],
                TzmDXTrackBarOrientation::zmtVertical);
            // The temporary name lives until the end of the statement, long enough for AddLabel to
            // copy it. Each label is 36 wide and starts 8 left of its 20-wide slider, so the two
            // share a centre: Attack's slider spans 12..32 and its label 4..40, both centred on
            // 22.
            AddLabel(panel, (std::string("l") + captions[i]).c_str(), captions[i],
                { times[i].bounds.x() - 8, 16, 36, 14 })
                ->setAlignment(Qt::AlignHCenter);
        }
    }

    // A list index is what ChooseCloudWindow receives, so this order is the order of indices; Load
    // File... is index 16.
    const char* const kWindowTypes[] = { "SharpRect", "SoftRect32", "SoftRect16", "SoftRect8",
        "SoftRect4", "Triangle", "Hanning", "Hamming", "Blackman", "BlackmanHarris", "Sin",
        "Hanning2", "Hanning3", "Phase", "Phase2", "Phase3", "Load File..." };
    const char* const kFilterModes[] = { "Lowpass", "Highpass", "Bandpass", "Bandstop", "Bypass" };

    // N is deduced from the array, so the lists need no separate count.
    template <std::size_t N>
    QComboBox* AddList(QWidget* panel, const char* name, const char* const (&items)[N], QRect r)
    {
        auto* list = new QComboBox(panel);
        list->setObjectName(QString::fromUtf8(name));
        for (const char* item : items)
            list->addItem(QString::fromUtf8(item));
        list->setGeometry(r);
        return list;
    }

    void BuildVaporizer(TfMain& form, MainWidgets& w)
    {
        QGroupBox* panel = w.panels.at("gpVaporizer");
        auto* cloud = form.Node<TzmDXTransCloud>("Cloud");
        QPushButton* typeLabel
            = AddResetLabel(panel, "lWindowType", "Window Type", { 4, 16, 80, 20 });
        w.windowType = AddList(panel, "cbWindowType", kWindowTypes, { 84, 16, 102, 20 });
        // activated fires only on the performer's choice, not when code sets the current index, so
        // showing a state never runs an action.
        QObject::connect(w.windowType, &QComboBox::activated, panel,
            [&form](int index) { form.ChooseCloudWindow(index); });
        // Clicking the caption chooses the Hanning window through the same call the list uses.
        QObject::connect(typeLabel, &QPushButton::clicked, panel,
            [&form] { form.ChooseCloudWindow(kWindowTypeHanning); });
        QPushButton* modeLabel
            = AddResetLabel(panel, "lFilterMode", "Filter Mode", { 4, 40, 80, 20 });
        w.filterMode = AddList(panel, "cbFilterMode", kFilterModes, { 84, 40, 102, 20 });
        QObject::connect(w.filterMode, &QComboBox::activated, panel,
            [&form](int index) { form.ChooseFilterMode(index); });
        QObject::connect(modeLabel, &QPushButton::clicked, panel,
            [&form] { form.ChooseFilterMode(kFilterModeBypass); });
        AddLabel(panel, "lGenerators", "Generators", { 4, 66, 78, 16 });
        w.generators = new QSpinBox(panel);
        w.generators->setObjectName(QStringLiteral("seGenerators"));
        w.generators->setRange(0, kGeneratorsMax);
        w.generators->setGeometry(84, 64, 56, 20);
        // Unlike activated on the lists, valueChanged fires on any change, whether typed, stepped
        // or set from code, and each change runs the action with the new count.
        QObject::connect(w.generators, &QSpinBox::valueChanged, panel,
            [&form](int count) { form.ExecuteAction(kActionGenerators, count); });
        QPushButton* offsetLabel
            = AddResetLabel(panel, "lGeneratorOffset", "Generator Offset", { 4, 90, 80, 20 });
        w.birthTime = AddValueSlider(panel, form.GrafikMessagerMain(),
            { "tbBirthTime", "M_GeneratorBirthTime", 0.0, 1.0, false, { 84, 92, 58, 16 } },
            cloud ? cloud->zmDXGeneratorBirthTime() : 0.0, TzmDXTrackBarOrientation::zmtHorizontal);
        w.birthTimeField = AddNumberField(panel, "eBirthTime", 1.0, 3, { 144, 90, 42, 20 });
        // The field starts from the slider, which took the cloud's birth time, or 0.0 when there
        // is no cloud.
        w.birthTimeField->setValue(w.birthTime->zmDXValueDouble());
        TzmDXTrackBarDouble* slider = w.birthTime;
        QDoubleSpinBox* field = w.birthTimeField;
        // The field shows what the slider holds, and a typed value moves the slider, which sends.
        slider->OnzmDXChange = [slider, field] {
            // The blocker keeps the field from emitting while the slider writes into it, so the
            // update does not travel back as an edit.
            const QSignalBlocker quiet(field);
            field->setValue(slider->zmDXValueDouble());
        };
        QObject::connect(field, &QDoubleSpinBox::editingFinished, field,
            [slider, field] { slider->SetzmDXValueDouble(field->value()); });
        // The reset goes straight to the cloud node, not through the slider or the hub; the
        // pointer is checked on each click because Node may have found no cloud.
        QObject::connect(offsetLabel, &QPushButton::clicked, panel, [cloud] {
            if (cloud)
                cloud->SetzmDXGeneratorBirthTime(0.0);
        });
    }

    constexpr double kFieldMax = 2.0;
    constexpr double kFieldSpeedMax = 1.001;
    constexpr double kFieldBowlMax = 0.76;

    void BuildField(TfMain& form, MainWidgets& w)
    {
        QGroupBox* panel = w.panels.at("gpManual");
        const auto* cloud = form.Node<TzmDXTransCloud>("Cloud");
        auto* field = new TzmDXTrackFieldDouble(nullptr, panel);
        field->setObjectName(QStringLiteral("manualfield"));
        field->setGeometry(6, 16, 152, 152);
        field->SetzmDXMinDouble(0.0);
        field->SetzmDXMaxDouble(kFieldMax);
        field->SetzmDXMessageValueDoubleX("M_ValueManual1");
        field->SetzmDXMessageValueDoubleY("M_ValueManual2");
        field->SetzmDXMessageBowlDepth("M_BowlDepthManualField");
        field->SetzmDXMessageSpeed("M_SpeedManualField");
        field->SetzmDXMessageReset("M_Reset");
        // Without a cloud, the field keeps its own starting X and Y.
        if (cloud) {
            field->SetzmDXValueDoubleX(cloud->zmDXCloudManual1());
            field->SetzmDXValueDoubleY(cloud->zmDXCloudManual2());
        }
        // The field is linked after its starting values are set, as the sliders are.
        field->zmDXMessagerLink().SetMessager(&form.GrafikMessagerMain());
        w.field = field;
        // The speed and bowl sliders send the same messages the field uses for speed and bowl
        // depth, start from the field's thumb speed and bowl depth, and are not kept in the
        // widgets.
        AddValueSlider(panel, form.GrafikMessagerMain(),
            { "tbFieldSpeed", "M_SpeedManualField", 0.0, kFieldSpeedMax, false,
                { 176, 32, 20, 134 } },
            field->zmDXThumbSpeed(), TzmDXTrackBarOrientation::zmtVertical);
        AddValueSlider(panel, form.GrafikMessagerMain(),
            { "tbFieldPinch", "M_BowlDepthManualField", 0.0, kFieldBowlMax, false,
                { 214, 32, 20, 134 } },
            field->zmDXBowlDepth(), TzmDXTrackBarOrientation::zmtVertical);
        AddLabel(panel, "lFieldSpeed", "Speed", { 168, 16, 36, 14 });
        AddLabel(panel, "lFieldPinch", "Bowl", { 208, 16, 36, 14 });
    }

} // namespace MainControlsFile

using namespace MainControlsFile;

// Each builder looks up its panel by name, so all four panels must already be in widgets when this
// runs.
void BuildMainControls(TfMain& form, MainWidgets& widgets)
{
    BuildMorph(form, widgets);
    BuildLimiter(form, widgets);
    BuildVaporizer(form, widgets);
    BuildField(form, widgets);
}

} // namespace nd
