// TzmDXTransInput: a node with a list of named inputs. Pulling it pulls its inputs according to
// its input mode; the names are resolved among the owner's components.
// Thread: GetOutput and what it calls run on the audio thread (lock-free, no allocation); the
// input list, resolving and the setters on the GUI thread, only while stopped.
#pragma once

#include "engine/TzmDXTrans.h"

#include <atomic>
#include <string>
#include <vector>

namespace nd {

// The input modes of GetOutput.
enum TDXInputMode : int {
    imProcess = 0, // pull every input, Process the delivered blocks
    imDrain = 1, // pull every input, deliver nothing
    imSilence = 2, // deliver a silent buffer
    imGenerate = 3, // Process without inputs
    imBypass = 4, // pull only input zmDXThruChannel and deliver its block
    imProcessAndPass = 5, // as imProcess, deliver delivered block zmDXThruChannel
    imSniff = 6, // pull nothing, deliver the first input's buffer as it is
};

class TzmDXTransInput : public TzmDXTrans {
    ND_COMPONENT_CLASS
public:
    struct InputEntry {
        std::string name;
        TzmDXTrans* node = nullptr; // nil until resolved
        Component* component = nullptr; // the same object, for free-notification comparisons
    };

    explicit TzmDXTransInput(Component* owner);
    ~TzmDXTransInput() override;

    // Published: the names of the inputs, in order. Setting is ignored while running; while the
    // form loads the names are only kept, Loaded resolves them.
    std::vector<std::string> zmDXInputList() const;
    void SetzmDXInputList(const std::vector<std::string>& names);
    // The same as text, one name per line.
    std::string zmDXInputListText() const;
    void SetzmDXInputListText(const std::string& text);
    const std::vector<InputEntry>& Inputs() const { return inputs_; }
    int InputCount() const { return static_cast<int>(inputs_.size()); }
    TzmDXTrans* Input(int index) const { return inputs_[static_cast<std::size_t>(index)].node; }

    // Published by the node classes: the input passed through in modes 4 and 5.
    TDXChannel zmDXThruChannel() const { return thruChannel_.load(std::memory_order_relaxed); }
    void SetzmDXThruChannel(TDXChannel channel);

    int MaxInputs() const { return maxInputs_; }

    // Looks every name up among the owner's components; drops names that are missing, name this
    // node or a sink, or lie beyond MaxInputs; then pushes all settings upstream.
    void ResolveInputs();
    virtual void InputsChanged() { }
    virtual int InputMode() const { return imProcess; }

    const std::int32_t* GetOutput(int count, bool toggle) override;
    void BufferResized() override;
    void PropagateSetting(int kind) override;
    // index modulo the allocated size, never negative.
    int WrapIndex(std::int64_t index) const;

    void Loaded() override;
    void Notification(Component* component, Operation operation) override;

protected:
    void SetMaxInputs(int maxInputs) { maxInputs_ = maxInputs; }
    // What GetOutput delivers in this cycle, and the blocks gathered for it.
    const std::int32_t* Current() const { return current_; }
    void SetCurrent(const std::int32_t* current) { current_ = current; }
    TDXBlocks Blocks() const { return { blocks_.data(), blocks_.size() }; }
    // The feedback guard of PropagateSetting: Begin returns false when a propagation of this
    // node is already under way, else marks one.
    bool BeginPropagating();
    void EndPropagating() { propagating_ = false; }
    // Pushes kind to every resolved input, in list order.
    void PushToInputs(int kind);

private:
    void GatherBlocks(int count, bool toggle);

    std::vector<InputEntry> inputs_;
    std::vector<const std::int32_t*> blocks_; // reserved for every input, never grows when pulled
    const std::int32_t* current_ = nullptr;
    std::atomic<TDXChannel> thruChannel_ { 0 };
    int maxInputs_ = 1024;
    bool propagating_ = false;
};

} // namespace nd
