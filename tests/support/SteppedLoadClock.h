// A device whose load clock the test steers: readings alternate between the start of a cycle,
// idleStep nanoseconds after the previous one ended, and its end, busyStep nanoseconds of
// computing later; so the measured load is busyStep / (idleStep + busyStep).
// Thread: the thread that runs the device's cycles, one cycle at a time.
#pragma once

#include <cstdint>

namespace nd::test {

template <class Device> class SteppedLoadClock : public Device {
public:
    using Device::Device;

    std::int64_t idleStep = 900; // nanoseconds between cycles
    std::int64_t busyStep = 100; // nanoseconds of computing

protected:
    std::int64_t PerformanceCounter() const noexcept override
    {
        now_ += (readings_++ % 2 == 0) ? idleStep : busyStep;
        return now_;
    }

private:
    mutable std::int64_t now_ = 0;
    mutable std::int64_t readings_ = 0;
};

} // namespace nd::test
