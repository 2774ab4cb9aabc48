/*
 * Builds the modal about box: a drawn picture, then centred wrapping labels for the title,
 * version, subtitle and credits, and a default Ok button that accepts the dialog, all in one
 * vertical layout. Each child gets an object name so that TranslateWindow, called last, can find
 * it by name.
 */
#include "app/window/TfAbout.h"

#include "app/ProgramIdentity.h"
#include "app/window/DialogLook.h"
#include "app/window/QtTranslatableNode.h"
#include "app/window/VaporPicture.h"
#include "support/LanguageTables.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace nd {
namespace TfAboutFile {

    constexpr QSize kPictureSize(360, 110);
    constexpr int kTitlePointSize = 18;

    // The labels wrap, so long texts grow taller instead of wider. The object name is how the
    // language file reaches each label.
    QLabel* MakeLine(const char* name, const QString& text, QWidget* parent)
    {
        auto* label = new QLabel(text, parent);
        label->setObjectName(QString::fromUtf8(name));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    }

} // namespace TfAboutFile

using namespace TfAboutFile;

TfAbout::TfAbout(QWidget* parent)
    : CentredDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About ") + AsQString(kProgramTitle));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("iPicture"));
    picture->setPixmap(QPixmap::fromImage(VaporPicture(kPictureSize)));
    QLabel* title = MakeLine("lTitle", AsQString(kProgramTitle), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(kTitlePointSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    version_ = MakeLine("lVersion", QStringLiteral("Version ") + AsQString(kProgramVersion), this);
    QLabel* subtitle = MakeLine("lSubtitle", AsQString(kProgramSubtitle), this);
    credits_ = MakeLine("lCredits",
        QStringLiteral("Sound engine, vaporizer, effects and window by the Nimbulo-Dovo team.\n"
                       "Plays through JACK and ALSA, hears MIDI through RtMidi, reads sound "
                       "files with FFmpeg, encodes MP3 with LAME and draws with Qt."),
        this);
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("bOk"));
    ok_->setDefault(true);
    QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    for (QLabel* line : { title, version_, subtitle, credits_ })
        layout->addWidget(line);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized. The credits
    // label is fixed to the picture's 360-pixel width, so the wrapped credits set the height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    credits_->setFixedWidth(kPictureSize.width());
    // This runs after every named child exists; any child created after this call would stay
    // untranslated.
    TranslateWindow(*this, EngineLanguageIndex());
}

} // namespace nd
