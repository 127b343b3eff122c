#include "ToneStage.h"

#include "DspMath.h"
#include "LaneBiquad.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    // The pairs of the lanes' own types join next to the filter pairs defined here.
    using morva::dsp::joinPairs;

    /** Sections of both channels side by side; taken from the channels' filters before a
        stretch and their states handed back after it. */
    template <int N>
    struct SectionLanes
    {
        std::array<LaneBiquad<StereoLanes>, (std::size_t) N> s;

        template <typename Filter>
        LANES_INLINE void load (Filter& left, Filter& right, int first = 0) noexcept
        {
            for (int i = 0; i < N; ++i)
                s[(std::size_t) i] = joinSections (left.section (first + i), right.section (first + i));
        }

        template <typename Filter>
        LANES_INLINE void store (Filter& left, Filter& right, int first = 0) const noexcept
        {
            for (int i = 0; i < N; ++i)
                splitSections (s[(std::size_t) i], left.section (first + i), right.section (first + i));
        }
    };

    /** The low cut's output of both channels: section output index + 1 mixed towards the next
        by fraction, as LowCutFilter::process. Both channels share frequency and slope. */
    template <int index>
    LANES_INLINE StereoLanes lowCutLanes (SectionLanes<4>& f, StereoLanes x, double fraction) noexcept
    {
        const StereoLanes y1 = f.s[0].process (x);
        const StereoLanes y2 = f.s[1].process (y1);
        const StereoLanes y3 = f.s[2].process (y2);
        const StereoLanes y4 = f.s[3].process (y3);
        const StereoLanes y[5] = { y1, y2, y3, y4, y4 };
        return y[index] + (y[index + 1] - y[index]) * fraction;
    }

    template <int index>
    LANES_INLINE void runLowCutLanes (SectionLanes<4>& f, double* left, double* right, int n, double fraction) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const StereoLanes y = lowCutLanes<index> (f, StereoLanes { left[i], right[i] }, fraction);
            left[i] = y[0];
            right[i] = y[1];
        }
    }

    /** The state half of a pair (the coefficients are not taken back). */
    LANES_INLINE LaneBiquad<StereoLanes> statePair (const LaneBiquad<FourLanes>& s, bool second) noexcept
    {
        const auto half = [second] (FourLanes v) __attribute__ ((always_inline)) { return second ? secondPair (v) : firstPair (v); };
        LaneBiquad<StereoLanes> h;
        h.x1 = half (s.x1), h.x2 = half (s.x2), h.y1 = half (s.y1), h.y2 = half (s.y2);
        return h;
    }

    /** The state of one half of a pair of sections back into its two-lane section. */
    LANES_INLINE void takeState (LaneBiquad<StereoLanes>& to, const LaneBiquad<FourLanes>& from, bool second) noexcept
    {
        const LaneBiquad<StereoLanes> h = statePair (from, second);
        to.x1 = h.x1, to.x2 = h.x2, to.y1 = h.y1, to.y2 = h.y2;
    }

    /** The low cut's four sections as a pipeline of two four-lane vectors, sections 1 and 2 in
        one, 3 and 4 in the other, each section a sample behind the one before it: the four
        steps of a sample take two vector steps. A stretch fills the pipeline and drains it with
        the sections alone; every section still sees its samples in order. */
    template <int index>
    LANES_INLINE void runLowCutPipelined (SectionLanes<4>& f, double* left, double* right, int m, double fraction) noexcept
    {
        constexpr int stretchLength = 64;
        StereoLanes y[4][stretchLength]; // y[k][t]: section k + 1's output of sample t
        const auto in = [left, right] (int t) __attribute__ ((always_inline)) { return StereoLanes { left[t], right[t] }; };

        y[0][0] = f.s[0].process (in (0));
        y[0][1] = f.s[0].process (in (1));
        y[1][0] = f.s[1].process (y[0][0]);
        y[0][2] = f.s[0].process (in (2));
        y[1][1] = f.s[1].process (y[0][1]);
        y[2][0] = f.s[2].process (y[1][0]);

        LaneBiquad<FourLanes> first = joinPairs (f.s[0], f.s[1]), second = joinPairs (f.s[2], f.s[3]);
        FourLanes a = joinPairs (y[0][2], y[1][1]); // the last step's outputs: section 1 at t - 1, 2 at t - 2
        FourLanes b = joinPairs (y[2][0], y[2][0]); // section 3 at t - 3 (then section 4 at t - 4)
        for (int t = 3; t < m; ++t)
        {
            const FourLanes nextA = first.process (joinPairs (in (t), firstPair (a)));
            b = second.process (joinPairs (secondPair (a), firstPair (b)));
            a = nextA;
            y[0][t] = firstPair (a);
            y[1][t - 1] = secondPair (a);
            y[2][t - 2] = firstPair (b);
            y[3][t - 3] = secondPair (b);
        }
        takeState (f.s[0], first, false);
        takeState (f.s[1], first, true);
        takeState (f.s[2], second, false);
        takeState (f.s[3], second, true);

        y[1][m - 1] = f.s[1].process (y[0][m - 1]);
        y[2][m - 2] = f.s[2].process (y[1][m - 2]);
        y[3][m - 3] = f.s[3].process (y[2][m - 3]);
        y[2][m - 1] = f.s[2].process (y[1][m - 1]);
        y[3][m - 2] = f.s[3].process (y[2][m - 2]);
        y[3][m - 1] = f.s[3].process (y[2][m - 1]);

        constexpr int upper = index < 3 ? index + 1 : 3; // the fourth output stands for the fifth
        for (int t = 0; t < m; ++t)
        {
            const StereoLanes lower = y[index][t];
            const StereoLanes out = lower + (y[upper][t] - lower) * fraction;
            left[t] = out[0];
            right[t] = out[1];
        }
    }

    template <int index, bool pipelined>
    LANES_INLINE void runLowCutStretches (SectionLanes<4>& f, double* left, double* right, int n, double fraction) noexcept
    {
        constexpr int stretchLength = 64;
        if constexpr (pipelined)
        {
            for (int start = 0; start < n; start += stretchLength)
            {
                const int m = std::min (stretchLength, n - start);
                if (m >= 4)
                    runLowCutPipelined<index> (f, left + start, right + start, m, fraction);
                else
                    runLowCutLanes<index> (f, left + start, right + start, m, fraction);
            }
        }
        else
        {
            runLowCutLanes<index> (f, left, right, n, fraction);
        }
    }

    /** Both channels' low cuts over a block, the blend's index fixed for the loop; pipelined
        where four lanes are at hand. */
    template <bool pipelined>
    LANES_INLINE void runLowCut (LowCutFilter& l, LowCutFilter& r, double* left, double* right, int n) noexcept
    {
        SectionLanes<4> cut;
        cut.load (l, r);
        const double fraction = l.getBlendFraction();
        switch (l.getBlendIndex())
        {
            case 0: runLowCutStretches<0, pipelined> (cut, left, right, n, fraction); break;
            case 1: runLowCutStretches<1, pipelined> (cut, left, right, n, fraction); break;
            case 2: runLowCutStretches<2, pipelined> (cut, left, right, n, fraction); break;
            default: runLowCutStretches<3, pipelined> (cut, left, right, n, fraction); break;
        }
        cut.store (l, r);
    }

    /** One state-variable section of both channels (or two sections, in four lanes), as
        TptState::process in each lane. The increments of a ramp use the same type, their states
        unused. */
    template <typename V>
    struct TptLanes
    {
        V a1, a2, a3, m0, m1, m2;
        V c1, c2;

        LANES_INLINE V process (V x) noexcept
        {
            const V v3 = x - c2;
            const V band = a1 * c1 + a2 * v3;
            const V low = c2 + a2 * c1 + a3 * v3;
            c1 = 2.0 * band - c1;
            c2 = 2.0 * low - c2;
            return m0 * x + m1 * band + m2 * low;
        }

        LANES_INLINE void takeCoefficients (const TptLanes& from) noexcept
        {
            a1 = from.a1, a2 = from.a2, a3 = from.a3;
            m0 = from.m0, m1 = from.m1, m2 = from.m2;
        }

        LANES_INLINE void addCoefficients (const TptLanes& d) noexcept
        {
            a1 += d.a1;
            a2 += d.a2;
            a3 += d.a3;
            m0 += d.m0;
            m1 += d.m1;
            m2 += d.m2;
        }
    };

    LANES_INLINE TptLanes<StereoLanes> joinTpt (const TptCoefficients& a, const TptCoefficients& b,
                                                const TptState& sa = {}, const TptState& sb = {}) noexcept
    {
        return { StereoLanes { a.a1, b.a1 }, StereoLanes { a.a2, b.a2 }, StereoLanes { a.a3, b.a3 },
                 StereoLanes { a.m0, b.m0 }, StereoLanes { a.m1, b.m1 }, StereoLanes { a.m2, b.m2 },
                 StereoLanes { sa.c1, sb.c1 }, StereoLanes { sa.c2, sb.c2 } };
    }

    LANES_INLINE TptLanes<FourLanes> joinPairs (const TptLanes<StereoLanes>& a, const TptLanes<StereoLanes>& b) noexcept
    {
        return { joinPairs (a.a1, b.a1), joinPairs (a.a2, b.a2), joinPairs (a.a3, b.a3),
                 joinPairs (a.m0, b.m0), joinPairs (a.m1, b.m1), joinPairs (a.m2, b.m2),
                 joinPairs (a.c1, b.c1), joinPairs (a.c2, b.c2) };
    }

    /** The air band's three parallel paths, in either realisation: section 0 (the shelf), 1-2
        (fourth order) and 3-6 (eighth order). Two sections of both channels share each four-lane
        vector: 1 and 3 on the input, 2 and 4 on their outputs, 0 on the input beside 5 on 4's
        output; 6 runs alone. Every section still sees its own samples in order, so each lane
        computes what the section computes alone. */
    template <typename Pair, typename Single>
    struct AirPaths
    {
        using PairType = Pair;
        Pair p13, p24, p05;
        Single s6;

        // The sections in each pair's first and second half.
        static constexpr int firstOf[3] = { 1, 2, 0 };
        static constexpr int secondOf[3] = { 3, 4, 5 };

        struct Outputs
        {
            StereoLanes z0, z4, z8;
        };

        LANES_INLINE Outputs process (StereoLanes x) noexcept
        {
            const FourLanes o24 = p24.process (p13.process (joinPairs (x, x)));
            const FourLanes o05 = p05.process (joinPairs (x, secondPair (o24)));
            return { firstPair (o05), firstPair (o24), s6.process (secondPair (o05)) };
        }

        /** Builds every section from its two-lane form, section (i) for section i. */
        template <typename Section>
        LANES_INLINE void assemble (Section section) noexcept
        {
            Pair* pairs[3] = { &p13, &p24, &p05 };
            for (int k = 0; k < 3; ++k)
                *pairs[k] = joinPairs (section (firstOf[k]), section (secondOf[k]));
            s6 = section (6);
        }
    };

    /** Both channels' state-variable air bands side by side: each lane does what
        SmoothedAirBand::process does with its channel's coefficients, which the channels' own
        objects keep ramping and gliding. */
    struct SmoothedAirLanes
    {
        using Paths = AirPaths<TptLanes<FourLanes>, TptLanes<StereoLanes>>;
        Paths paths, steps;
        StereoLanes w0, w1, w2, cut, dw0, dw1, dw2, dcut;

        /** The coefficients in use and their ramp steps, from both channels. */
        LANES_INLINE void takeCoefficients (const SmoothedAirBand& l, const SmoothedAirBand& r) noexcept
        {
            steps.assemble ([&] (int i) __attribute__ ((always_inline))
                            { return joinTpt (l.sectionStep ((std::size_t) i), r.sectionStep ((std::size_t) i)); });
            dw0 = StereoLanes { l.weightsStep()[0], r.weightsStep()[0] };
            dw1 = StereoLanes { l.weightsStep()[1], r.weightsStep()[1] };
            dw2 = StereoLanes { l.weightsStep()[2], r.weightsStep()[2] };
            dcut = StereoLanes { l.cutWeightStep(), r.cutWeightStep() };
            takeCoefficientsInUse (l, r);
        }

        /** One ramp step of both channels, as each channel's own ramp takes it. */
        LANES_INLINE void rampStep() noexcept
        {
            paths.p13.addCoefficients (steps.p13);
            paths.p24.addCoefficients (steps.p24);
            paths.p05.addCoefficients (steps.p05);
            paths.s6.addCoefficients (steps.s6);
            w0 += dw0;
            w1 += dw1;
            w2 += dw2;
            cut += dcut;
        }

        LANES_INLINE void takeCoefficientsInUse (const SmoothedAirBand& l, const SmoothedAirBand& r) noexcept
        {
            // The states stay where they are.
            Paths fresh;
            fresh.assemble ([&] (int i) __attribute__ ((always_inline))
                            { return joinTpt (l.sectionInUse ((std::size_t) i), r.sectionInUse ((std::size_t) i)); });
            paths.p13.takeCoefficients (fresh.p13);
            paths.p24.takeCoefficients (fresh.p24);
            paths.p05.takeCoefficients (fresh.p05);
            paths.s6.takeCoefficients (fresh.s6);
            w0 = StereoLanes { l.weightsInUse()[0], r.weightsInUse()[0] };
            w1 = StereoLanes { l.weightsInUse()[1], r.weightsInUse()[1] };
            w2 = StereoLanes { l.weightsInUse()[2], r.weightsInUse()[2] };
            cut = StereoLanes { l.cutWeightInUse(), r.cutWeightInUse() };
        }

        LANES_INLINE void load (SmoothedAirBand& l, SmoothedAirBand& r) noexcept
        {
            paths.assemble ([&] (int i) __attribute__ ((always_inline))
                            {
                                const auto k = (std::size_t) i;
                                return joinTpt (l.sectionInUse (k), r.sectionInUse (k), l.sectionState (k), r.sectionState (k));
                            });
            takeCoefficients (l, r);
        }

        LANES_INLINE void store (SmoothedAirBand& l, SmoothedAirBand& r) const noexcept
        {
            const auto put = [&] (int i, StereoLanes c1, StereoLanes c2) __attribute__ ((always_inline))
            {
                l.sectionState ((std::size_t) i) = { c1[0], c2[0] };
                r.sectionState ((std::size_t) i) = { c1[1], c2[1] };
            };
            const Paths::PairType* pairs[3] = { &paths.p13, &paths.p24, &paths.p05 };
            for (int k = 0; k < 3; ++k)
            {
                put (Paths::firstOf[k], firstPair (pairs[k]->c1), firstPair (pairs[k]->c2));
                put (Paths::secondOf[k], secondPair (pairs[k]->c1), secondPair (pairs[k]->c2));
            }
            put (6, paths.s6.c1, paths.s6.c2);
        }

        LANES_INLINE StereoLanes process (StereoLanes x) noexcept
        {
            const auto z = paths.process (x);
            const StereoLanes blend = w0 * z.z0 + w1 * z.z4 + w2 * z.z8;
            const StereoLanes zero {}, one = splat<StereoLanes> (1.0);
            return select (cut > zero, select (cut >= one, blend, z.z0 + (blend - z.z0) * cut), z.z0);
        }
    };

    /** The direct-form air band of both channels, as AirBandFilter::process in each lane. */
    struct DirectAirLanes
    {
        using Paths = AirPaths<LaneBiquad<FourLanes>, LaneBiquad<StereoLanes>>;
        Paths paths;

        LANES_INLINE void load (AirBandFilter& l, AirBandFilter& r) noexcept
        {
            paths.assemble ([&] (int i) __attribute__ ((always_inline)) { return joinSections (l.section (i), r.section (i)); });
        }

        LANES_INLINE void store (AirBandFilter& l, AirBandFilter& r) const noexcept
        {
            const Paths::PairType* pairs[3] = { &paths.p13, &paths.p24, &paths.p05 };
            for (int k = 0; k < 3; ++k)
            {
                splitSections (statePair (*pairs[k], false), l.section (Paths::firstOf[k]), r.section (Paths::firstOf[k]));
                splitSections (statePair (*pairs[k], true), l.section (Paths::secondOf[k]), r.section (Paths::secondOf[k]));
            }
            splitSections (paths.s6, l.section (6), r.section (6));
        }
    };

    constexpr double lowCutFrequencyStep = 0.01;
    constexpr double lowCutAmountStep = 0.001;
    constexpr double airFrequencyStep = 0.5;
    constexpr double airGainStep = 0.001;
    constexpr double airSlopeStep = 0.0005;
    constexpr double airActiveGainDb = 0.001;
    constexpr double airActiveSlope = 0.0005;
}

