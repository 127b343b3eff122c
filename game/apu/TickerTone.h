#pragma once

#include "VoiceSource.h"

namespace morva::game
{

/** The ticking tone on the first pulse voice: it lasts a short while after each renewal, so
    the play logic keeps it going by renewing it every frame while a count runs. */
class TickerTone
{
public:
    /** How long one renewal keeps it ticking, after the chip's scheduling lead. */
    static constexpr double hold = 0.12;

    /** Starts (when it had stopped), renews or, with frequency <= 0, stops the ticking. */
    void set (double frequency, double now, double lead) noexcept;
    void stop() noexcept { end = 0.0; }

    bool isTicking (double t) const noexcept { return start <= t && t < end; }
    double getStart() const noexcept { return start; }

    /** A 40 ms tick, decaying in sixteenths. */
    VoiceSource sourceAt (double t) const noexcept;

private:
    double frequency = 0.0;
    double start = 0.0;
    double end = 0.0;
};

} // namespace morva::game
