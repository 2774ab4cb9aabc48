/*
 * Resolves a link's messager hub by name among the components of the form that owns the link's
 * owner.
 */
#include "engine/MessagerLinkProperties.h"

namespace nd {

TzmDXMessager* FindMessagerForLink(const TzmDXMessagerLink& link, const std::string& name)
{
    if (name.empty())
        return nullptr;
    // With no form, the lookup yields null, and the function throws as for an unknown name.
    Component* form = link.Owner().Owner();
    auto* messager = As<TzmDXMessager>(form ? form->FindComponent(name) : nullptr);
    if (!messager)
        throw std::invalid_argument("No messager named " + name);
    return messager;
}

} // namespace nd
