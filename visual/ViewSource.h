// ViewSource: a view's reference to the engine node it draws. The reference is cleared when the
// node is destroyed (free-notification), so a view never reads a freed node.
// Thread: GUI.
#pragma once

#include "engine/Component.h"

namespace nd {

template <class Node> class ViewSource {
public:
    explicit ViewSource(Component& view)
        : view_(view)
    {
    }
    ViewSource(const ViewSource&) = delete;
    ViewSource& operator=(const ViewSource&) = delete;

    Node* get() const { return node_; }

    // Returns whether the source changed.
    bool Set(Node* node)
    {
        if (node == node_)
            return false;
        if (node_)
            view_.RemoveFreeNotification(node_);
        node_ = node;
        if (node_)
            view_.FreeNotification(node_);
        return true;
    }

    // From the view's Notification: returns whether the node that went was the source.
    bool Forget(Component* gone)
    {
        if (!node_ || gone != static_cast<Component*>(node_))
            return false;
        node_ = nullptr;
        return true;
    }

private:
    Component& view_;
    Node* node_ = nullptr;
};

} // namespace nd
