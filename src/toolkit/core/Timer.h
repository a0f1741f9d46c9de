// Timers: single-threaded, fired by the loop.
//
// A timer is armed while it is enabled with an interval above 0: it falls due `Interval`
// milliseconds after it was armed, on CurrentClock().Milliseconds(). The loop fires due
// timers in due order (equal moments in the order they were armed). After firing, the next
// tick is due one interval after the last; ticks missed while a handler blocked are not made
// up, at most one follows late. Setting Enabled or Interval re-arms the timer from the
// current moment, also from inside its own handler; disabling it there stops it. A timer
// never fires inside its own handler, even when the handler runs a nested loop (a modal
// form, a message box): the nested loop waits for the other timers only.
#pragma once

#include <cstdint>

#include "Component.h"
#include "Events.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    AnsiString ClassName() const override { return "TTimer"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);

    TNotifyEvent OnTimer;

    // The moment (clock milliseconds) of the next tick, or -1 when not armed.
    std::int64_t DueAt() const { return armed_ ? dueAt_ : -1; }

protected:
    virtual void Timer();

private:
    friend class TimerQueue;
    void Arm();
    void Disarm();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool armed_ = false;
    bool running_ = false;          // its handler is on the stack
    std::int64_t dueAt_ = 0;
    std::uint64_t sequence_ = 0;   // arming order, for equal due moments
};