void ToneStage::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (auto& a : airBand)
    {
        a.setSampleRate (sampleRate);
        a.updateCoefficients();
        a.reset();
    }

    for (auto& s : smoothedAirBand)
    {
        s.setSampleRate (sampleRate);
        s.reset();
    }

    crossfadeStep = 1.0 / std::max (crossfadeSeconds * sampleRate, 1.0);
    crossfadeSnap = true;

    for (auto* set : { &lowCutPre, &lowCutPost })
    {
        for (auto& f : *set)
        {
            f.setSampleRate (sampleRate);
            f.setup (f.getFrequency(), f.getAmount());
            f.reset();
        }
    }
    lastLowCutHz = -1.0;

    peak.prepare (sampleRate);
    peak.restart();
}

void ToneStage::reset() noexcept
{
    for (auto& a : airBand)
        a.reset();
    for (auto& s : smoothedAirBand)
        s.reset();
    crossfade = crossfadeTarget;
    for (auto* set : { &lowCutPre, &lowCutPost })
        for (auto& f : *set)
            f.reset();
    peak.restart();
}

void ToneStage::clearAllStates() noexcept
{
    for (auto& a : airBand)
        a.reset();
    for (auto& s : smoothedAirBand)
    {
        s.clearState();
        s.retune();
    }
    for (auto* set : { &lowCutPre, &lowCutPost })
        for (auto& f : *set)
            f.reset();
    // The peak band restarts from silence too, whatever its own switch did meanwhile.
    peak.restart();
}

