/*
 * Implements the input-list node. Names are stored, then resolved into node pointers among the
 * owner's components, and each audio cycle pulls those nodes according to InputMode.
 * SetzmDXInputList and its text form store the names and resolve them at once, except while
 * loading, when Loaded resolves them. ResolveInputs also reserves blocks_, which GatherBlocks then
 * fills during GetOutput without growing it. Notification drops entries whose component goes away,
 * and PropagateSetting pushes a setting upstream behind a reentrancy guard.
 */
#include "engine/TzmDXTransInput.h"

#include "engine/ClassInfoBuilder.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXTransInput::StaticClassInfo()
{
    // The list is published through the text accessors, so the form data holds one name per line.
    static const ClassInfo info
        = ClassInfoBuilder<TzmDXTransInput>("TzmDXTransInput", &TzmDXTrans::StaticClassInfo())
              .Property("zmDXInputList", PropertyKind::Strings, &TzmDXTransInput::zmDXInputListText,
                  &TzmDXTransInput::SetzmDXInputListText)
              .Build();
    return info;
}

TzmDXTransInput::TzmDXTransInput(Component* owner)
    : TzmDXTrans(owner)
{
}

TzmDXTransInput::~TzmDXTransInput() = default;

std::vector<std::string> TzmDXTransInput::zmDXInputList() const
{
    std::vector<std::string> names;
    names.reserve(inputs_.size());
    for (const InputEntry& e : inputs_)
        names.push_back(e.name);
    return names;
}

void TzmDXTransInput::SetzmDXInputList(const std::vector<std::string>& names)
{
    if (Running())
        return; // the graph is frozen while a device drives it
    // An unchanged list announces no change, but it still falls through and is resolved again when
    // not loading.
    if (names != zmDXInputList()) {
        BeforeChange();
        inputs_.clear();
        for (const std::string& name : names)
            inputs_.push_back({ name, nullptr, nullptr });
        // current_ may point at the block of an input that has just been dropped, so it is cleared
        // along with the list.
        current_ = nullptr;
        AfterChange();
    }
    // Siblings read later from the form data do not exist yet; Loaded resolves.
    if (IsLoading())
        return;
    ResolveInputs();
    InputsChanged();
}

std::string TzmDXTransInput::zmDXInputListText() const
{
    std::string text;
    for (const InputEntry& e : inputs_) {
        if (!text.empty())
            text += '\n';
        text += e.name;
    }
    return text;
}

void TzmDXTransInput::SetzmDXInputListText(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // The test is <= so that empty text, or text ending in a newline, still yields a last line.
    // For example, "a\n  b \n" gives the lines "a", "  b " and "", which become the names a and b.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos)
            names.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
        start = end + 1;
    }
    SetzmDXInputList(names);
}

void TzmDXTransInput::SetzmDXThruChannel(TDXChannel channel)
{
    // This goes through the atomic overload of ChangeValue, so the audio thread reads it relaxed
    // and a real change is announced.
    ChangeValue(thruChannel_, ClampChannel(channel));
}

void TzmDXTransInput::ResolveInputs()
{
    Component* owner = Owner();
    std::vector<InputEntry> kept;
    for (const InputEntry& e : inputs_) {
        Component* c = owner ? owner->FindComponent(e.name) : nullptr;
        auto* node = (c && !c->IsDestroying()) ? As<TzmDXTrans>(c) : nullptr;
        // Unknown names, components being destroyed, non-nodes, this node itself and sinks are
        // dropped, along with every entry past maxInputs_. Dropped names leave inputs_ entirely,
        // and duplicates are kept.
        if (!node || node == this || node->IsSink() || static_cast<int>(kept.size()) >= maxInputs_)
            continue;
        // Registers for the Remove notification that Notification below handles when this input
        // goes away.
        FreeNotification(c);
        kept.push_back({ e.name, node, c });
    }
    inputs_ = std::move(kept);
    // Reserved here on the GUI thread with one slot per input, so the push_back in GatherBlocks
    // never allocates.
    blocks_.clear();
    blocks_.reserve(inputs_.size());
    // Only the node's own buffer is sure to outlive the new list; a pointer to an old input's
    // block is not.
    if (current_ != Buffer())
        current_ = nullptr;
    PropagateSetting(4);
    NotifyDesigners();
}

void TzmDXTransInput::GatherBlocks(int count, bool toggle)
{
    blocks_.clear();
    for (const InputEntry& e : inputs_) {
        if (!e.node)
            continue;
        const std::int32_t* block = e.node->GetOutput(count, toggle);
        // Null deliveries are skipped, so an index into blocks_ need not match an index into
        // inputs_.
        if (block && blocks_.size() < blocks_.capacity())
            blocks_.push_back(block);
    }
}

