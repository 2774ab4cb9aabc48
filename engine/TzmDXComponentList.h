// TzmDXComponentList: an engine component with a list of member components (not owned); members
// join and leave it themselves and leave it when they are destroyed.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TzmDXComponent.h"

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

    void Notification(Component* component, Operation operation) override;

private:
    std::vector<Component*> members_;
};

} // namespace nd
