// TzmDXTrackBarIntCustom: a message-bound slider with a change mark: the band shows how far the
// position moved since the mark was last cleared; the position and the reset arrive as messages
// and are applied at the next GUI tick. TzmDXTrackBarInt is the integer slider built on it.
// Thread: GUI; MessageReceive from any thread (see TzmDXTrackBarMessager.h).
#pragma once

#include "engine/ShortString.h"
#include "visual/PendingMessage.h"
#include "visual/TzmDXTrackBarMessager.h"

#include <string>

namespace nd {

// Tells every slider to clear its change mark.
inline constexpr const char* kGlobalTrackbarReset = "M_GlobalTrackbarReset";

class TzmDXTrackBarIntCustom : public TzmDXTrackBarMessager {
public:
    explicit TzmDXTrackBarIntCustom(Component* owner = nullptr, QWidget* parent = nullptr);

    bool zmDXHasChanged() const { return hasChanged_; }
    // true has no effect; false clears the mark: at the next tick when the slider is on a hub
    // (as if the reset message had arrived), else at once.
    void SetzmDXHasChanged(bool changed);
    bool zmDXSelShow() const { return selShow_; }
    void SetzmDXSelShow(bool show);
    // Hides the band until the next reset (a frame rebinding its sliders sets it).
    bool zmDXSelShowNext() const { return selShowNext_; }
    void SetzmDXSelShowNext(bool hide);
    std::string zmDXMessageReset() const { return messageReset_.Str(); }
    void SetzmDXMessageReset(const std::string& name);
    std::string zmDXMessagePosition() const { return messagePosition_.Str(); }
    void SetzmDXMessagePosition(const std::string& name);
    // Where the slider stood when its mark was last cleared.
    std::int32_t Origin() const { return origin_; }

    void ResetSelection() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Loaded() override;

protected:
    void StorePosition(std::int32_t position) override;
    virtual void BeforePositionChange();
    virtual void PositionChanged();
    bool SelectionBandShown() const override;
    // Clears the change mark now.
    void ResetMark();

private:
    bool hasChanged_ = false;
    bool selShow_ = true;
    bool selShowNext_ = false;
    TDXMsgString messageReset_ = "M_Reset";
    TDXMsgString messagePosition_ = kNoMessage;
    std::int32_t origin_ = 0;
    PendingMessage pendingPosition_;
    PendingMessage pendingReset_;
};

// The integer slider: range, position, selection, wheel and the position message.
class TzmDXTrackBarInt : public TzmDXTrackBarIntCustom {
public:
    using TzmDXTrackBarIntCustom::TzmDXTrackBarIntCustom;
};

} // namespace nd