void ToneStage::clearTinyStates() noexcept
{
    for (auto& a : airBand)
        a.clearTinyStates();
    for (auto& s : smoothedAirBand)
        s.clearTinyStates();
    for (auto* set : { &lowCutPre, &lowCutPost })
        for (auto& f : *set)
            f.clearTinyStates();
    peak.clearTinyStates();
}

void ToneStage::updateBlock (const ToneStageSettings& s) noexcept
{
    clearTinyStates();

    if (s.on != lastOn)
    {
        clearAllStates();
        crossfadeSnap = true;
        lastOn = s.on;
    }

    on = s.on;
    if (! on)
    {
        lowCutActive = airActive = false;
        return;
    }

    // Low cut: eq_q 0.5..1.5 is the slope amount 0..1 (12 to 48 dB per octave).
    const double f = s.autoEq ? s.autoEqLowCutHz : s.lowCutHz;
    const double amount = clampValue (s.lowCutSlope - 0.5, 0.0, 1.0);
    if (std::abs (f - lastLowCutHz) > lowCutFrequencyStep || std::abs (amount - lastLowCutAmount) > lowCutAmountStep)
    {
        for (auto* set : { &lowCutPre, &lowCutPost })
            for (auto& filter : *set)
                filter.setup (f, amount);
        lastLowCutHz = f;
        lastLowCutAmount = amount;
    }
    lowCutHz = f;
    lowCutActive = s.lowCutOn && f > lowCutActiveHz;

    // Air band.
    const bool autoAir = s.autoEq && s.autoEqAir;
    const double airHz = autoAir ? s.autoEqAirHz : s.airHz;
    const double airGainDb = autoAir ? s.autoEqAirGainDb : s.airGainDb;
    const double airSlope = autoAir ? s.autoEqAirSlope : s.airSlope;

    if (std::abs (airHz - lastAirHz) > airFrequencyStep
        || std::abs (airGainDb - lastAirGainDb) > airGainStep
        || std::abs (airSlope - lastAirSlope) > airSlopeStep)
    {
        for (auto& band : smoothedAirBand)
            band.moveTo (airHz, airGainDb, airSlope);
        lastAirHz = airHz;
        lastAirGainDb = airGainDb;
        lastAirSlope = airSlope;
        airUpdatePending = true;
    }

    crossfadeTarget = airHz < airCrossoverHz ? 1.0 : 0.0;
    if (crossfadeSnap)
    {
        crossfade = crossfadeTarget;
        crossfadeSnap = false;
    }

    // The direct form is left alone while it is fading out, so the fade never hears it jump.
    const bool fadingToStateVariable = crossfadeTarget >= 1.0 && crossfade < 1.0;
    if (airUpdatePending && ! fadingToStateVariable)
    {
        for (auto& band : airBand)
            band.updateCoefficients (std::max (lastAirHz, airCrossoverHz), lastAirGainDb, clampValue (lastAirSlope, 0.0, 1.0));
        airUpdatePending = false;
    }

    airActive = s.airOn && (std::abs (airGainDb) > airActiveGainDb || airSlope > airActiveSlope);

    // Vuvir Ede: AUTO EQ's peak while its analysis is in the peak phase, else the user's band
    // unless muted.
    const bool autoPeak = s.autoEq && s.autoEqPeakPhase;
    if (autoPeak)
        peak.updateBlock (true, s.autoEqPeakHz, s.autoEqPeakGainDb, s.autoEqPeakQ);
    else
        peak.updateBlock (s.peakOn && ! s.peakMute, s.peakHz, s.peakGainDb, s.peakQ);
}

