// The gallery's page of the 3D views.
#include "app/GalleryPages.h"

namespace nd {

GalleryPage MakeVisual3DPage(TfAction&)
{
    return PendingFamilyPage(QStringLiteral("3D"), "visual3d", QStringLiteral("The 3D views"));
}

} // namespace nd
