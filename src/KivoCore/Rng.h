#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <vector>

namespace kivo {

// Chance, injected so draws can be pinned in tests.
class Rng {
public:
    virtual ~Rng() = default;
    virtual uint64_t next() = 0;

    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi); lo when the range is empty.
    double uniform(double lo, double hi) { return hi > lo ? lo + (hi - lo) * uniform() : lo; }
    // Uniform integer in [lo, hi] (both ends included); lo when hi < lo.
    int64_t uniformInt(int64_t lo, int64_t hi);
    bool chance(double p) { return uniform() < p; }

    template <class T> const T* pick(const std::vector<T>& items)
    {
        if (items.empty())
            return nullptr;
        return &items[size_t(uniformInt(0, int64_t(items.size()) - 1))];
    }

    static Rng& system();
};

class SystemRng final : public Rng {
public:
    SystemRng();
    explicit SystemRng(uint64_t seed) : engine_(seed) {}
    uint64_t next() override;

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

// Plays back given raw values in order, then a fixed seed's sequence.
class FakeRng final : public Rng {
public:
    explicit FakeRng(uint64_t seed = 42) : engine_(seed) {}
    void push(uint64_t raw) { queued_.push_back(raw); }
    // Queues a raw value that makes uniform() return about u (0 <= u < 1).
    void pushUniform(double u) { queued_.push_back(uint64_t(u * 9007199254740992.0) << 11); }
    uint64_t next() override;

private:
    std::deque<uint64_t> queued_;
    std::mt19937_64 engine_;
};

} // namespace kivo
