#pragma once

#include <cstdint>

namespace morva::game
{

/** The two clocks the game reads: a high-resolution one in milliseconds (frame steps, tap
    locks, show timelines) and the millisecond counter that wraps after 49.7 days (the shared
    last-activity time). The game never reads the calendar. The plug-in passes the system's
    clocks; tests and tools pass a ManualGameClock and move it themselves. */
class GameClock
{
public:
    virtual ~GameClock() = default;

    virtual double getHiResMs() const = 0;
    virtual std::uint32_t getMs() const = 0;
};

/** A clock that stands still until it is moved. Both readings move together. */
class ManualGameClock final : public GameClock
{
public:
    explicit ManualGameClock (double startMs = 1000.0) noexcept : nowMs (startMs) {}

    double getHiResMs() const override { return nowMs; }
    std::uint32_t getMs() const override { return (std::uint32_t) (std::uint64_t) nowMs; }

    void advanceMs (double ms) noexcept { nowMs += ms; }
    void setMs (double ms) noexcept { nowMs = ms; }

private:
    double nowMs;
};

} // namespace morva::game
