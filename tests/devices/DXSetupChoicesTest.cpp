/*
 * Exercises the sound-card device's setup helpers against FakePcmBackend. The tests cover
 * filtering and picking sample rates, mapping the power slider to interrupts, formatting latency
 * and building the device combo. They also read channel counts from a PCM and create the device by
 * class name, with its output pairs and latency reachable as properties.
 */
#include "FakePcmBackend.h"

#include "devices/DXSetupChoices.h"
#include "devices/DeviceClasses.h"
#include "support/LanguageTables.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    TEST(DXSetupChoices, theRateListLeavesOutUnsupportedRatesAndSelectsTheFirstNotAbove)
    {
        const std::vector<int> rates = DXRateList([](int rate) { return rate != 32000; });
        EXPECT_EQ(rates, (std::vector<int> { 96000, 48000, 44100, 22050, 16000, 11025, 8000 }));
        struct Case {
            int rate, index;
        };
        // The first rate not above the request wins: 40000 picks 22050 at index 3. A request above
        // all rates picks index 0, and one below all rates also falls back to 0. An empty list
        // gives -1.
        for (const Case& c :
            { Case { 44100, 2 }, Case { 40000, 3 }, Case { 200000, 0 }, Case { 4000, 0 } })
            EXPECT_EQ(DXRateIndex(rates, c.rate), c.index) << c.rate;
        EXPECT_EQ(DXRateIndex({}, 44100), -1);
        EXPECT_EQ(DXRateText(48000, " stereo"), "48000 Hz stereo");
    }

    TEST(DXSetupChoices, powerRunsReversedAndLatencyIsShownInMilliseconds)
    {
        EXPECT_EQ(DXPowerPosition(8), 10);
        EXPECT_EQ(DXInterruptsFromPower(DXPowerPosition(4)), 4);
        // 8192 frames at 22050 Hz are 371.5 ms, shown truncated.
        EXPECT_EQ(DXLatencyText(8192, 22050), "371 msec");
    }

    TEST(DXSetupChoices, comboHidesTotalEntriesUnlessAllowedAndStartsWithNoDevice)
    {
        const std::vector<PcmDeviceEntry> entries { { "default", "Default", true },
            { "mix", "Card Total Mix", false }, { "hw", "", false } };
        // With these flags the total-mix entry is left out, yet deviceNo keeps each entry's index
        // in the list, so hw stays 2.
        const auto items = DXDeviceComboItems(entries, true, false);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].text, LangText("CDX_SelectNoDevice"));
        EXPECT_EQ(items[0].deviceNo, -1);
        EXPECT_EQ(items[1].deviceNo, 0);
        EXPECT_EQ(items[2].text, "hw") << "a PCM without description shows its name";
        EXPECT_EQ(items[2].deviceNo, 2);
        EXPECT_EQ(DXDeviceComboItems(entries, false, true).size(), 3u);
    }

    TEST(DXSetupChoices, deviceChannelsComeFromThePcm)
    {
        Component form { nullptr };
        FakePcmBackend backend;
        auto* device = new TzmDXDSP(&form);
        device->SetBackend(&backend);
        // The fake reports four channels only for micA captured, which is input 1 here, and two
        // for other PCMs. Numbers out of range give 0, and so does a PCM whose query fails.
        EXPECT_EQ(zmDXDeviceChannels(*device, true, 1), 4);
        EXPECT_EQ(zmDXDeviceChannels(*device, false, 1), 2);
        EXPECT_EQ(zmDXDeviceChannels(*device, false, -1), 0);
        EXPECT_EQ(zmDXDeviceChannels(*device, false, 9), 0);
        backend.failName = "cardA";
        EXPECT_EQ(zmDXDeviceChannels(*device, false, 1), 0);
    }

    TEST(DeviceClasses, theSoundCardDeviceIsCreatedByNameWithItsPairsReachableAsProperties)
    {
        RegisterDeviceClasses();
        const ClassInfo* info = ClassRegistry::Find("TzmDXDSP");
        ASSERT_NE(info, nullptr);
        Component form { nullptr };
        Component* device = info->create(&form);
        const PropertyInfo* pair3 = info->FindProperty("zmDXDeviceOutputs.zmDXDevice3");
        ASSERT_NE(pair3, nullptr);
        pair3->set(*device, std::int64_t { 4 });
        EXPECT_EQ(static_cast<TzmDXDSP*>(device)->GetOutputDeviceNo(3), 4);
        // Latency truncates too: 8192 / 44100 s is 185.76 ms, read as 185.
        EXPECT_EQ(
            std::get<std::int64_t>(info->FindProperty("zmDXDeviceLatency")->get(*device)), 185)
            << "8192 frames at 44100 Hz";
        EXPECT_FALSE(info->FindProperty("zmDXDeviceLatency")->set) << "read only";
    }

} // namespace
} // namespace nd::test
