/*
 * Walks a class's base chain to find, list and test properties, and converts property values to
 * and from text by their kind. Classes live in one name-ordered map that Register fills and Find
 * and All read.
 */
#include "engine/ClassInfo.h"

#include "support/TextCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace nd {
namespace {

    // std::less<> lets Find search with a string_view; class lookup is case-sensitive, unlike
    // property lookup.
    std::map<std::string, const ClassInfo*, std::less<>>& Classes()
    {
        static std::map<std::string, const ClassInfo*, std::less<>> classes;
        return classes;
    }

} // namespace

const PropertyInfo* ClassInfo::FindProperty(std::string_view propertyName) const
{
    // The class itself is searched before its bases, so a subclass property hides a base property
    // of the same name.
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& p : c->properties)
            if (EqualsNoCase(p.name, propertyName))
                return &p;
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::AllProperties() const
{
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base)
        chain.push_back(c);
    std::vector<const PropertyInfo*> all;
    // Walking the chain from its far end puts the root class's properties first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& p : (*it)->properties)
            all.push_back(&p);
    return all;
}

bool ClassInfo::InheritsFrom(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other)
            return true;
    return false;
}

std::string PropertyValueText(const PropertyInfo& info, const PropertyValue& value)
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // An enumeration index outside enumNames is printed as its number.
        if (info.kind == PropertyKind::Enumeration && *i >= 0
            && static_cast<std::size_t>(*i) < info.enumNames.size())
            return info.enumNames[static_cast<std::size_t>(*i)];
        return std::to_string(*i);
    }
    if (const double* d = std::get_if<double>(&value)) {
        char text[64];
        // Example: %.10g keeps ten significant digits, so 0.1 prints as 0.1 and 1e20 as 1e+20.
        std::snprintf(text, sizeof text, "%.10g", *d);
        return text;
    }
    return std::get<std::string>(value);
}

PropertyValue ParsePropertyValue(const PropertyInfo& info, std::string_view text)
{
    switch (info.kind) {
    case PropertyKind::Boolean:
        if (EqualsNoCase(text, "true") || text == "1")
            return true;
        if (EqualsNoCase(text, "false") || text == "0")
            return false;
        throw std::invalid_argument("not a boolean: " + std::string(text));
    case PropertyKind::Enumeration:
        for (std::size_t i = 0; i < info.enumNames.size(); ++i)
            if (EqualsNoCase(info.enumNames[i], text))
                return static_cast<std::int64_t>(i);
        // A text naming no enumeration value is read as an integer, so both a name and its index
        // parse.
        [[fallthrough]];
    case PropertyKind::Integer: {
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be used and must fit in int64, so "12x", "" and " 5" are refused.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            throw std::invalid_argument("not an integer: " + std::string(text));
        return v;
    }
    case PropertyKind::Double: {
        std::string s(text);
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod needs a terminated copy; trailing text, empty text and results that are not
        // finite are refused.
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
            throw std::invalid_argument("not a number: " + s);
        return v;
    }
    default:
        return std::string(text);
    }
}

// The map stores the pointer, so info must outlive its entry; registering a name again replaces
// that entry.
void ClassRegistry::Register(const ClassInfo& info) { Classes()[info.name] = &info; }

const ClassInfo* ClassRegistry::Find(std::string_view className)
{
    auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All()
{
    std::vector<const ClassInfo*> all;
    for (const auto& [name, info] : Classes())
        all.push_back(info);
    return all;
}

} // namespace nd
