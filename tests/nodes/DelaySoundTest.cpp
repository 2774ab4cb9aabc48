// The delay node as a listener hears it, rendered through the offline device: an impulse comes
// out exactly the delay later, and a delay time that changes while playing glides without clicks.
#include "TableTestKit.h"

#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXOut.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace nd::test {
namespace {

    constexpr int kRate = 44100;

    // Device "Render" capture channel 0 -> "In" -> "DelayBoostL" -> "OutL" on output channel 0;
    // the delay set up as the sound graph's left delay.
    struct DelayRender : testing::Test {
        Component form { nullptr };
        TzmDXRenderDevice* device = new TzmDXRenderDevice(&form);
        TzmDXTransDelay* delay = new TzmDXTransDelay(&form);

        void SetUp() override
        {
            device->SetName("Render");
            device->SetzmDXSampleRate(kRate);
            device->SetzmDXSampleCountDSP(64);
            device->SetzmDXOutputChannels(1);
            auto* in = new TzmDXIn(&form);
            in->SetName("In");
            in->SetzmDXDSP(device);
            delay->SetName("DelayBoostL");
            delay->SetzmDXInputList({ "In" });
            delay->SetzmDXSampleCountBuffer(220500);
            delay->SetzmDXSampleCountBufferLoad(false);
            delay->SetzmDXMessageDelayTime("M_ValueDoubleBoostL");
            delay->SetzmDXMessageMorphTime("M_MorphTimeDelay");
            delay->SetzmDXMessageMorphCommand("M_MorphCommandDelay");
            auto* out = new TzmDXOut(&form);
            out->SetName("OutL");
            out->SetzmDXInputList({ "DelayBoostL" });
            out->SetzmDXDSP(device);
        }
        void Send(const char* name, double value)
        {
            TDXMsg msg = MakeMsg(name);
            msg.DblValue = value;
            delay->zmDXMessagerLink().Deliver(nullptr, msg);
        }
        // Renders frames of input and returns what came out.
        std::vector<std::int32_t> Render(const std::vector<std::int32_t>& input)
        {
            device->SetCapture(input, 1);
            device->Render(static_cast<std::int64_t>(input.size()));
            return device->OutputChannel(0);
        }
    };

    TEST_F(DelayRender, impulseThroughAThousandSampleDelayComesOutAtSampleOneThousand)
    {
        delay->SetzmDXDelaySampleCount(1000);
        std::vector<std::int32_t> impulse(4096, 0);
        impulse[0] = 20000;
        const auto out = Render(impulse);
        ASSERT_EQ(out.size(), impulse.size());
        for (std::size_t n = 0; n < out.size(); ++n)
            EXPECT_EQ(out[n], n == 1000 ? 20000 : 0) << "sample " << n;
    }

    // A cosine of period 100 samples: 441 Hz. Renders restart their capture at frame 0, so each
    // render is a whole number of periods and of blocks and the input runs on without a seam.
    std::vector<std::int32_t> Cosine(int frames)
    {
        std::vector<std::int32_t> v(static_cast<std::size_t>(frames));
        for (int n = 0; n < frames; ++n)
            v[n] = static_cast<std::int32_t>(
                std::lround(10000 * std::cos(2 * std::numbers::pi * n / 100)));
        return v;
    }

    struct GlideCase {
        double fromMs, toMs;
        double morphSeconds;
        bool clickFree;
    };

    TEST_F(DelayRender, delayTimeChangedWhilePlayingGlidesWithoutAClickUnlessTheGlideIsOff)
    {
        // 1000 -> 1050 samples and back: half a period, the largest jump a switch could make.
        const std::vector<GlideCase> cases { { 1000.0 / kRate, 1050.0 / kRate, 0.1, true },
            { 1050.0 / kRate, 1000.0 / kRate, 0.1, true },
            { 1000.0 / kRate, 1050.0 / kRate, 0.0, false } };
        const auto input = Cosine(16000);
        const double natural = LargestJump<std::int32_t>(input);
        for (const GlideCase& c : cases) {
            SCOPED_TRACE("to " + std::to_string(c.toMs * kRate) + " with morph time "
                + std::to_string(c.morphSeconds));
            Send("M_MorphTimeDelay", c.morphSeconds);
            Send("M_ValueDoubleBoostL", c.fromMs);
            const auto before = Render(input); // settles; the device runs on after this
            Send("M_ValueDoubleBoostL", c.toMs);
            const auto out = Render(input);

            std::vector<std::int32_t> seam { before.back() }; // the change comes at the seam
            seam.insert(seam.end(), out.begin(), out.end());
            const double jump = LargestJump<std::int32_t>(seam);
            if (c.clickFree)
                EXPECT_LT(jump, 2.5 * natural);
            else
                EXPECT_GT(jump, 10 * natural);
            // After the glide the output is the input the new delay earlier, sample for sample.
            const int d = static_cast<int>(std::lround(c.toMs * kRate));
            EXPECT_EQ(delay->GlidedDelay(), d);
            for (int n = 15000; n < 16000; ++n)
                ASSERT_EQ(out[n], input[(n - d + 16000) % 100]) << "sample " << n;
            device->SetzmDXDSPOn(false);
        }
    }

} // namespace
} // namespace nd::test