void ToneStage::runMono (double* x, int m) noexcept
{
    if (lowCutActive)
        for (int i = 0; i < m; ++i)
            x[i] = lowCutPre[0].process (x[i]);

    if (airActive)
    {
        for (int i = 0; i < m; ++i)
        {
            // Both realisations always run, so the cross-fade meets two settled filters.
            const double a = airBand[0].process (x[i]);
            const double b = smoothedAirBand[0].process (x[i]);
            const double f = crossfadeRun[(std::size_t) i];
            x[i] = f <= 0.0 ? a : (f >= 1.0 ? b : a + (b - a) * f);
        }
    }

    if (peak.isProcessing())
        for (int i = 0; i < m; ++i)
            x[i] = peak.process (0, x[i]);
}

LANES_INLINE void ToneStage::runSmoothedAir (const double* left, const double* right, int m) noexcept
{
    // The state-variable realisation: both channels in lanes, the coefficients taken again
    // whenever either channel's glide or ramp moved them.
    SmoothedAirLanes smoothed;
    smoothed.load (smoothedAirBand[0], smoothedAirBand[1]);
    if (smoothedAirBand[0].isGliding() || smoothedAirBand[1].isGliding())
    {
        for (int i = 0; i < m; ++i)
        {
            using Step = SmoothedAirBand::Step;
            const Step leftStep = smoothedAirBand[0].stepControl();
            const Step rightStep = smoothedAirBand[1].stepControl();
            if (leftStep == Step::increment && rightStep == Step::increment)
                smoothed.rampStep();
            else if (leftStep != Step::none || rightStep != Step::none)
                smoothed.takeCoefficients (smoothedAirBand[0], smoothedAirBand[1]);
            const StereoLanes z = smoothed.process (StereoLanes { left[i], right[i] });
            smoothedRun[0][(std::size_t) i] = z[0];
            smoothedRun[1][(std::size_t) i] = z[1];
        }
    }
    // At rest the control has nothing to do. The cross-fade moves one way within a block, so
    // when neither end of the stretch hears this realisation no sample does: only its state runs.
    else if (crossfadeRun[0] > 0.0 || crossfadeRun[(std::size_t) m - 1] > 0.0)
    {
        for (int i = 0; i < m; ++i)
        {
            const StereoLanes z = smoothed.process (StereoLanes { left[i], right[i] });
            smoothedRun[0][(std::size_t) i] = z[0];
            smoothedRun[1][(std::size_t) i] = z[1];
        }
    }
    else
    {
        for (int i = 0; i < m; ++i)
            smoothed.paths.process (StereoLanes { left[i], right[i] });
    }
    smoothed.store (smoothedAirBand[0], smoothedAirBand[1]);
}

