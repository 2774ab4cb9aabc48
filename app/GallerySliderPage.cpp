// The gallery's page of the sliders.
#include "app/GalleryPages.h"

namespace nd {

GalleryPage MakeSliderPage(TfAction&)
{
    return PendingFamilyPage(QStringLiteral("Sliders"), "sliders", QStringLiteral("The sliders"));
}

} // namespace nd
