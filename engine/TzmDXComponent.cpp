/*
 * Base of the engine's non-visual components: the constructor routes the message link's receive
 * and change callbacks to virtual methods. Saving, loading and size counting each add the banner
 * and then the link data after TzmWStream's fields, in the same order.
 */
#include "engine/TzmDXComponent.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/DesignerRegistry.h"
#include "engine/StreamPrimitives.h"

namespace nd {

const ClassInfo& TzmDXComponent::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXComponent>("TzmDXComponent", &TzmWStream::StaticClassInfo())
              .String("zmDXAbout", &TzmDXComponent::zmDXAbout, &TzmDXComponent::SetzmDXAbout)
              .Build();
    return info;
}

TzmDXComponent::TzmDXComponent(Component* owner)
    : TzmWStream(owner)
    , link_(*this)
{
    link_.OnMessageReceive
        = [this](Component* sender, TDXMsg& msg) { MessageReceive(sender, msg); };
    link_.OnChangeBevore = [this] { BeforeChange(); };
    link_.OnChangeAfter = [this] { AfterChange(); };
}

TzmDXComponent::~TzmDXComponent()
{
    // The callbacks capture this; clearing them leaves the link, which is destroyed after this
    // body, holding nothing that reaches the object.
    link_.OnMessageReceive = nullptr;
    link_.OnChangeBevore = nullptr;
    link_.OnChangeAfter = nullptr;
}

void TzmDXComponent::MessageReceive(Component*, TDXMsg&) { }

void TzmDXComponent::SaveToStream(Stream& s)
{
    TzmWStream::SaveToStream(s);
    WriteString(s, zmDXAbout());
    link_.SaveLink(s);
}

void TzmDXComponent::LoadFromStream(Stream& s, int version)
{
    TzmWStream::LoadFromStream(s, version);
    // Read and dropped to keep the stream position in step; the banner stays the built-in one.
    ReadString(s);
    link_.LoadLink(s);
}

void TzmDXComponent::AddStreamSize(int& size)
{
    TzmWStream::AddStreamSize(size);
    StringSize(zmDXAbout(), size);
    link_.AddLinkSize(size);
}

void TzmDXComponent::Notification(Component* component, Operation operation)
{
    TzmWStream::Notification(component, operation);
    // Lets the link forget a messager that is being removed.
    if (operation == Operation::Remove)
        link_.MessagerDestroyed(component);
}

void TzmDXComponent::NotifyDesigners()
{
    if (!IsDestroying())
        ResetDesignersOf(Owner());
}

} // namespace nd
