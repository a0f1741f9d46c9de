/*
 * Supplies the wall-clock and monotonic time behind one replaceable pointer. Callers go through
 * CurrentClock, so SetClock switches them all at once.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>

#include "DateTime.h"

TDateTime RealClock::Now() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // localtime_r stops at whole seconds, so the milliseconds are taken from the same reading.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0) / 86400.0;
}

std::int64_t RealClock::Milliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(TDateTime start) : start_(start) {}

TDateTime VirtualClock::Now() const { return start_ + static_cast<double>(ms_) / kMsPerDay; }

// Solved backwards from Now(): with 5000 ms already counted, the start lands 5 s before `moment`,
// and Now() returns `moment`.
void VirtualClock::SetNow(TDateTime moment) { start_ = moment - static_cast<double>(ms_) / kMsPerDay; }

namespace {
RealClock g_realClock;
Clock* g_clock = &g_realClock;
}  // namespace

Clock& CurrentClock() { return *g_clock; }
void SetClock(Clock* clock) { g_clock = clock ? clock : &g_realClock; }
