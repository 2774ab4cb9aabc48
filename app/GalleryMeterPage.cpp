// The gallery's page of the meters, scales and readouts.
#include "app/GalleryPages.h"

namespace nd {

GalleryPage MakeMeterPage(TfAction&)
{
    return PendingFamilyPage(
        QStringLiteral("Meters"), "meters", QStringLiteral("The meters, scales and readouts"));
}

} // namespace nd
