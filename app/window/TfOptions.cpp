/*
 * Builds the options dialog from seven tab pages of controls, filled from an OptionsDialogState by
 * ShowState and read back into one by State. OK and Apply both run ApplyOptions, which hands the
 * state and the change marks in marks_ to WriteOptions and then calls the context's hooks; Cancel
 * only closes. The marks record which interface controls the user changed, and showing_ keeps the
 * dialog's own filling of the controls from setting them. Folder lists, pictures and the
 * uninstaller go through the function members EditFolderList, ChoosePicture and StartProgram,
 * which the constructor sets. Which tabs show depends on the newbie mode.
 */
#include "app/window/TfOptions.h"

#include "app/BackgroundSetup.h"
#include "app/TzmNimbuloProps.h"
#include "app/Uninstaller.h"
#include "app/window/TzmDirectoryDlg.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"
#include "visual/QtColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace nd {
namespace TfOptionsFile {

    // The colour combo holds these in order, so an item's index is its position in kColours; both
    // State and ShowState rely on that.
    struct NamedColour {
        const char* name;
        TColor colour;
    };
    // The standard colours of the colour list, as stored colours (0x00BBGGRR).
    constexpr std::array<NamedColour, 16> kColours = { {
        { "Black", 0x000000 },
        { "Maroon", 0x000080 },
        { "Green", 0x008000 },
        { "Olive", 0x008080 },
        { "Navy", 0x800000 },
        { "Purple", 0x800080 },
        { "Teal", 0x808000 },
        { "Gray", 0x808080 },
        { "Silver", 0xC0C0C0 },
        { "Red", 0x0000FF },
        { "Lime", 0x00FF00 },
        { "Yellow", 0x00FFFF },
        { "Blue", 0xFF0000 },
        { "Fuchsia", 0xFF00FF },
        { "Aqua", 0xFFFF00 },
        { "White", 0xFFFFFF },
    } };
    // The style combo holds these in order. State stores the item's index, and ShowState selects
    // the index BackgroundPlacementFor gives, so this order has to follow that function's results.
    constexpr std::array<const char*, 4> kStyles = { "Top/Left", "Center", "Stretch", "Tile" };
    // The scale slider's marks: position and text.
    constexpr std::array<std::pair<int, const char*>, 4> kScaleMarks
        = { { { 15, "75%" }, { 20, "100%" }, { 30, "150%" }, { 40, "200%" } } };
    // The hints of the controls that need one: control and text.
    constexpr std::pair<const char*, const char*> kHints[] = {
        { "bDirectXSetup", "Sound card (ALSA): device, sample rate and buffer" },
        { "bASIOSetup", "Multichannel sound through the JACK server" },
        { "bMidiSetup", "MIDI ports and what controllers and keys do" },
        { "bJoystickSetup", "Joystick axes, buttons and force feedback" },
        { "bLimiterSetup", "The dynamics of the output limiter" },
        { "bLameSetup", "Bit rate and quality of MP3 recordings" },
        { "cbAutoStart", "Start the sound when the program starts" },
        { "cbOutVolMorph", "The output levels glide with the morph time" },
        { "eWAVPaths", "Folders searched for the sound files a sheet names, separated by \";\"" },
        { "eNBXPaths", "Folders searched for the sheets a load list names, separated by \";\"" },
        { "tbScale", "Size of the main window and its controls" },
        { "cbWallpaper", "The program's picture becomes the desktop's wallpaper" },
        { "bUninstall", "Stops the sound, quits and starts the uninstaller" },
    };
    // Used as both the tick interval and the page step, so a page step moves from one tick to the
    // next.
    constexpr int kScaleTickSteps = 5;
    constexpr int kSwatchSize = 12;

    // The texts under the scale slider, each centred under its position.
    class ScaleMarks : public QWidget {
    public:
        ScaleMarks(QSlider& slider, QWidget* parent)
            : QWidget(parent)
            , slider_(slider)
        {
            for (const auto& [position, text] : kScaleMarks) {
                auto* label = new QLabel(text, this);
                // Each mark gets its own label; "150%" gives the name "lScale150".
                label->setObjectName(QString("lScale") + QString(text).remove('%'));
                labels_.push_back({ position, label });
            }
            // Room for one line of text. The labels are placed by hand in resizeEvent, not by a
            // layout.
            setMinimumHeight(fontMetrics().height() + 2);
        }

