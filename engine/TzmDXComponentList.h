// TzmDXComponentList: an engine component with a list of member components (not owned); members
// join and leave it themselves and leave it when they are destroyed.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmDXComponent.h"

#include <cstdint>
#include <vector>

namespace nd {

class TzmDXComponentList : public TzmDXComponent {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXComponentList(Component* owner);
    ~TzmDXComponentList() override;

    const std::vector<Component*>& Members() const { return members_; }
    void AddListMember(Component* member);
    void RemoveListMember(Component* member);
    bool HasMember(const Component* member) const;
    // Grows whenever a member leaves: a walk over a copy of the members needs to re-check
    // membership only when this changed during the walk.
    std::uint64_t Departures() const { return departures_; }

    void Notification(Component* component, Operation operation) override;

private:
    std::vector<Component*> members_;
    std::uint64_t departures_ = 0;
};

} // namespace nd
