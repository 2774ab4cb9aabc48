/*
 * Resolves command-line "NODE.PROPERTY=VALUE" text against a component tree and applies it.
 * FindPropertyTarget walks the dotted path from the form through named children; for the first
 * part only, it can fall back to a case-insensitive search of all descendants. The rest of the
 * path is the property name, tried with the "zmDX" prefix too. Failures throw
 * std::invalid_argument listing close names, found by edit distance or substring.
 * ApplyPropertyAssignment parses the value, sets it, reads it back and reports whether the held
 * value differs from the one asked for.
 */
#include "app/PropertyAssignment.h"

#include "engine/Component.h"
#include "support/TextCase.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace nd {
namespace {

    // Names may be given with or without this prefix; matching and suggestions ignore it.
    constexpr std::string_view kPrefix = "zmDX";
    // Suggestions are cut at this many, after ranking.
    constexpr std::size_t kMaxListed = 12;

    std::string Lower(std::string_view text)
    {
        std::string s(text);
        std::transform(s.begin(), s.end(), s.begin(), AsciiLower);
        return s;
    }

    bool StartsWithNoCase(std::string_view text, std::string_view prefix)
    {
        return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
    }

    std::string_view WithoutPrefix(std::string_view name)
    {
        return StartsWithNoCase(name, kPrefix) ? name.substr(kPrefix.size()) : name;
    }

    // Edits (insert, delete, replace) between two names, without regard to case.
    std::size_t EditDistance(std::string_view a, std::string_view b)
    {
        // Single-row Levenshtein: after row i, row[j] is the distance between the first i
        // characters of a and the first j of b. diagonal keeps the previous row's row[j-1] before
        // it is overwritten. Example: "gain" against "GANE" gives 2, since case is ignored and
        // "i"/"n" and "n"/"e" are each one substitution.
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t above = row[j];
                const bool same = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]);
                row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1) });
                diagonal = above;
            }
        }
        return row[b.size()];
    }

    // How far name is from what was asked: a few edits, or containing it, counts as close.
    // Returns npos for names not close at all.
    std::size_t Closeness(std::string_view wanted, std::string_view name)
    {
        const std::size_t d = std::min(
            EditDistance(wanted, name), EditDistance(WithoutPrefix(wanted), WithoutPrefix(name)));
        // The threshold grows with length: at least 2 edits, or a third of the asked name, so a
        // 12-character name still matches at 4 edits.
        if (d <= std::max<std::size_t>(2, wanted.size() / 3))
            return d;
        // A name containing the asked text (prefix and case ignored) ranks by its own length, so
        // shorter such names come first. One- or two-character requests skip this test.
        if (wanted.size() >= 3
            && Lower(name).find(Lower(WithoutPrefix(wanted))) != std::string::npos)
            return name.size();
        return std::string_view::npos;
    }

    std::vector<std::string> CloseNames(std::string_view wanted, std::vector<std::string> names)
    {
        std::vector<std::pair<std::size_t, std::string>> ranked;
        for (auto& name : names)
            if (const std::size_t c = Closeness(wanted, name); c != std::string_view::npos)
                ranked.emplace_back(c, std::move(name));
        // stable_sort keeps the incoming order among equal closeness, so ties stay in tree or
        // property order.
        std::stable_sort(ranked.begin(), ranked.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<std::string> close;
        // Duplicates are dropped, since several nodes may share a name.
        for (auto& [c, name] : ranked)
            if (close.size() < kMaxListed
                && std::find(close.begin(), close.end(), name) == close.end())
                close.push_back(std::move(name));
        return close;
    }

    std::string JoinNames(const std::vector<std::string>& names)
    {
        std::string text;
        for (const auto& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    }

    // Every component below root, nearest first.
    std::vector<Component*> Descendants(const Component& root)
    {
        std::vector<Component*> all;
        // Breadth-first: direct children, then theirs. The first-part fallback in
        // FindPropertyTarget therefore takes the shallowest match.
        std::deque<Component*> pending(root.Components().begin(), root.Components().end());
        while (!pending.empty()) {
            Component* c = pending.front();
            pending.pop_front();
            all.push_back(c);
            pending.insert(pending.end(), c->Components().begin(), c->Components().end());
        }
        return all;
    }

    std::vector<std::string> Split(std::string_view path)
    {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            const std::size_t dot = path.find('.', start);
            // On the last part dot is npos, so the length npos - start runs past the end and
            // substr takes the rest. Empty parts are kept: "a..b" gives "a", "", "b".
            parts.emplace_back(path.substr(start, dot - start));
            if (dot == std::string_view::npos)
                return parts;
            start = dot + 1;
        }
    }

    [[noreturn]] void UnknownNode(const Component& form, const std::string& name)
    {
        std::vector<std::string> names;
        for (const Component* c : Descendants(form))
            if (!c->Name().empty())
                names.push_back(c->Name());
        const std::vector<std::string> close = CloseNames(name, std::move(names));
        throw std::invalid_argument("no node named \"" + name + "\""
            + (close.empty() ? std::string(" (no node has a similar name)")
                             : "; similar names: " + JoinNames(close)));
    }

    // The names to offer when a property is unknown. For "Set.Member": the set's members close
    // to Member, else all of them. Otherwise the properties close to the name, else every
    // property, a sub-object's shown once as "Set.*".
    std::string PropertiesNearby(const ClassInfo& info, const std::string& wanted)
    {
        std::vector<std::string> names;
        for (const PropertyInfo* p : info.AllProperties())
            names.push_back(p->name);
        // For "Set.Member", the set is everything up to and including the last dot; members match
        // it with or without the zmDX prefix.
        const std::size_t dot = wanted.rfind('.');
        if (dot != std::string::npos) {
            const std::string set = wanted.substr(0, dot + 1);
            std::vector<std::string> members;
            for (const auto& name : names)
                if (StartsWithNoCase(name, set)
                    || StartsWithNoCase(name, std::string(kPrefix) + set))
                    members.push_back(name);
            if (!members.empty()) {
                std::vector<std::string> close;
                for (const auto& member : members)
                    if (Closeness(wanted.substr(dot + 1), member.substr(member.rfind('.') + 1))
                        != std::string_view::npos)
                        close.push_back(member);
                return close.empty() ? "its properties there: " + JoinNames(members)
                                     : "similar properties: " + JoinNames(close);
            }
        }
        if (std::vector<std::string> close = CloseNames(wanted, names); !close.empty())
            return "similar properties: " + JoinNames(close);
        std::vector<std::string> overview;
        for (const auto& name : names) {
            const std::size_t d = name.find('.');
            // A sub-object's properties collapse to one "Set.*" entry so the overview stays short.
            std::string shown = d == std::string::npos ? name : name.substr(0, d) + ".*";
            if (std::find(overview.begin(), overview.end(), shown) == overview.end())
                overview.push_back(std::move(shown));
        }
        return "its properties: " + JoinNames(overview);
    }

    std::string EnumerationList(const PropertyInfo& info)
    {
        return " (one of: " + JoinNames(info.enumNames) + ")";
    }

} // namespace