    protected:
        void resizeEvent(QResizeEvent*) override
        {
            QStyleOptionSlider option;
            // The handle length is asked of the slider's style with the slider's own options, the
            // same measure the slider uses to lay itself out.
            option.initFrom(&slider_);
            option.orientation = Qt::Horizontal;
            const int handle
                = slider_.style()->pixelMetric(QStyle::PM_SliderLength, &option, &slider_);
            // The handle's centre travels span pixels, starting handle / 2 from the left. With a
            // range of 10 to 40, a width of 400 and a handle of 20, position 20 lands at about 10
            // + 127 = 137. This assumes the marks are as wide as the slider, since both fill the
            // page's vertical layout.
            const int span = width() - handle;
            for (const auto& [position, label] : labels_) {
                label->adjustSize();
                const int x = handle / 2
                    + QStyle::sliderPositionFromValue(
                        slider_.minimum(), slider_.maximum(), position, span);
                // The clamp keeps the outer labels whole where centring would push them past an
                // edge.
                label->move(std::clamp(x - label->width() / 2, 0, width() - label->width()), 0);
            }
        }

    private:
        QSlider& slider_;
        std::vector<std::pair<int, QLabel*>> labels_;
    };

    QLabel* Label(QWidget* parent, const char* name, const char* caption)
    {
        auto* label = new QLabel(caption, parent);
        label->setObjectName(name);
        return label;
    }

    QWidget* Page(const char* name)
    {
        // No parent: addTab in the constructor gives the page to the tab widget.
        auto* page = new QWidget;
        page->setObjectName(name);
        return page;
    }

    // A page's explanation: a text of the language table, wrapped, selectable.
    QLabel* Explanation(QWidget* page, const char* name, const char* key, int language)
    {
        QLabel* text = Label(page, name, "");
        text->setText(QString::fromStdString(LookupTextIn(key, language)));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return text;
    }

    // A small square filled with the stored colour through ToQColor, used as the item's icon.
    QIcon Swatch(TColor colour)
    {
        QPixmap pixmap(kSwatchSize, kSwatchSize);
        pixmap.fill(ToQColor(colour));
        return QIcon(pixmap);
    }

    // The picture formats the program reads, BMP first.
    QString PictureFilter()
    {
        // BMP comes first and is skipped in the loop so it is not listed twice. ";;" separates the
        // filters of a Qt file dialog, giving "Pictures (*.bmp *.<format> ...);;Bitmaps
        // (*.bmp);;All Files (*)".
        QStringList patterns { "*.bmp" };
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            if (format != "bmp")
                patterns << "*." + QString::fromLatin1(format);
        return "Pictures (" + patterns.join(' ') + ");;Bitmaps (*.bmp);;All Files (*)";
    }

} // namespace TfOptionsFile

using namespace TfOptionsFile;

