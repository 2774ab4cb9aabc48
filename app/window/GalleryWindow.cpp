/*
 * Builds the gallery window as a tab widget above a selectable status label. The constructor runs
 * every registered page builder against the sound's form, keeps each page and adds its widget as a
 * tab, then fills the status line once.
 */
#include "app/window/GalleryWindow.h"

#include "app/GallerySound.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nd {

GalleryWindow::GalleryWindow(GallerySound& sound, QWidget* parent)
    : QWidget(parent)
    , sound_(sound)
    , tabs_(new QTabWidget(this))
    , status_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Nimbulo-Dovo: controls and views"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(status_);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (const GalleryPageBuilder& build : GalleryPageBuilders()) {
        // Pages are stored in the same order as the tabs are added, so Page and ShowPage use one
        // index for both.
        pages_.push_back(build(sound.Form()));
        tabs_->addTab(pages_.back().widget, pages_.back().title);
    }
    UpdateStatus();
}

void GalleryWindow::ShowPage(int index) { tabs_->setCurrentIndex(index); }

void GalleryWindow::UpdateStatus()
{
    status_->setText(QStringLiteral("Playing %1; %2 s, %3")
                         .arg(QString::fromStdString(sound_.Description()))
                         .arg(sound_.PlayedSeconds(), 0, 'f', 1)
                         .arg(QString::fromStdString(sound_.Peak().Text())));
}

} // namespace nd
