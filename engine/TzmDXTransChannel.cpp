/*
 * Implements a single-input channel that joins a multichannel node. Its enabled flag, channel
 * number and multichannel reference are frozen while either node runs. Enabling, disabling or
 * renumbering tells the multichannel to update its channel list. While loading, the reference is
 * kept by name and resolved in Loaded; a free-notification clears it when the multichannel is
 * removed. GetOutput pulls its one input once per toggle parity and returns the channel's own
 * buffer.
 */
#include "engine/TzmDXTransChannel.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/TzmDXTransMultiChannel.h"

namespace nd {

const ClassInfo& TzmDXTransChannel::StaticClassInfo()
{
    static const ClassInfo info = ClassInfoBuilder<TzmDXTransChannel>(
        "TzmDXTransChannel", &TzmDXTransInput::StaticClassInfo())
                                      .Boolean("zmDXEnabled", &TzmDXTransChannel::zmDXEnabled,
                                          &TzmDXTransChannel::SetzmDXEnabled)
                                      .Integer("zmDXChannel", &TzmDXTransChannel::zmDXChannel,
                                          &TzmDXTransChannel::SetzmDXChannel)
                                      .Property("zmDXTransMultiChannel", PropertyKind::ComponentRef,
                                          &TzmDXTransChannel::zmDXTransMultiChannelName,
                                          &TzmDXTransChannel::SetzmDXTransMultiChannelName)
                                      .Build();
    return info;
}

TzmDXTransChannel::TzmDXTransChannel(Component* owner)
    : TzmDXTransInput(owner)
{
    // A channel takes exactly one input.
    SetMaxInputs(1);
}

TzmDXTransChannel::~TzmDXTransChannel()
{
    // Leaves the multichannel's list so it keeps no pointer to this channel.
    if (multi_)
        multi_->RemoveChannel(this);
}

// Frozen if either this channel or its multichannel runs.
bool TzmDXTransChannel::Frozen() const { return Running() || (multi_ && multi_->Running()); }

void TzmDXTransChannel::SetzmDXEnabled(bool enabled)
{
    // Frozen, or no change reported by ChangeValue: the multichannel is left alone.
    if (Frozen() || !ChangeValue(enabled_, enabled))
        return;
    if (multi_) {
        if (enabled_)
            multi_->AddChannel(this);
        else
            multi_->RemoveChannel(this);
    }
}

void TzmDXTransChannel::SetzmDXChannel(TDXChannel channel)
{
    if (Frozen() || !ChangeValue(channel_, ClampChannel(channel)))
        return;
    // Only enabled channels are in the list, so renumbering a disabled one does not touch it.
    if (multi_ && enabled_)
        multi_->ChannelListChanged();
}

void TzmDXTransChannel::SetzmDXTransMultiChannel(TzmDXTransMultiChannel* multi)
{
    if (Frozen())
        return;
    // A multichannel that refuses channels counts as none, so choosing it detaches from the
    // current one.
    TzmDXTransMultiChannel* taken = (multi && multi->AcceptsChannels()) ? multi : nullptr;
    if (taken != multi_) {
        BeforeChange();
        if (multi_)
            multi_->RemoveChannel(this);
        multi_ = taken;
        multiComponent_ = taken;
        if (taken) {
            FreeNotification(taken);
            if (enabled_)
                taken->AddChannel(this);
            // Size goes through SetzmDXSampleCountDSP, so it only grows; rate is copied as it is.
            SetzmDXSampleCountDSP(taken->zmDXSampleCountDSP());
            SetzmDXSampleRate(taken->zmDXSampleRate());
        }
        AfterChange();
    }
    // Designers are notified even when the reference stayed the same.
    NotifyDesigners();
}

std::string TzmDXTransChannel::zmDXTransMultiChannelName() const
{
    // While unresolved, the pending name is shown, so saving writes it back.
    return multi_ ? multi_->Name() : pendingMultiName_;
}

void TzmDXTransChannel::SetzmDXTransMultiChannelName(const std::string& name)
{
    // During loading the named component may not exist yet, so only the name is kept until Loaded.
    if (IsLoading()) {
        pendingMultiName_ = name;
        return;
    }
    pendingMultiName_.clear();
    Component* c = Owner() ? Owner()->FindComponent(name) : nullptr;
    // An unknown name or a component of another class gives null, which detaches.
    SetzmDXTransMultiChannel(As<TzmDXTransMultiChannel>(c));
}

void TzmDXTransChannel::MultiChannelGone(const TzmDXTransMultiChannel* multi)
{
    if (multi_ == multi) {
        multi_ = nullptr;
        multiComponent_ = nullptr;
    }
}

const std::int32_t* TzmDXTransChannel::GetOutput(int count, bool toggle)
{
    // Same parity: the block from this cycle is returned again.
    if (toggle == LastToggle())
        return Buffer();
    if (zmDXEnabled()) {
        SetLastToggle(toggle);
        if (InputCount() > 0 && Input(0))
            Input(0)->GetOutput(count, toggle);
        SetzmDXOutputReady(true);
        // Reset so a later disable clears the buffer again.
        SetSilent(false);
    } else {
        // A disabled channel does not record the toggle, so every pull lands here; SilenceOnce
        // clears only the first time.
        SilenceOnce(count);
    }
    return Buffer();
}

void TzmDXTransChannel::Loaded()
{
    TzmDXTransInput::Loaded();
    if (!pendingMultiName_.empty())
        SetzmDXTransMultiChannelName(std::string(pendingMultiName_));
}

void TzmDXTransChannel::Notification(Component* component, Operation operation)
{
    TzmDXTransInput::Notification(component, operation);
    // Compares with the pointer stored when free-notification was set up.
    if (operation == Operation::Remove && component == multiComponent_) {
        multi_ = nullptr;
        multiComponent_ = nullptr;
    }
}

} // namespace nd