TfOptions::TfOptions(
    TzmNimbuloProps& options, OptionsDialogContext context, int page, QWidget* parent)
    : QDialog(parent)
    , options_(options)
    , context_(std::move(context))
{
    setObjectName("fOptions");
    setWindowTitle("Options");
    // ShowOptions keeps the dialog on its stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Returns the edited list only when the folder dialog was confirmed; nullopt leaves the field
    // as it was.
    EditFolderList = [this](const std::string& title, const std::string& paths) {
        TzmDirectoryDlg dialog;
        dialog.SetzmTitel(title);
        dialog.SetzmPaths(paths);
        dialog.SetzmLanguage(context_.language);
        return dialog.Execute(this) ? std::optional(dialog.zmPaths()) : std::nullopt;
    };
    // QFileDialog returns an empty name on cancel, which becomes nullopt.
    ChoosePicture = [this](const std::string& title, const std::string& file) {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QString::fromStdString(title), QString::fromStdString(file), PictureFilter());
        return chosen.isEmpty() ? std::nullopt : std::optional(chosen.toStdString());
    };
    StartProgram = StartDetachedProgram;

    pages_ = new QTabWidget(this);
    pages_->setObjectName("pcOptions");
    // The order gives the tab indices, which OptionsPageShown, ShowState's page and State's page
    // all count by.
    const std::pair<QWidget*, const char*> built[] = {
        { BuildSetupPage(), "&Setup" },
        { BuildVstPage(), "VST(i)" },
        { BuildDirectoriesPage(), "&Directories" },
        { BuildLoadUndoPage(), "&Load/Undo" },
        { BuildInterfacePage(), "&Interface" },
        { BuildBackgroundPage(), "&Background" },
        { BuildUninstallPage(), "&Uninstall" },
    };
    for (const auto& [widget, caption] : built)
        pages_->addTab(widget, caption);
    // Hidden tabs keep their index, so page numbers stay the same in either mode.
    for (int p = 0; p < kOptionsPageCount; ++p)
        pages_->setTabVisible(p, OptionsPageShown(p, options_.zmNewbieMode()));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("bOK");
    // Enter on a control triggers OK, which applies and closes.
    ok->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("bCancel");
    cancel_->setEnabled(true);
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("bApply");
    QObject::connect(ok, &QPushButton::clicked, this, [this] {
        ApplyOptions();
        accept();
    });
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    // Applies without closing, then brings the dialog back to the front after the hooks have run.
    QObject::connect(apply, &QPushButton::clicked, this, [this] {
        ApplyOptions();
        raise();
        activateWindow();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    // Runs once every page exists, because findChild searches the built controls; a name without a
    // control is skipped.
    for (const auto& [name, hint] : kHints)
        if (QWidget* control = findChild<QWidget*>(name))
            control->setToolTip(hint);
    // The requested page goes through OptionsShownPage with the newbie mode before it is shown.
    ShowState(OptionsStateFrom(options_, OptionsShownPage(page, options_.zmNewbieMode())));
    resize(620, 420);
}

QPushButton* TfOptions::HookButton(
    QWidget* parent, const char* name, const char* caption, const std::function<void()>& hook)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A button whose hook is empty is disabled; the lambda holds its own copy of the hook.
    button->setEnabled(static_cast<bool>(hook));
    QObject::connect(button, &QPushButton::clicked, this, [hook] {
        if (hook)
            hook();
    });
    return button;
}

QCheckBox* TfOptions::CheckBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QWidget* TfOptions::BuildSetupPage()
{
    QWidget* page = Page("tsSetup");
    const OptionsDialogHooks& h = context_.hooks;
    QPushButton* directX = HookButton(page, "bDirectXSetup", "&DirectX Setup...", h.selectDirectX);
    QPushButton* asio = HookButton(page, "bASIOSetup", "&ASIO Setup...", h.selectAsio);
    // A running plug-in bridge drives the graph: the sound card is not chosen meanwhile.
    directX->setEnabled(directX->isEnabled() && !context_.bridgeRunning);
    asio->setEnabled(asio->isEnabled() && !context_.bridgeRunning);
    // Two columns of hook buttons, each disabled when its hook is missing.
    auto* grid = new QGridLayout;
    grid->addWidget(directX, 0, 0);
    grid->addWidget(asio, 0, 1);
    grid->addWidget(HookButton(page, "bMidiSetup", "&MIDI Setup...", h.midiSetup), 1, 0);
    grid->addWidget(
        HookButton(page, "bJoystickSetup", "Force Feedback &Joystick Setup...", h.joystickSetup), 1,
        1);
    grid->addWidget(HookButton(page, "bLimiterSetup", "&Limiter Setup ...", h.limiterSetup), 2, 0);
    grid->addWidget(HookButton(page, "bLameSetup", "MP3 Lame Encoder Setup...", h.lameSetup), 2, 1);

    auto* misc = new QGroupBox("Miscellaneous:", page);
    misc->setObjectName("gbMiscellaneous");
    autostart_ = CheckBox(misc, "cbAutoStart", "Auto-Start");
    outVolMorph_ = CheckBox(misc, "cbOutVolMorph", "Morph on Out Volume ");
    auto* miscLayout = new QVBoxLayout(misc);
    miscLayout->addWidget(autostart_);
    miscLayout->addWidget(outVolMorph_);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(misc);
    layout->addStretch(1);
    return page;
}

QWidget* TfOptions::BuildVstPage()
{
    QWidget* page = Page("tsVST");
    QLabel* heading = Label(page, "lVSTHeading", "How to Setup the VST(i) Bridges:");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QLabel* text = Explanation(page, "lVSTText", "nbl_OptionsVSTText", context_.language);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addWidget(text, 1);
    return page;
}

