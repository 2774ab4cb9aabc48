// A small window tree for translation tests: controls with named properties, owned controls,
// a font sub-object and lists, reachable through the TranslatableNode interface.
// Thread: test main thread.
#pragma once

#include "support/TextCase.h"
#include "support/TranslatableNode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nd::test {

// A control in the fake tree: named properties, owned children, an optional list and boolean
// flags. Tests build it with the chaining helpers below and read it back with ValueAt after a
// translation.
struct FakeControl {
    struct Property {
        std::string name;
        TranslatableKind kind = TranslatableKind::String;
        // Integers are kept as text, so SetIntegerProperty stores std::to_string output and tests
        // compare strings such as "12" or "-7".
        std::string value; // integers as decimal text
        std::vector<std::string> enumNames;
        // Holds the sub-control of an Object property; FakeNode::PropertyObject wraps it so that
        // paths such as Font.Size reach inside.
        std::unique_ptr<FakeControl> object; // Object properties
    };

    std::string name;
    bool formOrFrame = false;
    bool imageList = false;
    std::vector<Property> properties;
    // BooleanProperty reads this map with a case-insensitive scan, and a name that is absent reads
    // as false.
    std::map<std::string, bool> booleans; // ParentFont, AutoSize
    std::string listName; // "Items" or "Lines"; empty when the control has no list
    std::vector<std::string> listLines;
    std::vector<std::unique_ptr<FakeControl>> owned;

    // Each child sits behind its own unique_ptr, so the returned reference stays valid when later
    // Own calls grow the vector. MainWindow depends on this when it keeps references to several
    // children at once.
    FakeControl& Own(std::string childName, bool isFormOrFrame = false)
    {
        owned.push_back(std::make_unique<FakeControl>());
        owned.back()->name = std::move(childName);
        owned.back()->formOrFrame = isFormOrFrame;
        return *owned.back();
    }
    // Returns this control rather than the new property, so calls chain, as in
    // Own("x").With(...).With(...).
    FakeControl& With(std::string propertyName, TranslatableKind kind, std::string value = {})
    {
        properties.push_back({ std::move(propertyName), kind, std::move(value), {}, {} });
        return *this;
    }
    // The current value starts as the first listed name; names.at(0) throws std::out_of_range when
    // the list is empty.
    FakeControl& WithEnum(std::string propertyName, std::vector<std::string> names)
    {
        properties.push_back(
            { std::move(propertyName), TranslatableKind::Enumeration, names.at(0), names, {} });
        return *this;
    }
    // Adds an Object property named propertyName and returns its object.
    FakeControl& WithObject(std::string propertyName)
    {
        // The name is copied into the property before it is moved into the object's name; moving
        // it first would leave the property's name empty and unfindable.
        properties.push_back({ propertyName, TranslatableKind::Object, {}, {}, {} });
        properties.back().object = std::make_unique<FakeControl>();
        properties.back().object->name = std::move(propertyName);
        return *properties.back().object;
    }

    // The match ignores case and the first one wins, so a property with a duplicate name added
    // later is never found.
    Property* Find(std::string_view propertyName)
    {
        for (Property& p : properties)
            if (EqualsNoCase(p.name, propertyName))
                return &p;
        return nullptr;
    }
    const Property* Find(std::string_view propertyName) const
    {
        return const_cast<FakeControl*>(this)->Find(propertyName);
    }
    FakeControl* Child(std::string_view childName) const
    {
        for (const auto& c : owned)
            if (EqualsNoCase(c->name, childName))
                return c.get();
        return nullptr;
    }

    // The value at a dotted path below this control ("fFader.tbPhase.Hint", "lTitle.Font.Size",
    // "cbQuality.Items" gives the lines joined by "|"); "?" when the path leads nowhere.
    std::string ValueAt(std::string_view path) const
    {
        // Splits off the first name and tries owned children before properties, then the
        // sub-control of an Object property. Trace of "lTitle.Font.Size": lTitle is a child; Font
        // is not a child of lTitle but an Object property; Size has no dot and gives "8".
        const std::size_t dot = path.find('.');
        const std::string_view first = path.substr(0, dot);
        if (dot == std::string_view::npos) {
            // When the last name is the list's name, the lines are joined: {"a","","b"} gives
            // "a||b", and an empty list gives "".
            if (!listName.empty() && EqualsNoCase(first, listName)) {
                std::string joined;
                for (std::size_t i = 0; i < listLines.size(); ++i)
                    joined += (i ? "|" : "") + listLines[i];
                return joined;
            }
            const Property* p = Find(first);
            return p ? p->value : "?";
        }
        const std::string_view rest = path.substr(dot + 1);
        if (const FakeControl* child = Child(first))
            return child->ValueAt(rest);
        const Property* p = Find(first);
        return p && p->object ? p->object->ValueAt(rest) : "?";
    }
};

// Adapts a FakeControl to TranslatableNode. It keeps only a reference, so the control must outlive
// it, and every write lands in the tree the test reads afterwards.
class FakeNode final : public TranslatableNode {
public:
    explicit FakeNode(FakeControl& control)
        : c_(control)
    {
    }

    std::string NodeName() const override { return c_.name; }
    bool IsFormOrFrame() const override { return c_.formOrFrame; }
    bool IsImageList() const override { return c_.imageList; }

    std::unique_ptr<TranslatableNode> FindOwned(std::string_view name) override
    {
        FakeControl* child = c_.Child(name);
        // A new node over the same child, so the nodes handed out are views onto the tree, not
        // copies of it.
        return child ? std::make_unique<FakeNode>(*child) : nullptr;
    }
    TranslatableKind PropertyKind(std::string_view property) const override
    {
        const auto* p = c_.Find(property);
        return p ? p->kind : TranslatableKind::Missing;
    }
    std::unique_ptr<TranslatableNode> PropertyObject(std::string_view property) override
    {
        auto* p = c_.Find(property);
        return p && p->object ? std::make_unique<FakeNode>(*p->object) : nullptr;
    }
    bool BooleanProperty(std::string_view property) const override
    {
        for (const auto& [name, value] : c_.booleans)
            if (EqualsNoCase(name, property))
                return value;
        return false;
    }
    void SetIntegerProperty(std::string_view property, int value) override
    {
        c_.Find(property)->value = std::to_string(value);
    }
    // Accepts a value that matches one of enumNames regardless of case and stores the listed
    // spelling; an unmatched value leaves the property unchanged and returns false.
    bool SetEnumerationProperty(std::string_view property, std::string_view value) override
    {
        auto* p = c_.Find(property);
        for (const auto& n : p->enumNames)
            if (EqualsNoCase(n, value)) {
                p->value = n;
                return true;
            }
        return false;
    }
    void SetStringProperty(std::string_view property, const std::string& value) override
    {
        c_.Find(property)->value = value;
    }
    bool SetListLines(std::string_view list, const std::vector<std::string>& lines) override
    {
        // Refuses a control with no list or with a list of another name; otherwise it replaces all
        // the lines.
        if (c_.listName.empty() || !EqualsNoCase(c_.listName, list))
            return false;
        c_.listLines = lines;
        return true;
    }

private:
    FakeControl& c_;
};

} // namespace nd::test
