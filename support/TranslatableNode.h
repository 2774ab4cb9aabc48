// TranslatableNode: what the form translator needs to know of a window, a control or a
// sub-object (a font). The window program implements it over its widgets; tests use a fake tree.
// Thread: GUI.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

enum class TranslatableKind {
    Missing, // no published property of that name
    Object, // a sub-object such as Font
    Integer,
    Enumeration,
    String,
    Other, // published, but of a kind translation never sets
};

class TranslatableNode {
public:
    virtual ~TranslatableNode() = default;

    // The component name; for a window also the name of its language section.
    virtual std::string NodeName() const = 0;
    // Forms and frames own the components a path names.
    virtual bool IsFormOrFrame() const = 0;
    virtual bool IsImageList() const = 0;

    // The owned component with that name (without regard to case); null when none.
    virtual std::unique_ptr<TranslatableNode> FindOwned(std::string_view name) = 0;

    // The kind of the published property with that name (without regard to case).
    virtual TranslatableKind PropertyKind(std::string_view property) const = 0;
    // The object an Object property refers to; null when it has none.
    virtual std::unique_ptr<TranslatableNode> PropertyObject(std::string_view property) = 0;
    // A published boolean such as ParentFont or AutoSize; false when there is none.
    virtual bool BooleanProperty(std::string_view property) const = 0;

    virtual void SetIntegerProperty(std::string_view property, int value) = 0;
    // Returns false when value names none of the enumeration's values.
    virtual bool SetEnumerationProperty(std::string_view property, std::string_view value) = 0;
    // Line breaks in value are carriage return + line feed.
    virtual void SetStringProperty(std::string_view property, const std::string& value) = 0;
    // Replaces the lines of the list named list ("Items" of a combo box, "Lines" of a memo);
    // returns false when the node has no such list.
    virtual bool SetListLines(std::string_view list, const std::vector<std::string>& lines) = 0;
};

} // namespace nd
