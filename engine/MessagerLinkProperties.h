// Publishes a component's message link as the dotted properties "zmDXMessagerLink.ReceiveChannel",
// ".SendChannel", ".Messager" (the hub's name among the owner's components), ".ReceiveOn" and
// ".SendOn", for every class that publishes zmDXMessagerLink.
// Thread: GUI; may allocate.
#pragma once

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXMessager.h"

#include <stdexcept>
#include <string>

namespace nd {

// Resolves a hub by name among the owner's components; an empty name means none. Throws
// std::invalid_argument when no hub carries the name.
TzmDXMessager* FindMessagerForLink(const TzmDXMessagerLink& link, const std::string& name);

template <class T> ClassInfoBuilder<T>& AddMessagerLinkProperties(ClassInfoBuilder<T>& b)
{
    b.String(
         "zmDXMessagerLink.ReceiveChannel",
         [](const T& c) { return c.zmDXMessagerLink().ReceiveChannel().Str(); },
         +[](T& c, std::string v) { c.zmDXMessagerLink().SetReceiveChannel(v); })
        .String(
            "zmDXMessagerLink.SendChannel",
            [](const T& c) { return c.zmDXMessagerLink().SendChannel().Str(); },
            +[](T& c, std::string v) { c.zmDXMessagerLink().SetSendChannel(v); })
        .Property(
            "zmDXMessagerLink.Messager", PropertyKind::ComponentRef,
            [](const T& c) {
                const TzmDXMessager* m = c.zmDXMessagerLink().Messager();
                return m ? m->Name() : std::string();
            },
            +[](T& c, std::string v) {
                TzmDXMessagerLink& link = c.zmDXMessagerLink();
                link.SetMessager(FindMessagerForLink(link, v));
            })
        .Boolean(
            "zmDXMessagerLink.ReceiveOn",
            [](const T& c) { return c.zmDXMessagerLink().ReceiveOn(); },
            +[](T& c, bool v) { c.zmDXMessagerLink().SetReceiveOn(v); })
        .Boolean(
            "zmDXMessagerLink.SendOn", [](const T& c) { return c.zmDXMessagerLink().SendOn(); },
            +[](T& c, bool v) { c.zmDXMessagerLink().SetSendOn(v); });
    return b;
}

} // namespace nd
