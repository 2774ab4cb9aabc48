/*
 * Keeps a persisted component's three list memberships in step. Each setter stores the new list,
 * then moves the owner out of the old list's members into the new one's. It also moves
 * free-notification from the old list to the new. The destructor clears all three, so no list
 * keeps the component. ListDestroyed only forgets the pointer, because a destroyed list needs no
 * removal.
 */
#include "engine/TzmStreamLink.h"

#include "engine/TzmWStream.h"
#include "engine/TzmWStreamLoad.h"
#include "engine/TzmWStreamSave.h"
#include "engine/TzmWUndo.h"

namespace nd {

TzmStreamLink::TzmStreamLink(TzmWStream& owner)
    : owner_(owner)
{
}

TzmStreamLink::~TzmStreamLink()
{
    SetzmUndo(nullptr);
    SetzmStreamLoad(nullptr);
    SetzmStreamSave(nullptr);
}

void TzmStreamLink::Move(TzmWStreamList* from, TzmWStreamList* to)
{
    if (from) {
        from->RemoveMember(&owner_);
        owner_.RemoveFreeNotification(from);
    }
    if (to) {
        owner_.FreeNotification(to);
        to->AddMember(&owner_);
    }
}

void TzmStreamLink::SetzmUndo(TzmWUndo* list)
{
    if (list == undo_)
        return;
    TzmWUndo* old = undo_;
    undo_ = list;
    Move(old, list);
}

void TzmStreamLink::SetzmStreamLoad(TzmWStreamLoad* list)
{
    if (list == load_)
        return;
    TzmWStreamLoad* old = load_;
    load_ = list;
    Move(old, list);
}

void TzmStreamLink::SetzmStreamSave(TzmWStreamSave* list)
{
    if (list == save_)
        return;
    TzmWStreamSave* old = save_;
    save_ = list;
    Move(old, list);
}

void TzmStreamLink::ListDestroyed(Component* list)
{
    // Each pointer is cast through TzmWStreamList to Component, so it is compared as the same
    // Component object that Notification passes in.
    if (list == static_cast<Component*>(static_cast<TzmWStreamList*>(undo_)))
        undo_ = nullptr;
    if (list == static_cast<Component*>(static_cast<TzmWStreamList*>(load_)))
        load_ = nullptr;
    if (list == static_cast<Component*>(static_cast<TzmWStreamList*>(save_)))
        save_ = nullptr;
}

} // namespace nd