template <typename E>
LANES_INLINE void ToneStage::stereoLanes (double* left, double* right, int m) noexcept
{
    if (lowCutActive)
        runLowCut<(LaneTraits<E>::count >= 4)> (lowCutPre[0], lowCutPre[1], left, right, m);

    if (airActive)
    {
        runSmoothedAir (left, right, m);

        DirectAirLanes air;
        air.load (airBand[0], airBand[1]);
        const auto& w = airBand[0].getWeights();
        const bool blendCut = airBand[0].usesCutBlend();
        for (int i = 0; i < m; ++i)
        {
            const auto y = air.paths.process (StereoLanes { left[i], right[i] });
            const StereoLanes a = blendCut ? w[0] * y.z0 + w[1] * y.z4 + w[2] * y.z8 : y.z0;
            // Both realisations always run, so the cross-fade meets two settled filters.
            const double f = crossfadeRun[(std::size_t) i];
            StereoLanes out = a;
            if (f > 0.0)
            {
                const StereoLanes b { smoothedRun[0][(std::size_t) i], smoothedRun[1][(std::size_t) i] };
                out = f >= 1.0 ? b : a + (b - a) * f;
            }
            left[i] = out[0];
            right[i] = out[1];
        }
        air.store (airBand[0], airBand[1]);
    }

    if (peak.isProcessing())
    {
        auto lanes = peak.loadLanes();
        for (int i = 0; i < m; ++i)
        {
            const StereoLanes y = lanes.process (StereoLanes { left[i], right[i] });
            left[i] = y[0];
            right[i] = y[1];
        }
        peak.storeLanes (lanes);
    }
}

template <typename E>
LANES_INLINE void ToneStage::postLowCutLanes (double* left, double* right, int n) noexcept
{
    runLowCut<(LaneTraits<E>::count >= 4)> (lowCutPost[0], lowCutPost[1], left, right, n);
}

BASELINE_VERSION void ToneStage::runStereo (double* left, double* right, int m) noexcept { stereoLanes<StereoLanes> (left, right, m); }
BASELINE_VERSION void ToneStage::runPostLowCutStereo (double* left, double* right, int n) noexcept { postLowCutLanes<StereoLanes> (left, right, n); }
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void ToneStage::runStereo (double* left, double* right, int m) noexcept { stereoLanes<FourLanes> (left, right, m); }
AVX2_VERSION void ToneStage::runPostLowCutStereo (double* left, double* right, int n) noexcept { postLowCutLanes<FourLanes> (left, right, n); }
#endif

} // namespace morva::dsp
