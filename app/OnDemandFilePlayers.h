// OnDemandFilePlayers: the form's file players reading ahead on the calling thread instead of their
// disk threads, for the offline device: filled between the device's chunks, nothing waits for a
// disk and no chunk finds a frame missing.
// Thread: GUI, while no cycle of the device runs.
#pragma once

#include <cstdint>
#include <vector>

namespace nd {

class TfDSP;
class TzmDXTransFileIn;

class OnDemandFilePlayers {
public:
    // Switches every file player of the form to reading ahead on demand.
    explicit OnDemandFilePlayers(const TfDSP& form);
    // Fills every player's read-ahead as far as it reaches; call before each chunk.
    void Fill();
    // The longest chunk the players' read-ahead covers at this rate and block size.
    static std::int64_t ChunkFramesAt(int rate, int blockFrames);

private:
    std::vector<TzmDXTransFileIn*> players_;
};

} // namespace nd
