// Builds a ClassInfo from a class's getter and setter member functions.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfo.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace nd {

namespace detail {

    // Yields a setter's bare argument type so the stored setter can convert a PropertyValue into
    // it. The primary template has no definition, so any other setter shape fails to compile.
    template <class Setter> struct SetterArgument;
    template <class C, class A> struct SetterArgument<void (C::*)(A)> {
        using type = std::remove_cvref_t<A>;
    };
    // A plain function taking the component, for properties of a component's sub-objects.
    template <class C, class A> struct SetterArgument<void (*)(C&, A)> {
        using type = std::remove_cvref_t<A>;
    };

    // Widens bools, enums, integers and floating types to the variant's bool, int64 and double;
    // any other type must convert to std::string.
    template <class V> PropertyValue ToPropertyValue(const V& v)
    {
        if constexpr (std::is_same_v<V, bool>)
            return v;
        else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
            return static_cast<std::int64_t>(v);
        else if constexpr (std::is_floating_point_v<V>)
            return static_cast<double>(v);
        else
            return std::string(v);
    }

    template <class A> A FromPropertyValue(const PropertyValue& v)
    {
        if constexpr (std::is_same_v<A, bool>) {
            // A bool setter also accepts an integer, where any nonzero value means true.
            if (const auto* i = std::get_if<std::int64_t>(&v))
                return *i != 0;
            return std::get<bool>(v);
        } else if constexpr (std::is_enum_v<A>) {
            return static_cast<A>(std::get<std::int64_t>(v));
        } else if constexpr (std::is_integral_v<A>) {
            // An integer setter also accepts a bool, read as 0 or 1.
            std::int64_t i
                = std::holds_alternative<bool>(v) ? std::get<bool>(v) : std::get<std::int64_t>(v);
            // Clamps into A's range, capping the upper bound at int64's maximum so a 64-bit
            // unsigned A still fits. Example: for std::uint8_t, 300 becomes 255 and -5 becomes 0.
            i = std::clamp<std::int64_t>(i, std::numeric_limits<A>::min(),
                static_cast<std::int64_t>(std::min<std::uint64_t>(
                    std::numeric_limits<A>::max(), std::numeric_limits<std::int64_t>::max())));
            return static_cast<A>(i);
        } else if constexpr (std::is_floating_point_v<A>) {
            // A floating setter also takes an integer, so a value of 3 arrives as 3.0.
            if (const auto* i = std::get_if<std::int64_t>(&v))
                return static_cast<A>(*i);
            return static_cast<A>(std::get<double>(v));
        } else {
            // Any other argument type is built from the string alternative.
            return A(std::get<std::string>(v));
        }
    }

} // namespace detail

template <class T> class ClassInfoBuilder {
public:
    ClassInfoBuilder(std::string name, const ClassInfo* base)
    {
        info_.name = std::move(name);
        info_.base = base;
        // A factory is made only for classes that are not abstract and are constructible from an
        // owner; the rest leave create empty.
        if constexpr (std::is_constructible_v<T, Component*> && !std::is_abstract_v<T>)
            info_.create = [](Component* owner) -> Component* { return new T(owner); };
    }

    // Getter is a const member function (or a callable taking const T&); Setter a member function
    // taking one value, a function pointer taking (T&, value), or nullptr.
    template <class Getter, class Setter>
    ClassInfoBuilder& Property(std::string name, PropertyKind kind, Getter get, Setter set,
        std::vector<std::string> enumNames = {})
    {
        PropertyInfo p;
        p.name = std::move(name);
        p.kind = kind;
        p.enumNames = std::move(enumNames);
        // The getter runs on the component cast down to T, so it may only be called with
        // components of class T or one derived from it.
        p.get = [get](const Component& c) {
            return detail::ToPropertyValue(std::invoke(get, static_cast<const T&>(c)));
        };
        // Passing nullptr as the setter leaves set empty, which marks the property read-only.
        if constexpr (!std::is_same_v<Setter, std::nullptr_t>) {
            p.set = [set](Component& c, const PropertyValue& v) {
                using Arg = typename detail::SetterArgument<Setter>::type;
                // The conversion uses std::get, so a wrong alternative, such as a string for an
                // integer setter, throws std::bad_variant_access.
                std::invoke(set, static_cast<T&>(c), detail::FromPropertyValue<Arg>(v));
            };
        }
        info_.properties.push_back(std::move(p));
        return *this;
    }

    // These shorthands only fix the kind; Enumeration also passes the names that turn indexes into
    // text.
    template <class G, class S> ClassInfoBuilder& Boolean(std::string n, G g, S s)
    {
        return Property(std::move(n), PropertyKind::Boolean, g, s);
    }
    template <class G, class S> ClassInfoBuilder& Integer(std::string n, G g, S s)
    {
        return Property(std::move(n), PropertyKind::Integer, g, s);
    }
    template <class G, class S> ClassInfoBuilder& Double(std::string n, G g, S s)
    {
        return Property(std::move(n), PropertyKind::Double, g, s);
    }
    template <class G, class S> ClassInfoBuilder& String(std::string n, G g, S s)
    {
        return Property(std::move(n), PropertyKind::String, g, s);
    }
    template <class G, class S>
    ClassInfoBuilder& Enumeration(std::string n, G g, S s, std::vector<std::string> names)
    {
        return Property(std::move(n), PropertyKind::Enumeration, g, s, std::move(names));
    }

    // Moves info_ out, so a later call returns what the move left behind.
    ClassInfo Build() { return std::move(info_); }

private:
    ClassInfo info_;
};

} // namespace nd
