#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"

namespace cl {

class Behaviour;

// Delayed calls of a named operation of a behaviour, driven by game time. Due calls run in time
// order, ties in the order they were scheduled. A call scheduled while calls run (even with delay 0)
// waits for the next frame. A call whose owner is gone is dropped; the scene also cancels an
// owner's calls when it is destroyed. Owners on inactive nodes still get their calls, as game
// engines do: an object hidden for a moment must not lose its pending steps.
class Scheduler {
public:
    // owner may be null for calls that belong to nobody (harness, scene assembly).
    void Invoke(const Behaviour* owner, std::string name, float delay, std::function<void()> call);
    void CancelInvoke(const Behaviour* owner);
    void CancelInvoke(const Behaviour* owner, std::string_view name);
    bool IsInvoking(const Behaviour* owner, std::string_view name) const;
    std::size_t PendingCount() const;

    double Now() const { return now_; }
    // Sets the clock delays count from, without running anything.
    void SetNow(double now) { now_ = now; }
    // Moves the clock to `now` and runs every call due by then.
    void Advance(double now);
    void Clear() { calls_.clear(); }

private:
    struct Call {
        double due = 0.0;
        std::uint64_t sequence = 0;
        Handle<Behaviour> owner;
        bool owned = false;
        bool cancelled = false;
        std::string name;
        std::function<void()> call;
    };
    bool Matches(const Call& c, const Behaviour* owner) const;

    std::vector<Call> calls_;
    double now_ = 0.0;
    std::uint64_t nextSequence_ = 0;
};

} // namespace cl
