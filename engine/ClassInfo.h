// Run-time description of a component class: its name, base, factory and published properties,
// so sheets, the dump, "--set" and the language tables can reach properties by name.
// Thread: GUI; may allocate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nd {

class Component;

using PropertyValue = std::variant<bool, std::int64_t, double, std::string>;

enum class PropertyKind { Boolean, Integer, Double, String, Enumeration, ComponentRef, Strings };

struct PropertyInfo {
    std::string name;
    PropertyKind kind = PropertyKind::Integer;
    std::vector<std::string> enumNames; // Enumeration: value i is named enumNames[i]
    std::function<PropertyValue(const Component&)> get;
    std::function<void(Component&, const PropertyValue&)> set; // empty for read-only properties
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::function<Component*(Component* owner)> create; // empty for abstract classes
    std::vector<PropertyInfo> properties;

    // Looks a property up in this class and its bases, without regard to case.
    const PropertyInfo* FindProperty(std::string_view propertyName) const;
    // All published properties, those of the base classes first.
    std::vector<const PropertyInfo*> AllProperties() const;
    bool InheritsFrom(const ClassInfo& other) const;
};

// Renders a property value as text (enumerations by name, booleans as "true"/"false").
std::string PropertyValueText(const PropertyInfo& info, const PropertyValue& value);
// Parses text for a property; throws std::invalid_argument when it does not fit the kind.
PropertyValue ParsePropertyValue(const PropertyInfo& info, std::string_view text);

// Class lookup by name, for building components from a sheet or the command line.
class ClassRegistry {
public:
    static void Register(const ClassInfo& info);
    static const ClassInfo* Find(std::string_view className);
    // Every registered class, ordered by name.
    static std::vector<const ClassInfo*> All();
};

} // namespace nd
