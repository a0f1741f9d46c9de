// The module's pseudo-random source: 15-bit integers, 0 to 32767, as the task drawing and the
// item shuffle expect. A linear congruential generator, seedable so tests can replay a run.
#pragma once

#include <cstdint>

class Random15 {
public:
    explicit Random15(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) { state_ = seed; }
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    static constexpr int kMax = 32767;

private:
    std::uint32_t state_;
};

// The shared generator of the process.
Random15& GlobalRandom();
