#include "Timer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Application.h"
#include "Clock.h"
#include "internal/TimerQueue.h"

namespace {
std::uint64_t g_sequence = 0;
}

TimerQueue& TimerQueue::Instance() {
    static TimerQueue queue;
    return queue;
}

void TimerQueue::Add(TTimer* timer) {
    if (std::find(armed_.begin(), armed_.end(), timer) == armed_.end()) armed_.push_back(timer);
}

void TimerQueue::Remove(TTimer* timer) { armed_.erase(std::remove(armed_.begin(), armed_.end(), timer), armed_.end()); }

TTimer* TimerQueue::Next() const {
    TTimer* best = nullptr;
    for (TTimer* t : armed_)
        if (t->running_) continue;
        else if (!best || t->dueAt_ < best->dueAt_ || (t->dueAt_ == best->dueAt_ && t->sequence_ < best->sequence_)) best = t;
    return best;
}

std::int64_t TimerQueue::NextDue() const {
    TTimer* t = Next();
    return t ? t->dueAt_ : -1;
}

void TimerQueue::FireDue() {
    // Each timer fires at most once per call, so a timer whose handler takes longer than its
    // interval cannot keep the loop here; the next pass gives it its (one) late tick.
    std::vector<TTimer*> fired;
    for (;;) {
        const std::int64_t now = CurrentClock().Milliseconds();
        TTimer* timer = nullptr;
        for (TTimer* t : armed_) {
            if (t->dueAt_ > now || t->running_ || std::find(fired.begin(), fired.end(), t) != fired.end()) continue;
            if (!timer || t->dueAt_ < timer->dueAt_ || (t->dueAt_ == timer->dueAt_ && t->sequence_ < timer->sequence_)) timer = t;
        }
        if (!timer) return;
        fired.push_back(timer);
        const std::uint64_t sequence = timer->sequence_;
        const std::int64_t due = timer->dueAt_;
        auto alive = timer->LifeToken();
        timer->running_ = true;
        try {
            timer->Timer();
        } catch (...) {
            if (!alive.expired()) timer->running_ = false;
            if (Application) Application->HandleException(std::current_exception());
        }
        if (alive.expired()) continue;
        timer->running_ = false;
        // Re-armed or stopped by the handler: that stands. Otherwise the next tick is one
        // interval after this one, or at once if that moment has passed already.
        if (timer->armed_ && timer->sequence_ == sequence) {
            const std::int64_t after = CurrentClock().Milliseconds();
            timer->dueAt_ = std::max(due + static_cast<std::int64_t>(timer->interval_), after);
        }
    }
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Arm(); }

TTimer::~TTimer() { Disarm(); }

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Arm();
}

void TTimer::SetInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Arm();
}

void TTimer::Arm() {
    if (!enabled_ || interval_ == 0) {
        Disarm();
        return;
    }
    armed_ = true;
    sequence_ = ++g_sequence;
    dueAt_ = CurrentClock().Milliseconds() + interval_;
    TimerQueue::Instance().Add(this);
}

void TTimer::Disarm() {
    armed_ = false;
    TimerQueue::Instance().Remove(this);
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}
