/*
 * Keeps, in joining order, the components this one refers to without owning them. Joining asks for
 * a free notification, so a destroyed member's Remove notification takes it off the list, and each
 * change asks the owner form's designers to redraw.
 */
#include "engine/TzmDXComponentList.h"

#include "engine/ClassInfoBuilder.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXComponentList::StaticClassInfo()
{
    static const ClassInfo info = ClassInfoBuilder<TzmDXComponentList>(
        "TzmDXComponentList", &TzmDXComponent::StaticClassInfo())
                                      .Build();
    return info;
}

TzmDXComponentList::TzmDXComponentList(Component* owner)
    : TzmDXComponent(owner)
{
}

TzmDXComponentList::~TzmDXComponentList() = default;

void TzmDXComponentList::AddListMember(Component* member)
{
    // Null and duplicate joins are ignored, so a member appears at most once.
    if (!member || HasMember(member))
        return;
    members_.push_back(member);
    FreeNotification(member);
    NotifyDesigners();
}

void TzmDXComponentList::RemoveListMember(Component* member)
{
    auto it = std::find(members_.begin(), members_.end(), member);
    if (it == members_.end())
        return;
    members_.erase(it);
    // Counted only for actual removals; removing a non-member leaves Departures unchanged.
    ++departures_;
    NotifyDesigners();
}

bool TzmDXComponentList::HasMember(const Component* member) const
{
    return std::find(members_.begin(), members_.end(), member) != members_.end();
}

void TzmDXComponentList::Notification(Component* component, Operation operation)
{
    TzmDXComponent::Notification(component, operation);
    if (operation == Operation::Remove)
        RemoveListMember(component);
}

} // namespace nd
