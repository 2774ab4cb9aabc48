/*
 * Collects the form's file players and switches them to filling their read-ahead only when Fill is
 * called. It keeps them so that each Fill reaches them all, in component order.
 */
#include "app/OnDemandFilePlayers.h"

#include "app/TfDSP.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "soundfiles/TzmDXTransFileInReader.h"

namespace nd {

OnDemandFilePlayers::OnDemandFilePlayers(const TfDSP& form)
{
    for (Component* c : form.Components())
        if (auto* player = As<TzmDXTransFileIn>(c)) {
            player->SetReadAheadOnDemand(true);
            players_.push_back(player);
        }
}

void OnDemandFilePlayers::Fill()
{
    for (TzmDXTransFileIn* player : players_)
        player->FillReadAhead();
}

std::int64_t OnDemandFilePlayers::ChunkFramesAt(int rate, int blockFrames)
{
    return ReadAheadFramesFor(rate, blockFrames);
}

} // namespace nd