QLineEdit* TfOptions::FolderField(QWidget* page, const char* label, const char* labelName,
    const char* fieldName, const char* buttonName, int row, QGridLayout& grid)
{
    // Each folder list takes two grid rows: the caption across both columns, then the field with
    // its Browse button. This is why callers pass rows 0 and 2.
    QLabel* caption = Label(page, labelName, label);
    auto* field = new QLineEdit(page);
    field->setObjectName(fieldName);
    auto* browse = new QPushButton("Browse ...", page);
    browse->setObjectName(buttonName);
    QObject::connect(browse, &QPushButton::clicked, this, [this, caption, field] {
        // Without EditFolderList the button does nothing; a cancelled edit keeps the field's text.
        if (!EditFolderList)
            return;
        // The field's label names the list the dialog edits.
        if (const auto paths = EditFolderList(
                caption->text().remove('&').toStdString(), field->text().toStdString()))
            field->setText(QString::fromStdString(*paths));
    });
    grid.addWidget(caption, row, 0, 1, 2);
    grid.addWidget(field, row + 1, 0);
    grid.addWidget(browse, row + 1, 1);
    return field;
}

QWidget* TfOptions::BuildDirectoriesPage()
{
    QWidget* page = Page("tsDirectories");
    auto* grid = new QGridLayout(page);
    wavPaths_ = FolderField(
        page, "Searching WAV-Files in:", "lWAVPaths", "eWAVPaths", "bWAVBrowse", 0, *grid);
    nbxPaths_ = FolderField(page, "Searching NBX-Files (Nimbulo-Sheets) in:", "lNBXPaths",
        "eNBXPaths", "bNBXBrowse", 2, *grid);
    // Row 4, after the two lists' four rows, takes the spare height so the fields stay at the top.
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TfOptions::BuildLoadUndoPage()
{
    QWidget* page = Page("tsLoadUndo");
    auto* loading = new QGroupBox("Change on Loading/Undo/Redo:", page);
    loading->setObjectName("gbLoading");
    loadWindows_ = CheckBox(loading, "cbLoadWindows", "Window Positions");
    loadLimiter_ = CheckBox(loading, "cbLoadLimiter", "Limiter Settings");
    loadJoystick_ = CheckBox(loading, "cbLoadJoystick", "Joystick Settings");
    loadMidi_ = CheckBox(loading, "cbLoadMidi", "MIDI Settings");
    // "&&" shows one ampersand, where a single one would mark a shortcut key.
    loadMorph_ = CheckBox(loading, "cbLoadMorphLoadListTime", "Morph && Loadlist Times");
    loadChecks_ = CheckBox(loading, "cbLoadChecks", "Save the checks with sheets");
    auto* loadingLayout = new QVBoxLayout(loading);
    for (QCheckBox* box :
        { loadWindows_, loadLimiter_, loadJoystick_, loadMidi_, loadMorph_, loadChecks_ })
        loadingLayout->addWidget(box);
    auto* undo = new QGroupBox("Undo/Redo:", page);
    undo->setObjectName("gbUndo");
    undoMidiJoystick_ = CheckBox(undo, "cbUndoOnMidiJoystick", "MIDI && Joystick");
    auto* undoLayout = new QVBoxLayout(undo);
    undoLayout->addWidget(undoMidiJoystick_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(loading);
    layout->addWidget(undo);
    layout->addStretch(1);
    return page;
}

QLineEdit* TfOptions::PictureField(QWidget* page, const char* fieldName, const char* buttonName,
    const char* title, QHBoxLayout*& row)
{
    // The field and its button come back through row for the caller to place. title is the file
    // dialog's caption, captured as a pointer to a literal.
    auto* field = new QLineEdit(page);
    field->setObjectName(fieldName);
    auto* choose = new QPushButton("...", page);
    choose->setObjectName(buttonName);
    choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance("...") + 24);
    QObject::connect(choose, &QPushButton::clicked, this, [this, field, title] {
        if (!ChoosePicture)
            return;
        if (const auto file = ChoosePicture(title, field->text().toStdString()))
            field->setText(QString::fromStdString(*file));
    });
    row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(choose);
    return field;
}

QWidget* TfOptions::BuildInterfacePage()
{
    QWidget* page = Page("tsInterface");
    scale_ = new QSlider(Qt::Horizontal, page);
    scale_->setObjectName("tbScale");
    scale_->setRange(kScaleSliderMin, kScaleSliderMax);
    scale_->setTickInterval(kScaleTickSteps);
    scale_->setTickPosition(QSlider::TicksBelow);
    scale_->setPageStep(kScaleTickSteps);
    // valueChanged also fires when ShowState sets the slider, so only changes made outside
    // ShowState mark the scale; PressDefault's setValue does mark it.
    QObject::connect(scale_, &QSlider::valueChanged, this, [this] {
        if (!showing_)
            marks_.scale = true;
    });
    auto* marks = new ScaleMarks(*scale_, page);

    font_ = new QComboBox(page);
    font_->setObjectName("cbFont");
    font_->addItems(QFontDatabase::families());
    // The same rule as the slider. It also fires when SelectFont inserts or selects an entry.
    QObject::connect(font_, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_)
            marks_.font = true;
    });
    hints_ = CheckBox(page, "cbShowHints", "Show Hints ");
    // clicked fires only on the user's click, not on setChecked, so no showing_ test is needed.
    QObject::connect(hints_, &QCheckBox::clicked, this, [this] { marks_.hints = true; });
    QHBoxLayout* pictureRow = nullptr;
    fieldPicture_
        = PictureField(page, "eFieldPicture", "bFieldPicture", "X/Y-Field Picture:", pictureRow);
    auto* defaults = new QPushButton("Default", page);
    defaults->setObjectName("bDefault");
    QObject::connect(defaults, &QPushButton::clicked, this, [this] { PressDefault(); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(page, "lScale", "Interface Scale:"));
    layout->addWidget(scale_);
    layout->addWidget(marks);
    layout->addWidget(Label(page, "lScaleHint", "Press apply to see the result!"));
    layout->addSpacing(8);
    layout->addWidget(Label(page, "lFont", "Interface Font:"));
    layout->addWidget(font_);
    layout->addWidget(hints_);
    layout->addWidget(Label(page, "lFieldPicture", "X/Y-Field Picture:"));
    layout->addLayout(pictureRow);
    layout->addStretch(1);
    auto* defaultsRow = new QHBoxLayout;
    defaultsRow->addStretch(1);
    defaultsRow->addWidget(defaults);
    layout->addLayout(defaultsRow);
    return page;
}