const std::int32_t* TzmDXTransInput::GetOutput(int count, bool toggle)
{
    // Already computed in this cycle, or reached again inside its own pull (a feedback loop):
    // the block as it is.
    if (toggle == LastToggle())
        return current_;
    // The toggle is recorded before any input is pulled, so a loop that reaches this node again
    // stops at the check above.
    SetLastToggle(toggle);
    switch (InputMode()) {
    case imProcess:
        GatherBlocks(count, toggle);
        // With no delivered blocks ProcessBlock is skipped, yet Buffer is still delivered as it
        // stands.
        if (!blocks_.empty())
            ProcessBlock(blocks_.front(), Blocks(), count);
        SetSilent(false);
        current_ = Buffer();
        break;
    case imDrain:
        for (const InputEntry& e : inputs_)
            if (e.node)
                e.node->GetOutput(count, toggle);
        current_ = nullptr;
        break;
    case imSilence:
        SilenceOnce(count);
        current_ = Buffer();
        break;
    case imGenerate:
        ProcessBlock(nullptr, {}, count);
        SetSilent(false);
        current_ = Buffer();
        break;
    case imBypass: {
        // In bypass, thru indexes inputs_; in mode 5 it indexes blocks_. With inputs A, B and C,
        // where B delivers null and thru is 1, bypass gives null but mode 5 gives C's block.
        const std::size_t thru = zmDXThruChannel();
        TzmDXTrans* input = thru < inputs_.size() ? inputs_[thru].node : nullptr;
        current_ = input ? input->GetOutput(count, toggle) : nullptr;
        break;
    }
    case imProcessAndPass: {
        GatherBlocks(count, toggle);
        if (!blocks_.empty())
            ProcessBlock(blocks_.front(), Blocks(), count);
        const std::size_t thru = zmDXThruChannel();
        current_ = thru < blocks_.size() ? blocks_[thru] : nullptr;
        break;
    }
    case imSniff: {
        TzmDXTrans* input = inputs_.empty() ? nullptr : inputs_.front().node;
        // The input's GetOutput is never called here, so this delivers whatever that node last
        // wrote.
        current_ = input ? input->Buffer() : nullptr;
        break;
    }
    default:
        break; // unknown modes keep what they delivered
    }
    // This is set in every mode, including unknown ones.
    SetzmDXOutputReady(true);
    return current_;
}

void TzmDXTransInput::BufferResized() { current_ = nullptr; }

bool TzmDXTransInput::BeginPropagating()
{
    if (propagating_)
        return false;
    propagating_ = true;
    return true;
}

void TzmDXTransInput::PushToInputs(int kind)
{
    // By index: a pushed setting may make an input leave the list.
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (TzmDXTrans* node = inputs_[i].node)
            PushSetting(*node, kind);
}

void TzmDXTransInput::PropagateSetting(int kind)
{
    if (!BeginPropagating())
        return;
    PushToInputs(kind);
    EndPropagating();
}

int TzmDXTransInput::WrapIndex(std::int64_t index) const
{
    // Example: with n = 100, index -1 gives 99 and index 250 gives 50. A size of zero or less
    // gives 0.
    const std::int64_t n = AllocatedSamples();
    if (n <= 0)
        return 0;
    std::int64_t r = index % n;
    if (r < 0)
        r += n;
    return static_cast<int>(r);
}

void TzmDXTransInput::Loaded()
{
    TzmDXTrans::Loaded();
    // Resolved after the base Loaded, once every sibling from the form data exists.
    ResolveInputs();
}

void TzmDXTransInput::Notification(Component* component, Operation operation)
{
    TzmDXTrans::Notification(component, operation);
    if (operation != Operation::Remove)
        return;
    // A block delivered from another node may belong to the one going away.
    if (current_ != Buffer())
        current_ = nullptr;
    // Gathered blocks may point into the removed node. Clearing keeps the capacity, so GetOutput
    // still does not allocate.
    blocks_.clear();
    int removed = 0;
    for (auto it = inputs_.begin(); it != inputs_.end();) {
        if (it->component == component) {
            it = inputs_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    // InputsChanged runs once per removed entry, so a name listed twice triggers it twice. No new
    // resolve or propagation follows.
    for (int i = 0; i < removed; ++i)
        InputsChanged();
}

} // namespace nd
