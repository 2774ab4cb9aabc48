// Visual3DDemoScene: a small scene on a bare 3D view (two balls, a cube, a filled rectangle, a
// circle, a triangle and a pie, turning slowly) so the gallery and the screenshots show the 3D
// base at work.
// Thread: GUI.
#pragma once

namespace nd {

class TzmDXVisual3D;

// Sets the view's paint event to draw the scene and lets it turn on the GUI tick.
void ShowDemoScene(TzmDXVisual3D& view);

} // namespace nd