QWidget* TfOptions::BuildBackgroundPage()
{
    QWidget* page = Page("tsBackground");
    backgroundShow_ = CheckBox(page, "cbBackgroundShow", "Show Background");
    // Disabling the container disables the style, colour and picture controls inside it.
    QObject::connect(
        backgroundShow_, &QCheckBox::toggled, this, [this] { EnableBackgroundControls(); });

    backgroundControls_ = new QWidget(page);
    backgroundControls_->setObjectName("pBackgroundControls");
    backgroundStyle_ = new QComboBox(backgroundControls_);
    backgroundStyle_->setObjectName("cbBackgroundStyle");
    for (const char* style : kStyles)
        backgroundStyle_->addItem(style);
    backgroundColour_ = new QComboBox(backgroundControls_);
    backgroundColour_->setObjectName("cbBackgroundColor");
    for (const NamedColour& c : kColours)
        backgroundColour_->addItem(Swatch(c.colour), c.name);
    QHBoxLayout* pictureRow = nullptr;
    backgroundPicture_ = PictureField(backgroundControls_, "eBackgroundPicture",
        "bBackgroundPicture", "Your Picture:", pictureRow);
    auto* grid = new QGridLayout(backgroundControls_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Label(backgroundControls_, "lBackgroundStyle", "Style:"), 0, 0);
    grid->addWidget(backgroundStyle_, 0, 1);
    grid->addWidget(Label(backgroundControls_, "lBackgroundColor", "Boarder Color:"), 1, 0);
    grid->addWidget(backgroundColour_, 1, 1);
    grid->addWidget(Label(backgroundControls_, "lBackgroundPicture", "Your Picture:"), 2, 0);
    grid->addLayout(pictureRow, 2, 1);
    grid->setColumnStretch(1, 1);

    // The box's own label: clicking any of its lines toggles it.
    wallpaper_ = CheckBox(
        page, "cbWallpaper", "Set the Nimbulo picture\nas the main windows \nbackground");
    // Hidden when the context gives no wallpaper hook. ApplyOptions calls that hook only when
    // WriteOptions asks for it.
    wallpaper_->setVisible(static_cast<bool>(context_.hooks.setDesktopWallpaper));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(backgroundShow_);
    layout->addWidget(backgroundControls_);
    layout->addSpacing(12);
    layout->addWidget(wallpaper_);
    layout->addStretch(1);
    return page;
}

