// A persisted engine component for sheet, undo and dump tests: an int, a double and a text
// after the engine component's own data; remembers the version it was last loaded with.
// Thread: test thread.
#pragma once

#include "engine/ClassInfoBuilder.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXComponent.h"

#include <string>

namespace nd::test {

class TzmTestComponent : public TzmDXComponent {
    ND_COMPONENT_CLASS
public:
    explicit TzmTestComponent(Component* owner)
        : TzmDXComponent(owner)
    {
    }
    TzmTestComponent(Component* owner, const std::string& name)
        : TzmDXComponent(owner)
    {
        SetName(name);
    }

    int zmTestInt() const { return int_; }
    void SetzmTestInt(int v) { ChangeValue(int_, v); }
    double zmTestDouble() const { return double_; }
    void SetzmTestDouble(double v) { ChangeValue(double_, v); }
    const std::string& zmTestText() const { return text_; }
    void SetzmTestText(const std::string& v) { ChangeValue(text_, v); }

    void Set(int i, double d, const std::string& text)
    {
        SetzmTestInt(i);
        SetzmTestDouble(d);
        SetzmTestText(text);
    }

    // Values are applied one by one, as real components do, so a failure half-way leaves a
    // half-loaded component unless the reader puts it back.
    void SaveToStream(Stream& s) override
    {
        TzmDXComponent::SaveToStream(s);
        WriteInt(s, int_);
        WriteDouble(s, double_);
        WriteString(s, text_);
    }
    void LoadFromStream(Stream& s, int version) override
    {
        TzmDXComponent::LoadFromStream(s, version);
        lastVersion = version;
        SetzmTestInt(ReadInt(s));
        SetzmTestDouble(ReadDouble(s));
        SetzmTestText(ReadString(s));
    }
    void AddStreamSize(int& size) override
    {
        TzmDXComponent::AddStreamSize(size);
        size += 4 + 8;
        StringSize(text_, size);
    }

    int lastVersion = 0;

private:
    int int_ = 0;
    double double_ = 0;
    std::string text_;
};

inline const ClassInfo& TzmTestComponent::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmTestComponent>("TzmTestComponent", &TzmDXComponent::StaticClassInfo())
              .Integer("zmTestInt", &TzmTestComponent::zmTestInt, &TzmTestComponent::SetzmTestInt)
              .Double("zmTestDouble", &TzmTestComponent::zmTestDouble,
                  &TzmTestComponent::SetzmTestDouble)
              .String("zmTestText", &TzmTestComponent::zmTestText, &TzmTestComponent::SetzmTestText)
              .Build();
    return info;
}

// Claims one byte more than it writes, so a sheet holding it cannot be written.
class MiscountingComponent : public TzmTestComponent {
public:
    using TzmTestComponent::TzmTestComponent;
    void AddStreamSize(int& size) override
    {
        TzmTestComponent::AddStreamSize(size);
        size += 1;
    }
};

} // namespace nd::test
