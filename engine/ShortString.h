// A string of up to 255 bytes kept in place, as the message records and channel names are:
// copying one never allocates, so messages can be built and copied on any thread.
// Thread: any; no allocation.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace nd {

class ShortString {
public:
    static constexpr std::size_t kCapacity = 255;

    ShortString() = default;
    ShortString(std::string_view text) { Assign(text); } // NOLINT: implicit by design
    ShortString(const char* text) { Assign(text); } // NOLINT
    ShortString(const std::string& text) { Assign(text); } // NOLINT

    // Longer text is cut at 255 bytes.
    void Assign(std::string_view text)
    {
        length_ = static_cast<unsigned char>(std::min(text.size(), kCapacity));
        std::memcpy(data_, text.data(), length_);
    }

    std::string_view View() const { return { data_, length_ }; }
    std::string Str() const { return std::string(View()); }
    std::size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }
    operator std::string_view() const { return View(); } // NOLINT

    friend bool operator==(const ShortString& a, const ShortString& b)
    {
        return a.View() == b.View();
    }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const ShortString& a, const char* b) { return a.View() == b; }

private:
    unsigned char length_ = 0;
    char data_[kCapacity] = {};
};

} // namespace nd
