/*
 * Keeps each component's owner link, child list and two-sided free-notification list in step.
 * Constructing with an owner joins its list. Destruction frees the children newest first, then
 * tells each peer, and only then leaves the owner, whose Notification passes the removal on to
 * everything it owns.
 */
#include "engine/Component.h"

#include "engine/ClassInfoBuilder.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace nd {
namespace {

    bool SameName(std::string_view a, std::string_view b)
    {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x))
                       == std::tolower(static_cast<unsigned char>(y));
               });
    }

    void Erase(std::vector<Component*>& list, Component* c)
    {
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }

} // namespace

const ClassInfo& Component::StaticClassInfo()
{
    // Built once, on the first call; Name is published read-only because the setter is nullptr.
    static const ClassInfo info = ClassInfoBuilder<Component>("TComponent", nullptr)
                                      .String("Name", &Component::Name, nullptr)
                                      .Build();
    return info;
}

Component::Component(Component* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

Component::~Component()
{
    // Marking the whole subtree first lets each child see IsDestroying while its owner is torn
    // down.
    MarkDestroying();
    DestroyComponents();
    // Peers may erase themselves from our list while being told; work on a copy.
    std::vector<Component*> peers;
    peers.swap(freeNotifies_);
    for (Component* peer : peers) {
        // Removing this from the peer's list first keeps the peer from later notifying or
        // unlinking a freed component.
        Erase(peer->freeNotifies_, this);
        peer->Notification(this, Operation::Remove);
    }
    // Leaving the owner last makes it drop this child and tell its other children of the removal.
    if (owner_)
        owner_->RemoveComponent(this);
}

void Component::MarkDestroying()
{
    destroying_ = true;
    for (Component* c : components_)
        c->MarkDestroying();
}

void Component::DestroyComponents()
{
    // Each deleted child's destructor takes it out of components_ through RemoveComponent, so the
    // loop ends, and back() frees the newest first.
    while (!components_.empty())
        delete components_.back();
}

void Component::SetName(const std::string& name)
{
    if (name == name_)
        return;
    // Empty names are never checked for clashes, so any number of siblings may be unnamed.
    if (owner_ && !name.empty()) {
        Component* other = owner_->FindComponent(name);
        if (other && other != this)
            throw std::invalid_argument("A component named " + name + " already exists");
    }
    name_ = name;
}

Component* Component::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (Component* c : components_)
        if (SameName(c->name_, name))
            return c;
    return nullptr;
}

void Component::FreeNotification(Component* other)
{
    if (!other || other == this)
        return;
    // Each side gains the other at most once, so repeated calls still leave a single link each
    // way.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
        freeNotifies_.push_back(other);
    if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this)
        == other->freeNotifies_.end())
        other->freeNotifies_.push_back(this);
}

void Component::RemoveFreeNotification(Component* other)
{
    if (!other)
        return;
    Erase(freeNotifies_, other);
    Erase(other->freeNotifies_, this);
}

void Component::Notification(Component* component, Operation operation)
{
    if (operation != Operation::Remove)
        return;
    Erase(freeNotifies_, component);
    // The removed component itself is skipped, so a child that is leaving is not told of its own
    // removal.
    for (Component* c : components_)
        if (c != component)
            c->Notification(component, operation);
}

void Component::BeginLoading()
{
    loading_ = true;
    for (Component* c : components_)
        c->BeginLoading();
}

void Component::Loaded()
{
    // Children still loading finish first, so an owner's Loaded override runs after all its
    // children have loaded.
    for (Component* c : components_)
        if (c->loading_)
            c->Loaded();
    loading_ = false;
}

void Component::InsertComponent(Component* child)
{
    child->owner_ = this;
    components_.push_back(child);
}

void Component::RemoveComponent(Component* child)
{
    Erase(components_, child);
    child->owner_ = nullptr;
    Notification(child, Operation::Remove);
}

} // namespace nd
