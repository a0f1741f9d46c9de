// One source of time for the whole module. The real clock runs trainings; tests install a
// virtual clock and move it by hand, so no test ever waits or depends on the real date.
#pragma once

#include <cstdint>

using TDateTime = double;

class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock moment as a date-time value (local time).
    virtual TDateTime Now() const = 0;
    // Monotonic milliseconds; timers are scheduled on this.
    virtual std::int64_t Milliseconds() const = 0;
    virtual bool IsVirtual() const { return false; }
};

class RealClock final : public Clock {
public:
    TDateTime Now() const override;
    std::int64_t Milliseconds() const override;
};

// Starts at a given moment and moves only when told to. Both views of time move together:
// advancing by 1000 ms adds one second to Now() as well.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(TDateTime start = 45000.5);  // 15 March 2023, noon
    TDateTime Now() const override;
    std::int64_t Milliseconds() const override { return ms_; }
    bool IsVirtual() const override { return true; }

    void Advance(std::int64_t ms) { ms_ += ms; }
    void SetNow(TDateTime moment);  // jumps the wall clock; the monotonic count keeps going

private:
    TDateTime start_;
    std::int64_t ms_ = 0;
};

// The installed clock; the real one unless a test installed another. Installing null puts the
// real clock back. The caller keeps ownership of what it installs.
Clock& CurrentClock();
void SetClock(Clock* clock);
