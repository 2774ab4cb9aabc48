// TzmDXTangleLink: a node's placement and look in the 3D structure view, and the mark that
// tells the view the node changed.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TColor.h"

#include <cstdint>
#include <string>

namespace nd {

class Component;
class TzmDXTrans;
class TzmDXTangleView;

enum class TTangleType : std::uint8_t { tngRect, tngTriangle, tngCircle, tngCube, tngBall };

class TzmDXTangleLink {
public:
    explicit TzmDXTangleLink(TzmDXTrans& node);
    ~TzmDXTangleLink();
    TzmDXTangleLink(const TzmDXTangleLink&) = delete;
    TzmDXTangleLink& operator=(const TzmDXTangleLink&) = delete;

    double X() const { return x_; }
    void SetX(double v) { x_ = v; }
    double Y() const { return y_; }
    void SetY(double v) { y_ = v; }
    double Z() const { return z_; }
    void SetZ(double v) { z_ = v; }
    double ScaleX() const { return scaleX_; }
    void SetScaleX(double v) { scaleX_ = v; }
    double ScaleY() const { return scaleY_; }
    void SetScaleY(double v) { scaleY_ = v; }
    double ScaleZ() const { return scaleZ_; }
    void SetScaleZ(double v) { scaleZ_ = v; }
    double RotX() const { return rotX_; }
    void SetRotX(double v) { rotX_ = v; }
    double RotY() const { return rotY_; }
    void SetRotY(double v) { rotY_ = v; }
    double RotZ() const { return rotZ_; }
    void SetRotZ(double v) { rotZ_ = v; }
    int Accurate() const { return accurate_; }
    void SetAccurate(int v) { accurate_ = v; }
    int Group() const { return group_; }
    void SetGroup(int v) { group_ = v; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    TzmDXTangleView* Tangle() const { return tangle_; }
    // Leaves the old view and registers with the new one (with a free-notification).
    void SetTangle(TzmDXTangleView* view);
    TTangleType TangleType() const { return tangleType_; }
    void SetTangleType(TTangleType v) { tangleType_ = v; }
    TColor ColorTangle() const { return colorTangle_; }
    void SetColorTangle(TColor v) { colorTangle_ = v; }
    TColor ColorLine() const { return colorLine_; }
    void SetColorLine(TColor v) { colorLine_ = v; }
    TColor ColorTangleChanged() const { return colorTangleChanged_; }
    void SetColorTangleChanged(TColor v) { colorTangleChanged_ = v; }
    TColor ColorLineChanged() const { return colorLineChanged_; }
    void SetColorLineChanged(TColor v) { colorLineChanged_ = v; }
    // The colour of the caption font.
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor v) { fontColor_ = v; }

    // Write-only effects: true places the node where it sits on its form; a non-zero Add moves it.
    bool XYFromForm() const { return false; }
    void SetXYFromForm(bool on);
    int XAdd() const { return 0; }
    void SetXAdd(int v) { x_ += v; }
    int YAdd() const { return 0; }
    void SetYAdd(int v) { y_ += v; }
    int ZAdd() const { return 0; }
    void SetZAdd(int v) { z_ += v; }

    bool Changed() const { return changed_; }
    // Turning the mark on asks the view to repaint.
    void SetChanged(bool on);

    // The node was renamed: a caption that was empty or the old name follows.
    void NodeRenamed(const std::string& oldName, const std::string& newName);
    // The node heard that component is gone; forgets the view when it was that.
    void ComponentDestroyed(const Component* component);

private:
    TzmDXTrans& node_;
    double x_ = 0, y_ = 0, z_ = 0;
    double scaleX_ = 10.0, scaleY_ = 10.0, scaleZ_ = 10.0;
    double rotX_ = 0, rotY_ = 0, rotZ_ = 0;
    int accurate_ = 6;
    int group_ = 0;
    std::string caption_;
    TzmDXTangleView* tangle_ = nullptr;
    Component* tangleComponent_ = nullptr; // the view as it was registered, for comparisons
    TTangleType tangleType_ = TTangleType::tngRect;
    TColor colorTangle_ = clAqua;
    TColor colorLine_ = clAqua;
    TColor colorTangleChanged_ = clRed;
    TColor colorLineChanged_ = clRed;
    TColor fontColor_ = clWhite;
    bool changed_ = false;
};

} // namespace nd
