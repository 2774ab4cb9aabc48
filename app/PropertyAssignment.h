// "NODE.PROPERTY=VALUE": finds a published property of a component in a form by name and sets it
// from text, with errors that list what exists nearby.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfo.h"

#include <string>
#include <string_view>

namespace nd {

class Component;

struct PropertyTarget {
    Component* node = nullptr;
    const PropertyInfo* property = nullptr;
    std::string path; // as the names are spelt: "Cloud.zmDXPDelay.OffSet"
};

struct AppliedAssignment {
    std::string path;
    std::string requested; // the value given, in the property's own text form
    std::string result; // the value the property holds afterwards (setters hold their ranges)
    // The property holds another value than the one given (beyond the rounding of a number the
    // component stores in single precision).
    bool changed = false;
};

// NODE names a component of form (compared without case; "Owner.Child" reaches a component
// owned by another, and a name found nowhere else is looked up among all descendants). PROPERTY
// is a published property of its class, dotted for a sub-object's ("zmDXPDelay.OffSet"); the
// "zmDX" prefix may be left off. Throws std::invalid_argument listing the nodes of a similar name,
// or the node's properties near the one asked for.
PropertyTarget FindPropertyTarget(Component& form, std::string_view path);

// Parses "NODE.PROPERTY=VALUE" and sets the value. Throws std::invalid_argument for an unknown
// name, a read-only property or a value that does not fit (the error names the property and,
// for an enumeration, its values); nothing is changed then.
AppliedAssignment ApplyPropertyAssignment(Component& form, std::string_view assignment);

} // namespace nd
