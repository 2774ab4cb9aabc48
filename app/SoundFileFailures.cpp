/*
 * Hooks the error event of each file player the form owns directly, to record and print its
 * failures.
 */
#include "app/SoundFileFailures.h"

#include "app/TfAction.h"
#include "soundfiles/TzmDXTransFileIn.h"

namespace nd {

void SoundFileFailures::Watch(TfAction& form)
{
    for (Component* c : form.Components()) {
        auto* player = As<TzmDXTransFileIn>(c);
        if (!player)
            continue;
        // The player's name is copied in now; any handler set before is replaced.
        player->OnzmDXError = [this, name = player->Name()](std::uint32_t, const std::string&,
                                  const std::string& message, const std::string&) {
            failures_.push_back(name + ": " + message);
            std::fprintf(err_, "nimbulodovo: %s\n", failures_.back().c_str());
        };
    }
}

} // namespace nd