QWidget* TfOptions::BuildUninstallPage()
{
    QWidget* page = Page("tsUninstall");
    QLabel* text
        = Explanation(page, "lUninstallText", "nbl_OptionsUninstallText", context_.language);
    auto* uninstall = new QPushButton("Quit and start Uninstall.exe", page);
    uninstall->setObjectName("bUninstall");
    // Only the uninstaller the installer recorded; a build run in place has none.
    uninstall->setEnabled(!context_.uninstaller.empty());
    QObject::connect(uninstall, &QPushButton::clicked, this, [this] { Uninstall(); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(uninstall);
    row->addStretch(1);
    layout->addLayout(row);
    return page;
}

void TfOptions::ShowState(const OptionsDialogState& s)
{
    // While showing_ is set, the slider and font handlers leave marks_ alone, so filling the
    // controls counts as no change.
    showing_ = true;
    autostart_->setChecked(s.autostart);
    outVolMorph_->setChecked(s.outVolMorph);
    undoMidiJoystick_->setChecked(s.undoOnMidiJoystick);
    loadWindows_->setChecked(s.loadWindows);
    loadLimiter_->setChecked(s.loadLimiter);
    loadJoystick_->setChecked(s.loadJoystick);
    loadMidi_->setChecked(s.loadMidi);
    loadMorph_->setChecked(s.loadMorphLoadListTime);
    loadChecks_->setChecked(s.loadChecks);
    wavPaths_->setText(QString::fromStdString(s.wavPaths));
    nbxPaths_->setText(QString::fromStdString(s.nbxPaths));
    backgroundShow_->setChecked(s.backgroundShow);
    // The stored style goes through BackgroundPlacementFor to the combo's index; State stores the
    // index back unchanged.
    backgroundStyle_->setCurrentIndex(static_cast<int>(BackgroundPlacementFor(s.backgroundStyle)));
    const auto standard = std::find_if(kColours.begin(), kColours.end(),
        [&](const NamedColour& c) { return c.colour == s.backgroundColor; });
    if (standard != kColours.end()) {
        backgroundColour_->setCurrentIndex(static_cast<int>(standard - kColours.begin()));
    } else {
        // A colour of the user's own beyond the standard ones, after them.
        customColour_ = s.backgroundColor;
        // Only one custom entry is kept: an earlier one after the sixteen standard items is
        // removed before the new one is added and selected. Its caption is the colour's #rrggbb
        // name.
        while (backgroundColour_->count() > static_cast<int>(kColours.size()))
            backgroundColour_->removeItem(backgroundColour_->count() - 1);
        backgroundColour_->addItem(Swatch(customColour_), ToQColor(customColour_).name());
        backgroundColour_->setCurrentIndex(backgroundColour_->count() - 1);
    }
    backgroundPicture_->setText(QString::fromStdString(s.backgroundFilename));
    fieldPicture_->setText(QString::fromStdString(s.fieldFilename));
    hints_->setChecked(s.showHints);
    SelectFont(s.fontName);
    scale_->setValue(s.scalePosition);
    wallpaper_->setChecked(s.setWallpaper);
    pages_->setCurrentIndex(s.page);
    // toggled does not fire when the box keeps its state, so the enabling is set here explicitly.
    EnableBackgroundControls();
    showing_ = false;
}

OptionsDialogState TfOptions::State() const
{
    OptionsDialogState s;
    s.autostart = autostart_->isChecked();
    s.outVolMorph = outVolMorph_->isChecked();
    s.undoOnMidiJoystick = undoMidiJoystick_->isChecked();
    s.loadWindows = loadWindows_->isChecked();
    s.loadLimiter = loadLimiter_->isChecked();
    s.loadJoystick = loadJoystick_->isChecked();
    s.loadMidi = loadMidi_->isChecked();
    s.loadMorphLoadListTime = loadMorph_->isChecked();
    s.loadChecks = loadChecks_->isChecked();
    s.wavPaths = wavPaths_->text().toStdString();
    s.nbxPaths = nbxPaths_->text().toStdString();
    s.backgroundShow = backgroundShow_->isChecked();
    // The combo's index is stored as the style number.
    s.backgroundStyle = backgroundStyle_->currentIndex();
    // By position: a translated list keeps the order of the colours.
    const int colour = backgroundColour_->currentIndex();
    // An index of 16 or above is the custom entry, and -1 means nothing is selected; both give
    // customColour_. Index 9 gives Red, 0x0000FF.
    s.backgroundColor = colour >= 0 && colour < static_cast<int>(kColours.size())
        ? kColours[static_cast<std::size_t>(colour)].colour
        : customColour_;
    s.backgroundFilename = backgroundPicture_->text().toStdString();
    s.fieldFilename = fieldPicture_->text().toStdString();
    s.showHints = hints_->isChecked();
    s.fontName = font_->currentText().toStdString();
    s.scalePosition = scale_->value();
    s.setWallpaper = wallpaper_->isChecked();
    s.page = CurrentPage();
    return s;
}

void TfOptions::SelectFont(const std::string& name)
{
    // The stored font need not be installed ("Small Fonts" stands for the interface's own).
    const QString font = QString::fromStdString(name);
    // findText matches exactly and case-sensitively by default. A missing name is added once at
    // the top and is found again on later calls.
    if (font_->findText(font) < 0)
        font_->insertItem(0, font);
    font_->setCurrentIndex(font_->findText(font));
}

int TfOptions::CurrentPage() const { return pages_->currentIndex(); }

void TfOptions::EnableBackgroundControls()
{
    backgroundControls_->setEnabled(backgroundShow_->isChecked());
}

void TfOptions::PressDefault()
{
    // PressOptionsDefault works on a copy of the shown state. Only the scale, font, hints and
    // field picture are taken back to the controls; the rest keep what they show.
    OptionsDialogState state = State();
    PressOptionsDefault(state, marks_, options_);
    // The controls the button resets set their own marks as a user's change would.
    scale_->setValue(state.scalePosition);
    SelectFont(state.fontName);
    hints_->setChecked(state.showHints);
    fieldPicture_->setText(QString::fromStdString(state.fieldFilename));
}

void TfOptions::ApplyOptions()
{
    OptionsDialogState state = State();
    // WriteOptions gets the marks with the state. Its result says whether the wallpaper and layout
    // hooks run and which font to show.
    const OptionsWriteResult result = WriteOptions(state, marks_, options_);
    const OptionsDialogHooks& h = context_.hooks;
    // Each hook runs only when the context provides it: output glide, load options and background,
    // in this order, then wallpaper and layout as the result asks.
    if (h.outputGlideChanged)
        h.outputGlideChanged();
    if (h.loadOptionsChanged)
        h.loadOptionsChanged();
    if (h.applyBackground)
        h.applyBackground();
    // A picture that is gone was emptied from the option.
    backgroundPicture_->setText(QString::fromStdString(options_.zmBackgroundFilename()));
    if (result.setWallpaper && h.setDesktopWallpaper)
        h.setDesktopWallpaper();
    showing_ = true;
    // The wallpaper box is a one-off request and is unchecked after every apply. SelectFont runs
    // under showing_ so that reselecting the written font does not mark the font as changed.
    wallpaper_->setChecked(false);
    SelectFont(result.fontName);
    showing_ = false;
    // The layout runs last, after the font and the other options are written.
    if (result.applyLayout && h.applyLayout)
        h.applyLayout();
}

void TfOptions::Uninstall()
{
    // With no uninstaller path, the engine is not stopped either.
    if (context_.uninstaller.empty())
        return;
    if (context_.hooks.stopEngine)
        context_.hooks.stopEngine();
    std::string error;
    // Without StartProgram the error text stays empty.
    if (!StartProgram || !StartProgram(context_.uninstaller, error)) {
        // Nothing was started: the program stays, so the user is not left with neither.
        CurrentDialogs().ShowError(error, "Uninstall", context_.language);
        return;
    }
    // Reached only after a successful start: the dialog closes, and the program quits through the
    // hook if there is one.
    reject();
    if (context_.hooks.quitApplication)
        context_.hooks.quitApplication();
}

int ShowOptions(
    TzmNimbuloProps& options, const OptionsDialogContext& context, int request, QWidget* parent)
{
    // OptionsOpeningPage picks the page from the request and the index zmDialogIndexOptions gives.
    // exec returns QDialog::Accepted after OK and Rejected when the dialog is closed any other
    // way.
    TfOptions dialog(
        options, context, OptionsOpeningPage(request, options.zmDialogIndexOptions()), parent);
    return dialog.exec();
}

} // namespace nd
