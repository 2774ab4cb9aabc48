/*
 * Ties one processing node to the 3D structure view. SetTangle moves the node's registration from
 * one view to another and pairs it with a free-notification, so ComponentDestroyed can drop a view
 * that is removed; SetChanged asks the view to repaint.
 */
#include "engine/TzmDXTangleLink.h"

#include "engine/TzmDXDesignSurface.h"
#include "engine/TzmDXTangleView.h"
#include "engine/TzmDXTrans.h"

namespace nd {

TzmDXTangleLink::TzmDXTangleLink(TzmDXTrans& node)
    : node_(node)
{
}

TzmDXTangleLink::~TzmDXTangleLink() { SetTangle(nullptr); }

void TzmDXTangleLink::SetTangle(TzmDXTangleView* view)
{
    // Re-setting the same view returns early, so the node is never added twice.
    if (view == tangle_)
        return;
    if (tangle_) {
        tangle_->RemoveTangleNode(node_);
        node_.RemoveFreeNotification(tangleComponent_);
    }
    tangle_ = view;
    tangleComponent_ = view ? &view->TangleComponent() : nullptr;
    if (tangle_) {
        node_.FreeNotification(tangleComponent_);
        tangle_->AddTangleNode(node_);
    }
}

void TzmDXTangleLink::SetXYFromForm(bool on)
{
    if (!on)
        return;
    x_ = node_.DesignLeft();
    const auto* form = dynamic_cast<const TzmDXDesignSurface*>(node_.Owner());
    // Form y grows downward, so it is flipped against the design height: height 400 and top 100
    // give y 300. Without a design surface the top is used as it is.
    y_ = form ? form->DesignHeight() - node_.DesignTop() : node_.DesignTop();
}

void TzmDXTangleLink::SetChanged(bool on)
{
    // Only an off-to-on change reaches the view, so repeated AfterChange calls ask for one
    // repaint.
    const bool turnedOn = on && !changed_;
    changed_ = on;
    if (turnedOn && tangle_)
        tangle_->TangleChanged(node_);
}

void TzmDXTangleLink::NodeRenamed(const std::string& oldName, const std::string& newName)
{
    if (caption_.empty() || caption_ == oldName)
        caption_ = newName;
}

void TzmDXTangleLink::ComponentDestroyed(const Component* component)
{
    // Compares against the pointer stored at registration and makes no call into the view.
    if (tangle_ && component == tangleComponent_) {
        tangle_ = nullptr;
        tangleComponent_ = nullptr;
    }
}

} // namespace nd
