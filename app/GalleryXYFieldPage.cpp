// The gallery's page of the X/Y fields.
#include "app/GalleryPages.h"

namespace nd {

GalleryPage MakeXYFieldPage(TfAction&)
{
    return PendingFamilyPage(
        QStringLiteral("X/Y field"), "xyfield", QStringLiteral("The X/Y fields"));
}

} // namespace nd
