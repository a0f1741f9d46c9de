// The process's armed timers, kept on the loop's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ToolkitFwd.h"

class TimerQueue {
public:
    static TimerQueue& Instance();
    void Add(TTimer* timer);
    void Remove(TTimer* timer);
    // The timer due first (equal moments: armed first), or null.
    TTimer* Next() const;
    // Its due moment, or -1.
    std::int64_t NextDue() const;
    // Fires what is due on the installed clock, in due order.
    void FireDue();

private:
    std::vector<TTimer*> armed_;
};
