// TzmDXTransVol: the volume node. A linear fixed-point gain set in dB, glided toward its target,
// with volume groups whose members move together relative to their own reference levels.
// Thread: GetOutput, InputMode and Process run on the audio thread (lock-free, no allocation);
// setters, messages and the stream operations on the GUI thread.
#pragma once

#include "engine/TzmDXTransInput.h"

#include <atomic>
#include <string>

namespace nd {

class TzmDXTransVol : public TzmDXTransInput {
    ND_COMPONENT_CLASS
public:
    // The level a node starts with in dB, below every range's floor: silence.
    static constexpr double kSilentDb = -192.0;

    explicit TzmDXTransVol(Component* owner);

    // The linear gain; zmDXdb0Level is unity. Negative values are ignored.
    TDXSample32 zmDXVolume() const { return volume_.load(std::memory_order_relaxed); }
    void SetzmDXVolume(TDXSample32 volume);
    // The level of zmDXVolume relative to zmDXdb0Level (a volume of 0 counts as 1).
    TDXdb zmDXVolumedB() const;
    // At or below the floor of zmDXdbRange the volume becomes 0. The value is kept for Loaded.
    void SetzmDXVolumedB(TDXdb dB);
    int zmDXGroup() const { return group_; }
    void SetzmDXGroup(int group);
    // The level remembered at the last group reset, in dB.
    double GroupReference() const { return groupReference_; }
    // The gain actually applied now (audio thread; read elsewhere between blocks).
    double GlidedVolume() const { return glided_.load(std::memory_order_relaxed); }

    std::string zmDXMessageVolumedB() const { return messageVolumedB_.Str(); }
    void SetzmDXMessageVolumedB(const std::string& name);
    std::string zmDXMessageGroupVolumedB() const { return messageGroupVolumedB_.Str(); }
    void SetzmDXMessageGroupVolumedB(const std::string& name);
    std::string zmDXMessageGroup() const { return messageGroup_.Str(); }
    void SetzmDXMessageGroup(const std::string& name);
    std::string zmDXMessageGroupReset() const { return messageGroupReset_.Str(); }
    void SetzmDXMessageGroupReset(const std::string& name);
    std::string zmDXMessageChangeReset() const { return messageChangeReset_.Str(); }
    void SetzmDXMessageChangeReset(const std::string& name);

    int InputMode() const override;
    void Process(const std::int32_t* input, TDXBlocks inputs, int count) override;
    void Db0LevelChanged() override;
    void MorphStop() override;
    void Loaded() override;
    void ChangeReset() override;
    void MessageReceive(Component* sender, TDXMsg& msg) override;

    void SaveToStream(Stream& s) override;
    void LoadFromStream(Stream& s, int version) override;
    void AddStreamSize(int& size) override;

private:
    // Stores a new volume and announces it; a change that does not come from the group (or from
    // a sheet) is told to the group as a change relative to the reference.
    void ChangeVolume(TDXSample32 volume, bool tellGroup);
    void ChangeVolumedB(TDXdb dB, bool tellGroup);

    std::atomic<TDXSample32> volume_ { 0 };
    std::atomic<double> glided_ { 0.0 };
    std::atomic<int> shift_ { 15 }; // fractional bits of the gain, by zmDXdbRange
    int group_ = 0;
    double groupReference_ = kSilentDb;
    double storedDb_ = kSilentDb;
    bool storedDbSet_ = false; // Loaded re-applies the dB level only when one was written
    TDXMsgString messageVolumedB_ = "M_VolumedB";
    TDXMsgString messageGroupVolumedB_ = "M_GroupVolumedB";
    TDXMsgString messageGroup_ = "M_Group";
    TDXMsgString messageGroupReset_ = "M_GroupReset";
    TDXMsgString messageChangeReset_ = "M_Reset";
};

} // namespace nd
