// What the engine variants of the stream lists add to a list: the library banner, and a
// redraw of the owner form's designers whenever a member joins or leaves.
// Thread: GUI; may allocate.
#pragma once

#include "engine/DesignerRegistry.h"
#include "engine/TzmDXComponent.h"

#include <string>

namespace nd {

template <class List> class DesignerNotifyingList : public List {
public:
    using List::List;

    std::string zmDXAbout() const { return kLibraryBanner; }
    void SetzmDXAbout(const std::string&) { } // the banner is fixed

    void AddMember(TzmWStream* component) override
    {
        const auto count = this->Members().size();
        List::AddMember(component);
        NotifyIfChanged(count);
    }
    void RemoveMember(TzmWStream* component) override
    {
        const auto count = this->Members().size();
        List::RemoveMember(component);
        NotifyIfChanged(count);
    }
    void Notification(Component* component, Operation operation) override
    {
        const auto count = this->Members().size();
        List::Notification(component, operation);
        NotifyIfChanged(count);
    }

private:
    void NotifyIfChanged(std::size_t countBefore)
    {
        if (this->Members().size() != countBefore && !this->IsDestroying())
            ResetDesignersOf(this->Owner());
    }
};

} // namespace nd
