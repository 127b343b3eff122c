/*
 * One atomic stamp shared by all threads, updated without locks by compare-and-swap.
 */
#include "LastActivity.h"

#include <atomic>

namespace morva
{
namespace
{
std::atomic<juce::uint32> lastActivity { 0 };
} // namespace

void stampLastActivity (juce::uint32 nowMs) noexcept
{
    auto stored = lastActivity.load();
    // A failed compare_exchange_weak reloads stored, so the loop tests again against the newest
    // stamp and stops once it is no longer older.
    while (nowMs > stored || stored - nowMs > 1000)
        if (lastActivity.compare_exchange_weak (stored, nowMs))
            return;
}

void stampLastActivity() noexcept
{
    stampLastActivity (juce::Time::getMillisecondCounter());
}

juce::uint32 getLastActivityTime() noexcept
{
    return lastActivity.load();
}

} // namespace morva
