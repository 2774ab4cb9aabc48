// The gallery's page of the 2D views (tables, delay, oscilloscope, spectrum).
#include "app/GalleryPages.h"

namespace nd {

GalleryPage MakeViewPage(TfAction&)
{
    return PendingFamilyPage(QStringLiteral("Views"), "views",
        QStringLiteral("The 2D views (tables, delay, oscilloscope, spectrum)"));
}

} // namespace nd
