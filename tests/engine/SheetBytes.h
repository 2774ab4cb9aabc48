// Builds sheet bytes by hand, independently of the engine's writer, so tests can state the
// expected layout and make damaged sheets.
// Thread: test thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nd::test {

class SheetBytes {
public:
    SheetBytes& Raw(std::string_view bytes)
    {
        bytes_.append(bytes);
        return *this;
    }
    SheetBytes& Byte(std::uint8_t b)
    {
        bytes_.push_back(static_cast<char>(b));
        return *this;
    }
    SheetBytes& Int(std::int32_t v) { return Little(v); }
    SheetBytes& Double(double v) { return Little(v); }
    // A length and the bytes as they are (callers pass Windows-1252 or plain ASCII).
    SheetBytes& Str(std::string_view text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        return Raw(text);
    }

    SheetBytes& Banner() { return Raw("kolu </tarvinex> zm-File, please don\xB4t edit !\r"); }
    SheetBytes& Identify(std::string_view identification)
    {
        return Raw("zmIDENTIFY\r").Str(identification);
    }
    SheetBytes& Component(std::string_view className, std::string_view name, std::string_view data,
        std::int32_t version = 1, std::optional<std::int32_t> size = {})
    {
        Raw("\rzmCOMPONENT2\r").Str(className).Str(name);
        Int(size.value_or(static_cast<std::int32_t>(data.size()))).Int(version);
        return Raw(data);
    }
    SheetBytes& LegacyComponent(std::string_view className, std::string_view name,
        std::string_view data, std::optional<std::int32_t> size = {})
    {
        Raw("\rzmCOMPONENT\r").Str(className).Str(name);
        Int(size.value_or(static_cast<std::int32_t>(data.size())));
        return Raw(data);
    }
    SheetBytes& Event(bool before, std::string_view identification, std::string_view data,
        std::optional<std::int32_t> size = {})
    {
        Raw(before ? "\rzmEVENT Bevore\r" : "\rzmEVENT\r").Str(identification);
        Int(size.value_or(static_cast<std::int32_t>(data.size())));
        return Raw(data);
    }
    SheetBytes& End() { return Raw("\rzmEND"); }

    const std::string& Text() const { return bytes_; }
    std::vector<std::uint8_t> Bytes() const { return { bytes_.begin(), bytes_.end() }; }

private:
    template <class T> SheetBytes& Little(T v)
    {
        char raw[sizeof v];
        std::memcpy(raw, &v, sizeof v); // the test machines are little-endian, as the format
        bytes_.append(raw, sizeof v);
        return *this;
    }

    std::string bytes_;
};

// The data TzmTestComponent writes: the engine component's part (name, banner, link settings),
// then its int, double and text.
inline std::string TestComponentData(std::string_view name, std::int32_t i, double d,
    std::string_view text, std::string_view receive = "ALL", std::string_view send = "CHANNEL1")
{
    return SheetBytes()
        .Str(name)
        .Str("raRIDezez 1.4 Beta <Marble Vane>")
        .Str(receive)
        .Str(send)
        .Byte(1)
        .Byte(1)
        .Int(i)
        .Double(d)
        .Str(text)
        .Text();
}

} // namespace nd::test
