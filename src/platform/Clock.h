#pragma once
#include <string>

namespace cl {

// A local calendar date and time of day.
struct LocalDateTime {
    int year = 2000;
    int month = 1;   // 1 … 12
    int day = 1;     // 1 … 31
    int hour = 0;    // 0 … 23
    int minute = 0;  // 0 … 59
    int second = 0;  // 0 … 59

    // "yyyy:MM:dd", e.g. "2026:12:22".
    std::string DateText() const;
    // Seconds from `earlier` to this moment (negative when `earlier` is later).
    long long SecondsSince(const LocalDateTime& earlier) const;
    // Whole days of the time between the two moments, whichever comes first (truncated).
    int WholeDaysBetween(const LocalDateTime& other) const;
};

// Source of the device's local date and time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The real clock: the operating system's local time.
class SystemClock final : public Clock {
public:
    LocalDateTime Now() const override;
};

// A clock for tests and replays: returns what it was set to.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalDateTime now = {}) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    void Set(LocalDateTime now) { now_ = now; }
private:
    LocalDateTime now_;
};

} // namespace cl
