// GalleryWindow: the control gallery's window: a tab per family of controls and views, bound to
// the sound the gallery plays, and a status line saying where it plays.
// Thread: GUI.
#pragma once

#include "app/window/GalleryPages.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QTabWidget;

namespace nd {

class GallerySound;

class GalleryWindow : public QWidget {
public:
    // Builds every page against the sound's form. The sound must outlive the window.
    explicit GalleryWindow(GallerySound& sound, QWidget* parent = nullptr);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    const GalleryPage& Page(int index) const { return pages_[index]; }
    void ShowPage(int index);
    // Redraws the status line: where it plays, for how long, how loud.
    void UpdateStatus();

private:
    GallerySound& sound_;
    QTabWidget* tabs_;
    QLabel* status_;
    std::vector<GalleryPage> pages_;
};

} // namespace nd
