/*
 * Keeps delayed calls in one unsorted list and runs the due ones as the clock moves. Invoke stamps
 * a call with its due time and a sequence number, and cancelling sets a flag on it. Advance picks
 * the earliest due call again and again, then sweeps out the cancelled and ownerless ones.
 */
#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"

namespace cl {

namespace {
// Float frame times summed in double drift by a few ulps; a call due "now" must not slip a frame.
constexpr double DueEpsilon = 1e-6;
} // namespace

void Scheduler::Invoke(const Behaviour* owner, std::string name, float delay, std::function<void()> call) {
    if (!call) return;
    Call c;
    c.due = now_ + (delay > 0.0f ? delay : 0.0f);
    c.sequence = nextSequence_++;
    c.owner = Handle<Behaviour>(owner);
    // Kept apart from the handle so that a call made without an owner can be told from one whose
    // owner has since gone: the first still runs, the second is dropped.
    c.owned = owner != nullptr;
    c.name = std::move(name);
    c.call = std::move(call);
    calls_.push_back(std::move(c));
}

bool Scheduler::Matches(const Call& c, const Behaviour* owner) const {
    return !c.cancelled && c.owned == (owner != nullptr) && (!owner || c.owner.Get() == owner);
}

void Scheduler::CancelInvoke(const Behaviour* owner) {
    for (Call& c : calls_)
        if (Matches(c, owner)) c.cancelled = true;
}

void Scheduler::CancelInvoke(const Behaviour* owner, std::string_view name) {
    for (Call& c : calls_)
        if (Matches(c, owner) && c.name == name) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
    for (const Call& c : calls_)
        if (Matches(c, owner) && c.name == name && (!c.owned || c.owner)) return true;
    return false;
}

std::size_t Scheduler::PendingCount() const {
    std::size_t n = 0;
    for (const Call& c : calls_) n += !c.cancelled && (!c.owned || c.owner);
    return n;
}

void Scheduler::Advance(double now) {
    now_ = now;
    const std::uint64_t limit = nextSequence_;   // calls added while running wait for the next frame
    for (;;) {
        std::size_t best = calls_.size();
        // The search starts over after each call, because the call just run may have added or
        // cancelled others. With dues 2.0, 1.0 and 1.0 and sequences 0, 1 and 2, the order is 1,
        // 2, 0.
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.cancelled || c.sequence >= limit || c.due > now_ + DueEpsilon) continue;
            if (best == calls_.size() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.sequence < calls_[best].sequence))
                best = i;
        }
        if (best == calls_.size()) break;
        Call& c = calls_[best];
        std::function<void()> call = std::move(c.call);
        // Read before the erase, which ends the life of the element `c` refers to.
        const bool alive = !c.owned || c.owner;
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(best));
        if (alive) call();
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const Call& c) { return c.cancelled || (c.owned && !c.owner); }),
                 calls_.end());
}

} // namespace cl
