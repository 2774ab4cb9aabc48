// The pages of the control gallery: one per family of controls and views, each filled from the
// family's public widgets and bound to the program's hubs and nodes, so that what it shows follows
// the sound and what it moves changes the sound.
// Thread: GUI.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace nd {

class TfAction;

// A part of a page drawn into a picture file of its own (NAME.png).
struct GalleryPicture {
    std::string name;
    QWidget* widget;
};

struct GalleryPage {
    QString title;
    QWidget* widget = nullptr;
    // What the pictures show: the whole page unless a page splits it.
    std::vector<GalleryPicture> pictures;
};

// Every page builder takes the form whose hubs and nodes the controls bind to.
using GalleryPageBuilder = std::function<GalleryPage(TfAction& form)>;

GalleryPage MakeViewPage(TfAction& form);
GalleryPage MakeVisual3DPage(TfAction& form);
GalleryPage MakeSliderPage(TfAction& form);
GalleryPage MakeXYFieldPage(TfAction& form);
GalleryPage MakeMeterPage(TfAction& form);
GalleryPage MakeMenuPage(TfAction& form);

// In tab order.
const std::vector<GalleryPageBuilder>& GalleryPageBuilders();

// A page saying that a family is not built yet.
GalleryPage PendingFamilyPage(
    const QString& title, const std::string& pictureName, const QString& family);

} // namespace nd
