// TzmWStream: the base of every persisted component. Setters announce each change
// (BeforeChange/AfterChange), which drives undo and the "modified" state; the stream operations
// write and read the component's data inside a sheet's component block.
// Thread: GUI; may allocate.
#pragma once

#include "engine/Component.h"
#include "engine/Stream.h"
#include "engine/TzmStreamLink.h"

#include <atomic>
#include <functional>

namespace nd {

// A VCL-style notify event: the handler gets the sender.
using TNotifyEvent = std::function<void(Component* sender)>;

class TzmWStream : public Component {
    ND_COMPONENT_CLASS
public:
    explicit TzmWStream(Component* owner);
    ~TzmWStream() override;

    TzmStreamLink& zmStreamLink() { return streamLink_; }
    const TzmStreamLink& zmStreamLink() const { return streamLink_; }

    bool Changed() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }

    TNotifyEvent zmOnChange;
    TNotifyEvent zmOnChangeFirst;

    virtual void ChangeReset() { }
    virtual void BeforeChange();
    virtual void AfterChange();
    virtual void DoChange();
    virtual void DoChangeFirst();
    // Overrides call the inherited operation first, so a class's data follows its bases'.
    virtual void SaveToStream(Stream& s);
    virtual void LoadFromStream(Stream& s, int version);
    // Must add exactly the bytes SaveToStream writes.
    virtual void AddStreamSize(int& size);
    virtual int StreamVersion() const { return 1; }

    void Loaded() override;
    void Notification(Component* component, Operation operation) override;

protected:
    // The setter pattern: compare, BeforeChange, store, AfterChange. Returns whether it changed.
    template <class T, class V> bool ChangeValue(T& field, const V& value)
    {
        if (field == value)
            return false;
        BeforeChange();
        field = value;
        AfterChange();
        return true;
    }
    // The same for a value the audio thread reads.
    template <class T, class V> bool ChangeValue(std::atomic<T>& field, const V& value)
    {
        if (field.load(std::memory_order_relaxed) == static_cast<T>(value))
            return false;
        BeforeChange();
        field.store(static_cast<T>(value), std::memory_order_relaxed);
        AfterChange();
        return true;
    }

private:
    TzmStreamLink streamLink_;
    bool changed_ = false;
};

} // namespace nd