PropertyTarget FindPropertyTarget(Component& form, std::string_view path)
{
    const std::vector<std::string> parts = Split(path);
    // A node and a property are both needed and neither end may be empty: "Gain" and "Osc." are
    // rejected.
    if (parts.size() < 2 || parts.front().empty() || parts.back().empty())
        throw std::invalid_argument("\"" + std::string(path) + "\" is not NODE.PROPERTY");

    Component* node = &form;
    std::string nodePath;
    std::size_t used = 0;
    // Consumes parts while they name children, always leaving at least the last part. Unconsumed
    // parts are rejoined as a possibly dotted property name, such as "Font.Size".
    while (used + 1 < parts.size()) {
        Component* child = node->FindComponent(parts[used]);
        // Only the first part falls back to any descendant, compared without case; deeper parts
        // must be direct children found by FindComponent.
        if (!child && used == 0) {
            for (Component* c : Descendants(form))
                if (!child && EqualsNoCase(c->Name(), parts[0]))
                    child = c;
        }
        if (!child)
            break;
        node = child;
        nodePath += (nodePath.empty() ? "" : ".") + node->Name();
        ++used;
    }
    if (used == 0)
        UnknownNode(form, parts[0]);

    std::string propertyName;
    for (std::size_t i = used; i < parts.size(); ++i)
        propertyName += (propertyName.empty() ? "" : ".") + parts[i];
    const ClassInfo& info = node->GetClassInfo();
    const PropertyInfo* property = info.FindProperty(propertyName);
    // Tried as typed first, then with the prefix prepended unless already there, so a name typed
    // without the prefix still finds a prefixed property.
    if (!property && !StartsWithNoCase(propertyName, kPrefix))
        property = info.FindProperty(std::string(kPrefix) + propertyName);
    if (!property)
        throw std::invalid_argument("node \"" + nodePath + "\" (" + info.name
            + ") has no property \"" + propertyName + "\"; "
            + PropertiesNearby(info, propertyName));
    // The path returned uses the nodes' own names and the property's registered name, not the
    // spelling typed.
    return { node, property, nodePath + "." + property->name };
}

AppliedAssignment ApplyPropertyAssignment(Component& form, std::string_view assignment)
{
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        throw std::invalid_argument(
            "\"" + std::string(assignment) + "\" is not NODE.PROPERTY=VALUE");
    // Only the first '=' splits, so the value may itself contain '='. Both sides are trimmed of
    // blanks.
    const PropertyTarget target = FindPropertyTarget(form, TrimBlanks(assignment.substr(0, eq)));
    const PropertyInfo& p = *target.property;
    if (!p.set)
        throw std::invalid_argument(target.path + " is read-only");
    // Component references and string lists have no command-line form; they are refused before any
    // parsing.
    if (p.kind == PropertyKind::ComponentRef || p.kind == PropertyKind::Strings)
        throw std::invalid_argument(target.path + " cannot be set from the command line");

    const std::string_view text = TrimBlanks(assignment.substr(eq + 1));
    PropertyValue value;
    try {
        value = ParsePropertyValue(p, text);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(target.path + ": " + e.what()
            + (p.kind == PropertyKind::Enumeration ? EnumerationList(p) : std::string()));
    }
    if (p.kind == PropertyKind::Enumeration) {
        // The parsed index must name one of enumNames: for three names, -1 or 3 is rejected with
        // the list.
        const std::int64_t i = std::get<std::int64_t>(value);
        if (i < 0 || static_cast<std::size_t>(i) >= p.enumNames.size())
            throw std::invalid_argument(
                target.path + ": no value " + std::string(text) + EnumerationList(p));
    }
    p.set(*target.node, value);
    // The value is read back after setting, so the result shows what the component actually holds,
    // which may differ from what was asked.
    const PropertyValue held = p.get(*target.node);
    bool changed = held != value;
    // Doubles count as differing only beyond a relative tolerance of 1e-6, absolute below
    // magnitude 1. Asking 0.1 and holding 0.1000000001 is not a change; asking 1000 and holding
    // 1000.01 is.
    if (const double* want = std::get_if<double>(&value); want && changed)
        changed
            = std::fabs(std::get<double>(held) - *want) > 1e-6 * std::max(1.0, std::fabs(*want));
    return { target.path, PropertyValueText(p, value), PropertyValueText(p, held), changed };
}

} // namespace nd
