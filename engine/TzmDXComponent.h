// TzmDXComponent: the base of every non-visual engine component; adds the message link and its
// persisted settings to TzmWStream.
// Thread: GUI; may allocate. MessageReceive runs on the sender's thread (GUI, or MIDI reception).
#pragma once

#include "engine/TDXMsg.h"
#include "engine/TzmDXMessagerLink.h"
#include "engine/TzmWStream.h"

#include <string>

namespace nd {

// The library banner stored in every engine component's data.
inline constexpr const char* kLibraryBanner = "raRIDezez 1.4 Beta <Marble Vane>";

class TzmDXComponent : public TzmWStream, public TzmDXLinkHolder {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXComponent(Component* owner);
    ~TzmDXComponent() override;

    TzmDXMessagerLink& zmDXMessagerLink() override { return link_; }
    const TzmDXMessagerLink& zmDXMessagerLink() const { return link_; }
    std::string zmDXAbout() const { return kLibraryBanner; }
    void SetzmDXAbout(const std::string&) { } // the banner is fixed

    // Called for every message delivered to the link. Overrides call the inherited one first.
    virtual void MessageReceive(Component* sender, TDXMsg& msg);

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;
    void Notification(Component* component, Operation operation) override;

    // Tells every designer on the owner form to redraw at its next tick.
    void NotifyDesigners();

private:
    TzmDXMessagerLink link_;
};

} // namespace nd
