// Loads arbitrary bytes as a sheet into a list with a few members and application block
// readers. A load may succeed or fail with SheetError, never crash or hang, and a failed load
// must leave the members and the application blocks exactly as they were.
#include "engine/StreamPrimitives.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmWStreamLoad.h"
#include "tests/engine/SheetTestComponent.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace nd;

std::vector<std::uint8_t> Saved(TzmWStreamList& list)
{
    MemoryStream s;
    list.SaveToStream(s);
    return s.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Component form(nullptr);
    auto* list = new TzmWStreamLoad(&form);
    list->SetzmStreamIdentify("Fuzz FILE");
    list->SetzmEventIdentify("Fuzz EVENT");

    auto* plain = new TzmDXComponent(&form);
    plain->SetName("Comp");
    auto* test = new test::TzmTestComponent(&form, "Test");
    test->Set(3, 0.5, "text");
    auto* hub = new TzmDXMessager(&form);
    hub->SetName("Hub");
    for (TzmWStream* member : { static_cast<TzmWStream*>(plain), static_cast<TzmWStream*>(test),
             static_cast<TzmWStream*>(hub) })
        member->zmStreamLink().SetzmStreamLoad(list);

    std::int32_t appInt = 7;
    std::string appText = "app";
    double appDouble = 1.5;
    list->zmOnAddSizeBevoreComponents = [&](int& n) {
        n += 4;
        StringSize(appText, n);
    };
    list->zmOnSaveBevoreComponents = [&](Stream& s) {
        WriteInt(s, appInt);
        WriteString(s, appText);
    };
    list->zmOnLoadBevoreComponents = [&](Stream& s, const std::string&) {
        appInt = ReadInt(s);
        appText = ReadString(s);
    };
    list->zmOnAddSizeAfterComponents = [](int& n) { n += 8; };
    list->zmOnSaveAfterComponents = [&](Stream& s) { WriteDouble(s, appDouble); };
    list->zmOnLoadAfterComponents
        = [&](Stream& s, const std::string&) { appDouble = ReadDouble(s); };
    list->zmOnClassNotFound
        = [](Stream& s, const std::string&, const std::string& name, int, bool& seekForward) {
              if (name == "Reader") {
                  ReadString(s);
                  seekForward = false;
              }
          };
    list->zmOnLoadIdentify
        = [](bool& proceed, const std::string& identify) { proceed = identify != "Refused"; };

    const std::vector<std::uint8_t> before = Saved(*list);
    MemoryStream s(std::vector<std::uint8_t>(data, data + size));
    try {
        list->LoadFromStream(s);
    } catch (const SheetError&) {
        if (Saved(*list) != before)
            std::abort(); // a failed load changed something
    } catch (const StreamError&) {
        std::abort(); // every stream fault must reach the caller as a SheetError
    }
    return 0;
}
