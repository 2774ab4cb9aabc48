#include "engine/TzmWStreamList.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmWStream.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmWStreamList::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmWStreamList>("TzmWStreamList", &Component::StaticClassInfo())
              .String("zmStreamIdentify", &TzmWStreamList::zmStreamIdentify,
                  &TzmWStreamList::SetzmStreamIdentify)
              .String("zmEventIdentify", &TzmWStreamList::zmEventIdentify,
                  &TzmWStreamList::SetzmEventIdentify)
              .String(
                  "zmStreamName", &TzmWStreamList::zmStreamName, &TzmWStreamList::SetzmStreamName)
              .Integer("zmUnKnownObjects", &TzmWStreamList::zmUnKnownObjects,
                  &TzmWStreamList::SetzmUnKnownObjects)
              .Build();
    return info;
}

TzmWStreamList::TzmWStreamList(Component* owner)
    : Component(owner)
{
}

TzmWStreamList::~TzmWStreamList() = default;

void TzmWStreamList::ComponentChanging(TzmWStream*) { }

void TzmWStreamList::AddMember(TzmWStream* component)
{
    if (component && std::find(members_.begin(), members_.end(), component) == members_.end())
        members_.push_back(component);
}

void TzmWStreamList::RemoveMember(TzmWStream* component)
{
    members_.erase(std::remove(members_.begin(), members_.end(), component), members_.end());
}

void TzmWStreamList::Notification(Component* component, Operation operation)
{
    Component::Notification(component, operation);
    if (operation == Operation::Remove)
        members_.erase(
            std::remove_if(members_.begin(), members_.end(),
                [component](TzmWStream* m) { return static_cast<Component*>(m) == component; }),
            members_.end());
}

} // namespace nd
