// A MIDI system of the tests' own: port lists the test edits, inputs the test feeds as the back
// end's thread would, and outputs that keep what was sent. Install it with FakeMidiScope.
// Thread: the world is guarded by a lock (the reception thread lists ports while the test edits
// them); Feed runs the sink on the calling thread, standing in for the back end's thread.
#pragma once

#include "platform/rtmidi/MidiPortSystem.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace nd::test {

struct FakeMidiWorld {
    std::mutex mutex;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    MidiStatus listStatus = MidiStatus::Ok;
    MidiStatus openStatus = MidiStatus::Ok;
    MidiInputSink* sink = nullptr;
    std::string openInput;
    std::string openOutput = "(closed)";
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<MidiStatus> sendAnswers; // answers of the next sends, in order; then Ok

    void Feed(std::initializer_list<std::uint8_t> bytes) { Feed(std::vector<std::uint8_t>(bytes)); }
    void Feed(const std::vector<std::uint8_t>& bytes)
    {
        MidiInputSink* s = nullptr;
        {
            std::lock_guard lock(mutex);
            s = sink;
        }
        if (s)
            s->MidiReceived(bytes.data(), bytes.size());
    }
    void SetInputs(std::vector<std::string> names)
    {
        std::lock_guard lock(mutex);
        inputs = std::move(names);
    }
};

class FakeMidiPortSystem final : public MidiPortSystem {
public:
    FakeMidiPortSystem(FakeMidiWorld& world, MidiApi api)
        : world_(world)
        , api_(api)
    {
    }
    MidiApi Api() const override { return api_; }
    MidiStatus ListPorts(
        MidiDirection direction, std::vector<std::string>& names, std::string* why) override
    {
        std::lock_guard lock(world_.mutex);
        names = direction == MidiDirection::Input ? world_.inputs : world_.outputs;
        if (world_.listStatus != MidiStatus::Ok && why)
            *why = "the fake system is down";
        return world_.listStatus;
    }
    std::unique_ptr<MidiInputConnection> OpenInput(
        const std::string& portName, MidiInputSink& sink, MidiStatus& status, std::string&) override
    {
        std::lock_guard lock(world_.mutex);
        status = world_.openStatus;
        if (status != MidiStatus::Ok)
            return nullptr;
        world_.sink = &sink;
        world_.openInput = portName;
        return std::make_unique<Input>(world_);
    }
    std::unique_ptr<MidiOutputConnection> OpenOutput(
        const std::string& portName, MidiStatus& status, std::string&) override
    {
        std::lock_guard lock(world_.mutex);
        status = world_.openStatus;
        if (status != MidiStatus::Ok)
            return nullptr;
        world_.openOutput = portName;
        return std::make_unique<Output>(world_);
    }

private:
    struct Input final : MidiInputConnection {
        explicit Input(FakeMidiWorld& w)
            : world(w)
        {
        }
        ~Input() override
        {
            std::lock_guard lock(world.mutex);
            world.sink = nullptr;
        }
        FakeMidiWorld& world;
    };
    struct Output final : MidiOutputConnection {
        explicit Output(FakeMidiWorld& w)
            : world(w)
        {
        }
        MidiStatus Send(const std::uint8_t* bytes, std::size_t size) noexcept override
        {
            std::lock_guard lock(world.mutex);
            if (!world.sendAnswers.empty()) {
                const MidiStatus answer = world.sendAnswers.front();
                world.sendAnswers.erase(world.sendAnswers.begin());
                if (answer != MidiStatus::Ok)
                    return answer;
            }
            world.sent.emplace_back(bytes, bytes + size);
            return MidiStatus::Ok;
        }
        FakeMidiWorld& world;
    };

    FakeMidiWorld& world_;
    const MidiApi api_;
};

// Makes every MIDI system of the scope a fake one on world.
class FakeMidiScope {
public:
    explicit FakeMidiScope(FakeMidiWorld& world)
    {
        SetMidiPortSystemFactory([&world](MidiApi api) -> std::unique_ptr<MidiPortSystem> {
            return std::make_unique<FakeMidiPortSystem>(world, api);
        });
    }
    ~FakeMidiScope() { SetMidiPortSystemFactory(nullptr); }
    FakeMidiScope(const FakeMidiScope&) = delete;
    FakeMidiScope& operator=(const FakeMidiScope&) = delete;
};

} // namespace nd::test
