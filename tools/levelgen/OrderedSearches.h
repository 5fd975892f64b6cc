#pragma once
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "WorkerPool.h"

// Searches that each make candidates one after another, measure each (the slow part) and read
// them in order until one is taken, run over many threads with exactly the outcome of running them
// one at a time. A search's candidates are made in order (they may draw on its random source and
// on what it has read so far), measured on any thread, possibly well ahead of the reading, and
// read strictly in order, one search only once those it rests on are done. Threads always take
// the most urgent work: reading what is ready, then measuring or making the first waiting
// candidate of the first search in rank order. Candidates made ahead that are never read are
// dropped, so the waste is bounded by how far ahead a search may run.
template <class Candidate>
class OrderedSearches {
public:
    struct Search {
        int limit = 0;                                      // candidates at most
        std::function<Candidate(int)> make;                 // candidate i, called in order
        std::function<bool(int)> ahead;                     // may i be made before i − 1 is read
        std::function<void(Candidate&)> measure;            // on any thread, outside the lock
        std::function<bool(int, const Candidate&)> read;    // in order; false: the search is over
        std::function<bool()> ready;                        // may reading start (what it rests on is done)
        std::function<void()> finish;                       // once, after the last read
    };

    // `window`: how many candidates a search being read may have made beyond the one it reads
    // next, at first; `earlyWindow`: how many a search not yet read may have made.
    OrderedSearches(int window, int earlyWindow) : window_(std::max(window, 1)), earlyWindow_(std::max(earlyWindow, 1)) {}

    // Searches are ranked in the order they are added: earlier ones get the threads first.
    void Add(Search search) { searches_.push_back(std::make_unique<State>(std::move(search))); }

    // Runs every search to its end on the pool's threads. make, ahead, read, ready and finish
    // run one at a time (under a lock); measure runs in parallel.
    void Run(WorkerPool& pool)
    {
        pool.For(pool.Threads(), [this](int) { Work(); });
    }

private:
    enum class Slot { Waiting, Measuring, Measured };
    struct Entry {
        Candidate candidate;
        Slot slot = Slot::Waiting;
    };
    struct State {
        explicit State(Search s) : search(std::move(s)) {}
        Search search;
        std::deque<Entry> entries;   // candidates next .. made − 1
        int next = 0;                // the next candidate to read
        bool done = false;
    };

    int Made(const State& s) const { return s.next + static_cast<int>(s.entries.size()); }

    // Reads what is ready; true when something was read or finished.
    bool ReadReady()
    {
        bool any = false;
        for (auto& p : searches_) {
            State& s = *p;
            if (s.done || !s.search.ready()) continue;
            while (!s.done && !s.entries.empty() && s.entries.front().slot == Slot::Measured) {
                const bool more = s.search.read(s.next, s.entries.front().candidate) && s.next + 1 < s.search.limit;
                ++s.next;
                s.entries.pop_front();
                any = true;
                if (!more) Finish(s);
            }
            if (!s.done && s.next >= s.search.limit) {
                Finish(s);
                any = true;
            }
        }
        return any;
    }

    void Finish(State& s)
    {
        s.done = true;
        s.search.finish();
        // Candidates being measured stay until their thread is back; the rest go now.
        while (!s.entries.empty() && s.entries.back().slot != Slot::Measuring) s.entries.pop_back();
    }

    // The first waiting candidate in rank order, made first if none waits; null when none may be.
    std::pair<State*, Entry*> NextToMeasure()
    {
        for (auto& p : searches_) {
            State& s = *p;
            if (s.done) continue;
            for (Entry& e : s.entries)
                if (e.slot == Slot::Waiting) return {&s, &e};
            const int i = Made(s);
            // A search not yet read keeps a few candidates ready; one being read may run ahead as
            // far as it has read (one that has read many is likely to read many more), up to a
            // limit that bounds the candidates made for nothing once it ends.
            const int window = !s.search.ready() ? earlyWindow_ : std::clamp(s.next, window_, 8 * window_);
            if (i < s.search.limit && i < s.next + window && (i == s.next || s.search.ahead(i))) {
                s.entries.push_back({s.search.make(i), Slot::Waiting});
                return {&s, &s.entries.back()};
            }
        }
        return {nullptr, nullptr};
    }

    bool AllDone() const
    {
        for (const auto& p : searches_)
            if (!p->done) return false;
        return true;
    }

    void Work()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (ReadReady()) changed_.notify_all();
            if (AllDone()) {
                changed_.notify_all();
                return;
            }
            const auto [owner, e] = NextToMeasure();
            if (!e) {
                changed_.wait(lock);
                continue;
            }
            e->slot = Slot::Measuring;
            lock.unlock();
            owner->search.measure(e->candidate);
            lock.lock();
            e->slot = Slot::Measured;
            DropFinished();
            changed_.notify_all();
        }
    }

    // Measured candidates of finished searches are not needed.
    void DropFinished()
    {
        for (auto& p : searches_)
            if (p->done)
                while (!p->entries.empty() && p->entries.back().slot == Slot::Measured) p->entries.pop_back();
    }

    int window_, earlyWindow_;
    std::vector<std::unique_ptr<State>> searches_;
    std::mutex mutex_;
    std::condition_variable changed_;
};
