// The owner/name/children tree every engine object lives in: an owner frees what it owns,
// components find each other by name, and references are cleared by free-notification.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace nd {

enum class Operation { Insert, Remove };

// Declares the run-time class description of a component class.
#define ND_COMPONENT_CLASS                                                                         \
public:                                                                                            \
    static const ::nd::ClassInfo& StaticClassInfo();                                               \
    const ::nd::ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }

class Component {
public:
    explicit Component(Component* owner);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static const ClassInfo& StaticClassInfo();
    virtual const ClassInfo& GetClassInfo() const { return StaticClassInfo(); }
    const std::string& ClassName() const { return GetClassInfo().name; }

    const std::string& Name() const { return name_; }
    // Renames; throws std::invalid_argument when a sibling already carries the name.
    virtual void SetName(const std::string& name);

    Component* Owner() const { return owner_; }
    const std::vector<Component*>& Components() const { return components_; }
    // The owned component with that name, compared without regard to case.
    Component* FindComponent(std::string_view name) const;

    // Asks to be told (Notification with Remove) when other is destroyed, and tells other
    // the same way when this one goes.
    void FreeNotification(Component* other);
    void RemoveFreeNotification(Component* other);
    // Called when a component this one knows is destroyed. The base forwards a removal to
    // every owned component, as an owner tells all it owns.
    virtual void Notification(Component* component, Operation operation);

    bool IsLoading() const { return loading_; }
    bool IsDestroying() const { return destroying_; }
    // Marks this component and everything it owns as being read from form data or a sheet.
    void BeginLoading();
    // Ends loading, owned components first; overrides resolve references by name.
    virtual void Loaded();

    // Frees everything this component owns, newest first.
    void DestroyComponents();

protected:
    // Derived destructors call this first when they must act before anything is torn down.
    void MarkDestroying();

private:
    void InsertComponent(Component* child);
    void RemoveComponent(Component* child);

    Component* owner_ = nullptr;
    std::string name_;
    std::vector<Component*> components_;
    std::vector<Component*> freeNotifies_;
    bool loading_ = false;
    bool destroying_ = false;
};

// dynamic_cast shorthand for component pointers.
template <class T> T* As(Component* c) { return dynamic_cast<T*>(c); }
template <class T> const T* As(const Component* c) { return dynamic_cast<const T*>(c); }

} // namespace nd
