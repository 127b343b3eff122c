/*
 * Moves the three two-lane band computers into and out of the eight-lane layout. load() copies
 * each computer's spread constants into every part's Constants, and its detectors, gate factor and
 * last gain into lane vectors. store() splits those states back out per band. Both map lane 2 b +
 * ch to band b, channel ch, with lanes 6 and 7 repeating the high band. Call load() before
 * process() or follow() and store() after, so the computers carry on from where the lanes stopped.
 */
#include "BandGainLanes.h"

namespace morva::dsp
{

namespace
{
    // Lane 2 b + ch holds band b, channel ch; the spare pair repeats the high band.
    constexpr int bandOfLane (int lane) noexcept { return lane / 2 < 3 ? lane / 2 : 2; }

    template <typename E, typename Read>
    std::array<E, BandGainLanes<E>::parts> gather (Read read) noexcept
    {
        constexpr int width = LaneTraits<E>::count;
        std::array<E, BandGainLanes<E>::parts> v {};
        for (int lane = 0; lane < BandGainLanes<E>::lanes; ++lane)
            v[(std::size_t) (lane / width)][lane % width] = read (bandOfLane (lane))[lane % 2];
        return v;
    }

    template <typename E>
    StereoLanes bandOf (const std::array<E, BandGainLanes<E>::parts>& v, int band) noexcept
    {
        constexpr int width = LaneTraits<E>::count;
        const int lane = 2 * band;
        // Both widths are even and lane is even, so a band's two channels never straddle two
        // parts: with width 2, band 1 is part 1, slots 0 and 1.
        return StereoLanes { v[(std::size_t) (lane / width)][lane % width], v[(std::size_t) (lane / width)][lane % width + 1] };
    }
}

template <typename E>
void BandGainLanes<E>::load (const std::array<Computer, 3>& computers) noexcept
{
    using Narrow = Computer::Spread;
    const auto spread = [&computers] (StereoLanes Narrow::*member)
    {
        return gather<E> ([&] (int band) { return computers[(std::size_t) band].spread().*member; });
    };
    const std::pair<E Constants::*, StereoLanes Narrow::*> fields[] = {
        { &Constants::floor, &Narrow::floor },
        { &Constants::ceiling, &Narrow::ceiling },
        { &Constants::floorDb, &Narrow::floorDb },
        { &Constants::ceilingDb, &Narrow::ceilingDb },
        { &Constants::downRatio, &Narrow::downRatio },
        { &Constants::upRatio, &Narrow::upRatio },
        { &Constants::attack, &Narrow::attack },
        { &Constants::release, &Narrow::release },
        { &Constants::gateThreshold, &Narrow::gateThreshold },
        { &Constants::gateRelease, &Narrow::gateRelease },
        { &Constants::gateSmoothing, &Narrow::gateSmoothing },
        { &Constants::maxGainDb, &Narrow::maxGainDb },
        { &Constants::gateStartPower, &Narrow::gateStartPower },
        { &Constants::gateEndPower, &Narrow::gateEndPower },
    };
    // Each field is gathered once across the three bands, then copied part by part.
    for (const auto& [wide, narrow] : fields)
    {
        const auto v = spread (narrow);
        for (int q = 0; q < parts; ++q)
            k[(std::size_t) q].*wide = v[(std::size_t) q];
    }

    const auto state = [&computers] (StereoLanes Computer::*member)
    {
        return gather<E> ([&] (int band) { return computers[(std::size_t) band].*member; });
    };
    downDetector = state (&Computer::downDetector);
    upDetector = state (&Computer::upDetector);
    gateDetector = state (&Computer::gateDetector);
    gateFactor = state (&Computer::gateFactor);
    lastGain = state (&Computer::gain);
}

template <typename E>
void BandGainLanes<E>::store (std::array<Computer, 3>& computers) const noexcept
{
    // Only these five states go back: the computers keep their own constants and warm-up counters,
    // and the spare lanes 6 and 7 are dropped.
    for (int b = 0; b < 3; ++b)
    {
        auto& c = computers[(std::size_t) b];
        c.downDetector = bandOf<E> (downDetector, b);
        c.upDetector = bandOf<E> (upDetector, b);
        c.gateDetector = bandOf<E> (gateDetector, b);
        c.gateFactor = bandOf<E> (gateFactor, b);
        c.gain = bandOf<E> (lastGain, b);
    }
}

// Explicit instantiations for the two- and four-lane vectors the header's shuffles handle.
template class BandGainLanes<StereoLanes>;
template class BandGainLanes<FourLanes>;

} // namespace morva::dsp
