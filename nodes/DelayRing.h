// DelayRing: the recording ring of a delay-type node, and the rule that carries a ring's content
// into a larger one so that every delay up to the old length still reads what it read before.
// Thread: a ring is allocated and freed on the GUI thread; GrowRingContent runs where the rings
// are swapped (the audio thread while running; lock-free, no allocation).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

namespace nd {

struct DelayRing {
    std::unique_ptr<std::int32_t[]> samples; // owned; length entries
    std::int32_t length = 0;

    std::span<std::int32_t> Samples()
    {
        return { samples.get(), static_cast<std::size_t>(length) };
    }
    std::span<const std::int32_t> Samples() const
    {
        return { samples.get(), static_cast<std::size_t>(length) };
    }
};

// Carries old into the larger grown ring so that reading back from the same write position
// finds the same samples for every delay up to the old length: the samples before writePos keep
// their places at the front, the older ones from writePos on move to the end. Entries between the
// two keep what grown held (zeros from its allocation).
inline void GrowRingContent(
    std::span<const std::int32_t> old, std::span<std::int32_t> grown, int writePos) noexcept
{
    if (grown.size() < old.size())
        return;
    const auto front = static_cast<std::ptrdiff_t>(
        std::min(static_cast<std::size_t>(std::max(writePos, 0)), old.size()));
    std::copy(old.begin(), old.begin() + front, grown.begin());
    std::copy(old.begin() + front, old.end(),
        grown.end() - (static_cast<std::ptrdiff_t>(old.size()) - front));
}

} // namespace nd
