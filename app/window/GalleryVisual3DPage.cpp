// The gallery's page of the 3D views: the 3D base turning a small scene on the GUI tick, with
// mouse control (left drag rotates, zooms or scrolls by the tool, a right click changes the tool,
// a double click resets the view).
#include "app/TfAction.h"
#include "app/window/GalleryPages.h"
#include "engine/TzmDXMessager.h"
#include "visual/TzmDXVisual3D.h"
#include "visual/Visual3DDemoScene.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nd {
namespace GalleryVisual3DPageFile {

    constexpr int kSceneViewWidth = 560;
    constexpr int kSceneViewHeight = 460;
    // The scene is a few units across: this fills the view with it.
    constexpr double kSceneScale = 40.0;

} // namespace GalleryVisual3DPageFile

using namespace GalleryVisual3DPageFile;

GalleryPage MakeVisual3DPage(TfAction& form)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* view = new TzmDXVisual3D(nullptr, page);
    view->zmDXMessagerLink().SetMessager(&form.GrafikMessager());
    ShowDemoScene(*view);
    view->SetzmDXMouseControl(true);
    view->zmDXResetScale().SetAll(kSceneScale, kSceneScale, kSceneScale);
    view->setFixedSize(kSceneViewWidth, kSceneViewHeight);
    layout->addWidget(view, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Drag to turn, zoom or move the view; a right "
                                                "click changes the tool, a double click resets."),
        page));
    layout->addStretch(1);
    return { QStringLiteral("3D"), page, { { "visual3d", page } } };
}

} // namespace nd
