// The gallery's page of the X/Y fields: a flat field and one with a bowl, each moving two reverb
// parameters at once; thrown, the thumb keeps moving, and the bowl pulls it back to the centre.
// The fields share the damping, so each follows the other, and the sliders of the same names.
#include "app/TfAction.h"
#include "app/window/GalleryPages.h"
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXTransReverb.h"
#include "visual/TzmDXTrackFieldDouble.h"

#include <QGridLayout>
#include <QLabel>

namespace nd {
namespace GalleryXYFieldPageFile {

    struct FieldSetup {
        const char* caption;
        const char* reverb; // whose room size moves on X; both move the damping on Y
        double bowlDepth;
    };
    constexpr FieldSetup kFields[] = {
        { "Room L (across), damping (up); throw the thumb", "ReverbL", 0.0 },
        { "Room R (across), damping (up), in a bowl", "ReverbR", 0.6 },
    };
    constexpr double kThrownSpeed = 0.9;
    constexpr int kFieldSize = 320;

} // namespace GalleryXYFieldPageFile

using namespace GalleryXYFieldPageFile;

GalleryPage MakeXYFieldPage(TfAction& form)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    int column = 0;
    for (const FieldSetup& setup : kFields) {
        const auto* reverb = form.Node<TzmDXTransReverb>(setup.reverb);
        if (!reverb)
            continue;
        auto* field = new TzmDXTrackFieldDouble(nullptr, page);
        field->setFixedSize(kFieldSize, kFieldSize);
        field->SetzmDXMinDouble(0.0);
        field->SetzmDXMaxDouble(1.0);
        field->SetzmDXThumbSpeed(kThrownSpeed);
        field->SetzmDXBowlDepth(setup.bowlDepth);
        field->SetzmDXMessageValueDoubleX(reverb->zmDXRoomSizeMessage());
        field->SetzmDXMessageValueDoubleY(reverb->zmDXDampMessage());
        // Starting where the node stands is no change to send: set before joining the hub.
        field->SetzmDXValueDoubleX(reverb->zmDXRoomsize());
        field->SetzmDXValueDoubleY(reverb->zmDXDamp());
        field->zmDXMessagerLink().SetMessager(&form.GrafikMessager());
        layout->addWidget(new QLabel(QString::fromUtf8(setup.caption), page), 0, column);
        layout->addWidget(field, 1, column);
        ++column;
    }
    layout->setColumnStretch(column, 1);
    layout->setRowStretch(2, 1);
    return { QStringLiteral("X/Y field"), page, { { "xyfield", page } } };
}

} // namespace nd
