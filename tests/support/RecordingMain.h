// The real main window, recording every program action it runs as (action, value) pairs.
// Thread: test main thread.
#pragma once

#include "app/window/TfMain.h"

#include <utility>
#include <vector>

namespace nd::test {

class RecordingMain : public TfMain {
public:
    std::vector<std::pair<int, double>> done;

protected:
    void ActionDone(int action, Component* source, double value) override
    {
        TfMain::ActionDone(action, source, value);
        done.emplace_back(action, value);
    }
};

} // namespace nd::test
