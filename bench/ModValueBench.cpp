// ModValue, evaluated for every parameter at each grain birth: the nine parameters of one birth
// with a fresh cloud (no depths), with every parameter and the cloud modulator swinging, and
// with random shapes.
#include "engine/TzmDXTrans.h"
#include "granular/TzmDXTransCloudParam2.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <numbers>

namespace nd {
namespace {

    // The enum values 0, 1 and 2 match range(0) in the benchmark arguments, in this order.
    enum class Setting { Fresh, Swinging, Random };

    struct Cloud {
        // Member order matters: form is built before node, which gets form's address, and node
        // before cloud, which holds *node.
        Component form { nullptr };
        TzmDXTrans* node = new TzmDXTrans(&form);
        std::array<std::unique_ptr<TzmDXTransCloudParam2>, 9> sets;
        TzmDXTransCloudParam1 cloud { *node };

        explicit Cloud(Setting setting)
        {
            int i = 0;
            for (auto& set : sets) {
                set = std::make_unique<TzmDXTransCloudParam2>(*node);
                // The offsets run from 0.1 to 0.9, one for each of the nine parameter sets.
                set->SetOffsetNow(0.1 * (i + 1));
                if (setting != Setting::Fresh) {
                    set->SetDepth(0.05);
                    set->SetCloudDepth(0.02);
                    set->SetGeneratorPhase(0.1);
                    // Odd-numbered sets get a log modulation of 30 and even ones get 0, so both
                    // paths are measured.
                    set->SetLogMod(i % 2 ? 30 : 0);
                    // Swinging cycles through the first five cloud modes by index. Random
                    // alternates between the two random shapes.
                    set->SetMode(setting == Setting::Random
                            ? (i % 2 ? TDXGranulCloudMode::gcmRandom
                                     : TDXGranulCloudMode::gcmRandomLine)
                            : static_cast<TDXGranulCloudMode>(i % 5));
                }
                ++i;
            }
            if (setting != Setting::Fresh) {
                cloud.SetDepth(100.0);
                cloud.SetSpeed(0.5);
                cloud.SetGeneratorPhase(0.05);
            }
            // The morph time is set to zero before the glide steps below are taken.
            node->SetzmDXMorphTime(0.0);
            for (auto& set : sets)
                set->GlideStep();
            cloud.GlideStep();
        }
    };

    void ModValueNineParametersPerBirth(benchmark::State& state)
    {
        Cloud c(static_cast<Setting>(state.range(0)));
        ProgramRandom random;
        RandomLineTable lines;
        ModSources sources { random, lines, 1.0, 1.0 };
        constexpr double kStep = 2.0 * std::numbers::pi / 44100.0;
        double time = 0.0;
        int generator = 0;
        for (auto _ : state) {
            double sum = 0.0;
            // The nine parameters use slots 1, 3, 5, and so on up to 17.
            int slot = 1;
            for (const auto& set : c.sets) {
                sum += set->ModValue(slot, ModMapping::Unipolar, generator, time, c.cloud, sources);
                slot += 2;
            }
            benchmark::DoNotOptimize(sum);
            // Time moves forward 37 steps of 2π/44100 per birth, so successive births sample
            // different points of the modulation.
            time += 37.0 * kStep;
            // The mask cycles the generator through 0 to 63.
            generator = (generator + 1) & 63;
        }
        // Items are single ModValue calls, nine per iteration.
        state.SetItemsProcessed(state.iterations() * 9);
    }
    BENCHMARK(ModValueNineParametersPerBirth)
        ->ArgName("fresh0_swinging1_random2")
        ->Arg(static_cast<int>(Setting::Fresh))
        ->Arg(static_cast<int>(Setting::Swinging))
        ->Arg(static_cast<int>(Setting::Random));

} // namespace
} // namespace nd
