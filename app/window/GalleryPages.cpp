/*
 * Lists the gallery's page builders in a fixed tab order, built once on first call. It also
 * supplies a placeholder page whose whole widget is its one picture.
 */
#include "app/window/GalleryPages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nd {

const std::vector<GalleryPageBuilder>& GalleryPageBuilders()
{
    static const std::vector<GalleryPageBuilder> builders = { MakeMeterPage, MakeViewPage,
        MakeSliderPage, MakeXYFieldPage, MakeVisual3DPage, MakeMenuPage };
    return builders;
}

GalleryPage PendingFamilyPage(
    const QString& title, const std::string& pictureName, const QString& family)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(family + QStringLiteral(" are not built yet."), page);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    return { title, page, { { pictureName, page } } };
}

} // namespace nd
