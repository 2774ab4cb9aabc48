// TzmDXVarBuffer: one delay line of the reverb: single-precision samples, the length in use and
// the read/write position. The allocation may be longer than the length in use, so a line can be
// shortened and lengthened again without new memory.
// Thread: Allocate on the GUI thread (may allocate); the rest on the audio thread (lock-free, no
// allocation).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace nd {

class TzmDXVarBuffer {
public:
    // A zero-filled allocation of length samples, all of them in use, at position 0; false (and
    // the line unchanged) without memory for it.
    bool Allocate(std::int32_t length)
    {
        length = std::max<std::int32_t>(length, 1);
        std::unique_ptr<float[]> fresh(new (std::nothrow) float[static_cast<std::size_t>(length)]);
        if (!fresh)
            return false;
        std::fill_n(fresh.get(), length, 0.0f);
        data_ = std::move(fresh);
        allocated_ = length;
        length_ = length;
        position_ = 0;
        return true;
    }

    std::int32_t Length() const noexcept { return length_; }
    std::int32_t Allocated() const noexcept { return allocated_; }
    std::int32_t Position() const noexcept { return position_; }

    // Uses length samples of the allocation (at most all of it, at least one); a position at or
    // beyond length - 1 starts again at 0. Then the whole line is silenced.
    void Resize(std::int32_t length) noexcept
    {
        length_ = std::clamp<std::int32_t>(length, 1, allocated_);
        if (position_ >= length_ - 1)
            position_ = 0;
        std::fill_n(data_.get(), allocated_, 0.0f);
    }

protected:
    float& Current() noexcept { return data_[static_cast<std::size_t>(position_)]; }
    void Advance() noexcept
    {
        if (++position_ >= length_)
            position_ = 0;
    }

private:
    std::unique_ptr<float[]> data_ = std::make_unique<float[]>(1); // owned
    std::int32_t length_ = 1;
    std::int32_t position_ = 0;
    std::int32_t allocated_ = 1;
};

} // namespace nd
