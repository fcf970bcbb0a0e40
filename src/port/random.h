// The random source: a Mersenne twister whose draws are the same on every machine for a given seed.
// It remembers its seed and counts its draws, so that a run can be repeated elsewhere from the seed
// and the number of draws to skip.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

namespace duello {

/// std::mt19937 with 32-bit words: the same sequence for the same seed (a test compares them), but
/// libstdc++ keeps std::mt19937's state in 64-bit words, which makes every draw several times slower.
using Mt19937 = std::mersenne_twister_engine<uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu, 7, 0x9d2c5680u,
                                             15, 0xefc60000u, 18, 1812433253u>;

/// The 32-bit seed of a 16-bit one: the value sign-extended (-5 gives 4294967291).
inline uint32_t SeedOf16(int16_t value) { return static_cast<uint32_t>(static_cast<int32_t>(value)); }

class Random {
public:
    Random() { Seed32(1); }

    /// One 32-bit output of the generator, counted as a draw. While a script is queued (tests), its
    /// words are returned first, in order.
    [[gnu::always_inline]] uint32_t NextWord() {
        if (Scripted()) [[unlikely]]
            return NextScripted();
        ++draws_;
        return engine_();
    }

    /// Uniform double in [0, 1): the next word divided by 2^32.
    [[gnu::always_inline]] double Next() { return static_cast<double>(NextWord()) * (1.0 / 4294967296.0); }

    /// True while scripted words are queued: the next draw returns one of them.
    bool Scripted() const { return !script_.empty(); }

    /// Restarts the sequence from a 16-bit seed (negative seeds are sign-extended to 32 bits).
    void Seed(int16_t value) { Seed32(SeedOf16(value)); }

    /// Restarts the sequence from the generator's 32-bit seed.
    void Seed32(uint32_t value) {
        engine_.seed(value);
        seed_ = value;
        draws_ = 0;
    }

    /// Restarts the sequence from a 32-bit seed taken from the system clock (SeedValue tells it).
    void SeedFromClock();

    /// Discards the next count draws, as if they had been taken.
    void Skip(uint64_t count) {
        engine_.discard(count);
        draws_ += count;
    }

    /// The 32-bit seed the sequence was last restarted from.
    uint32_t SeedValue() const { return seed_; }

    /// Draws taken from the generator since it was last seeded (scripted words not counted).
    uint64_t Draws() const { return draws_; }

    /// A 16-bit value taken from the system clock, folded into 1..32767 (used for a random origin of 0).
    static int16_t ClockValue();

    /// Queues words that the next draws return before the generator is used again.
    void Script(std::initializer_list<uint32_t> words) { script_.insert(script_.end(), words); }
    void Script(uint32_t word) { script_.push_back(word); }
    /// A script holds words: a double would be cut silently (tests script a draw u as its word).
    void Script(double) = delete;
    std::size_t ScriptLeft() const { return script_.size(); }

private:
    /// The next scripted word, taken off the queue (tests only: kept out of the draws' path).
    [[gnu::noinline, gnu::cold]] uint32_t NextScripted() {
        const uint32_t v = script_.front();
        script_.pop_front();
        return v;
    }

    Mt19937 engine_;
    uint32_t seed_ = 1;
    uint64_t draws_ = 0;
    std::deque<uint32_t> script_;
};

}  // namespace duello
