#include "ToneStage.h"

#include "DspMath.h"
#include "LaneBiquad.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    /** Sections of both channels side by side; taken from the channels' filters before a
        stretch and their states handed back after it. */
    template <int N>
    struct SectionLanes
    {
        std::array<LaneBiquad<StereoLanes>, N> s;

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
    LANES_INLINE StereoLanes lowCutLanes (SectionLanes<4>& f, StereoLanes x, int index, double fraction) noexcept
    {
        const StereoLanes y1 = f.s[0].process (x);
        const StereoLanes y2 = f.s[1].process (y1);
        const StereoLanes y3 = f.s[2].process (y2);
        const StereoLanes y4 = f.s[3].process (y3);
        const StereoLanes y[5] = { y1, y2, y3, y4, y4 };
        return y[index] + (y[index + 1] - y[index]) * fraction;
    }

    /** Both channels' state-variable air bands side by side: each lane does what
        SmoothedAirBand::process does with its channel's coefficients, which the channels' own
        objects keep ramping and gliding. */
    struct SmoothedAirLanes
    {
        struct Section
        {
            StereoLanes a1, a2, a3, m0, m1, m2;
        };
        std::array<Section, SmoothedAirBand::numSections> k, dk;
        std::array<StereoLanes, SmoothedAirBand::numSections> c1, c2;
        StereoLanes w0, w1, w2, cut, dw0, dw1, dw2, dcut;

        /** The coefficients in use and their ramp steps, from both channels. */
        LANES_INLINE void takeCoefficients (const SmoothedAirBand& l, const SmoothedAirBand& r) noexcept
        {
            for (std::size_t i = 0; i < SmoothedAirBand::numSections; ++i)
            {
                const auto& a = l.sectionStep (i);
                const auto& b = r.sectionStep (i);
                dk[i] = { StereoLanes { a.a1, b.a1 }, StereoLanes { a.a2, b.a2 }, StereoLanes { a.a3, b.a3 },
                          StereoLanes { a.m0, b.m0 }, StereoLanes { a.m1, b.m1 }, StereoLanes { a.m2, b.m2 } };
            }
            dw0 = StereoLanes { l.weightsStep()[0], r.weightsStep()[0] };
            dw1 = StereoLanes { l.weightsStep()[1], r.weightsStep()[1] };
            dw2 = StereoLanes { l.weightsStep()[2], r.weightsStep()[2] };
            dcut = StereoLanes { l.cutWeightStep(), r.cutWeightStep() };
            takeCoefficientsInUse (l, r);
        }

        /** One ramp step of both channels, as each channel's own ramp takes it. */
        LANES_INLINE void rampStep() noexcept
        {
            for (std::size_t i = 0; i < SmoothedAirBand::numSections; ++i)
            {
                k[i].a1 += dk[i].a1;
                k[i].a2 += dk[i].a2;
                k[i].a3 += dk[i].a3;
                k[i].m0 += dk[i].m0;
                k[i].m1 += dk[i].m1;
                k[i].m2 += dk[i].m2;
            }
            w0 += dw0;
            w1 += dw1;
            w2 += dw2;
            cut += dcut;
        }

        LANES_INLINE void takeCoefficientsInUse (const SmoothedAirBand& l, const SmoothedAirBand& r) noexcept
        {
            for (std::size_t i = 0; i < SmoothedAirBand::numSections; ++i)
            {
                const auto& a = l.sectionInUse (i);
                const auto& b = r.sectionInUse (i);
                k[i] = { StereoLanes { a.a1, b.a1 }, StereoLanes { a.a2, b.a2 }, StereoLanes { a.a3, b.a3 },
                         StereoLanes { a.m0, b.m0 }, StereoLanes { a.m1, b.m1 }, StereoLanes { a.m2, b.m2 } };
            }
            w0 = StereoLanes { l.weightsInUse()[0], r.weightsInUse()[0] };
            w1 = StereoLanes { l.weightsInUse()[1], r.weightsInUse()[1] };
            w2 = StereoLanes { l.weightsInUse()[2], r.weightsInUse()[2] };
            cut = StereoLanes { l.cutWeightInUse(), r.cutWeightInUse() };
        }

        LANES_INLINE void load (SmoothedAirBand& l, SmoothedAirBand& r) noexcept
        {
            takeCoefficients (l, r);
            for (std::size_t i = 0; i < SmoothedAirBand::numSections; ++i)
            {
                c1[i] = StereoLanes { l.sectionState (i).c1, r.sectionState (i).c1 };
                c2[i] = StereoLanes { l.sectionState (i).c2, r.sectionState (i).c2 };
            }
        }

        LANES_INLINE void store (SmoothedAirBand& l, SmoothedAirBand& r) const noexcept
        {
            for (std::size_t i = 0; i < SmoothedAirBand::numSections; ++i)
            {
                l.sectionState (i) = { c1[i][0], c2[i][0] };
                r.sectionState (i) = { c1[i][1], c2[i][1] };
            }
        }

        LANES_INLINE StereoLanes section (std::size_t i, StereoLanes x) noexcept
        {
            const auto& s = k[i];
            const StereoLanes v3 = x - c2[i];
            const StereoLanes band = s.a1 * c1[i] + s.a2 * v3;
            const StereoLanes low = c2[i] + s.a2 * c1[i] + s.a3 * v3;
            c1[i] = 2.0 * band - c1[i];
            c2[i] = 2.0 * low - c2[i];
            return s.m0 * x + s.m1 * band + s.m2 * low;
        }

        LANES_INLINE StereoLanes process (StereoLanes x) noexcept
        {
            const StereoLanes z0 = section (0, x);
            const StereoLanes z4 = section (2, section (1, x));
            StereoLanes z8 = x;
            for (std::size_t i = 3; i < SmoothedAirBand::numSections; ++i)
                z8 = section (i, z8);
            const StereoLanes blend = w0 * z0 + w1 * z4 + w2 * z8;
            const StereoLanes zero {}, one = splat<StereoLanes> (1.0);
            return select (cut > zero, select (cut >= one, blend, z0 + (blend - z0) * cut), z0);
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
    peak.reset();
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

LANES_INLINE void ToneStage::stereoLanes (double* left, double* right, int m) noexcept
{
    if (lowCutActive)
    {
        SectionLanes<4> cut;
        cut.load (lowCutPre[0], lowCutPre[1]);
        const int index = lowCutPre[0].getBlendIndex();
        const double fraction = lowCutPre[0].getBlendFraction();
        for (int i = 0; i < m; ++i)
        {
            const StereoLanes y = lowCutLanes (cut, StereoLanes { left[i], right[i] }, index, fraction);
            left[i] = y[0];
            right[i] = y[1];
        }
        cut.store (lowCutPre[0], lowCutPre[1]);
    }

    if (airActive)
    {
        // The state-variable realisation: both channels in lanes, the coefficients taken again
        // whenever either channel's glide or ramp moved them.
        SmoothedAirLanes smoothed;
        smoothed.load (smoothedAirBand[0], smoothedAirBand[1]);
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
        smoothed.store (smoothedAirBand[0], smoothedAirBand[1]);

        SectionLanes<7> air;
        air.load (airBand[0], airBand[1]);
        const auto& w = airBand[0].getWeights();
        const bool blendCut = airBand[0].usesCutBlend();
        for (int i = 0; i < m; ++i)
        {
            const StereoLanes x { left[i], right[i] };
            const StereoLanes y0 = air.s[0].process (x);
            const StereoLanes y4 = air.s[2].process (air.s[1].process (x));
            const StereoLanes y8 = air.s[6].process (air.s[5].process (air.s[4].process (air.s[3].process (x))));
            const StereoLanes a = blendCut ? w[0] * y0 + w[1] * y4 + w[2] * y8 : y0;
            // Both realisations always run, so the cross-fade meets two settled filters.
            const StereoLanes b { smoothedRun[0][(std::size_t) i], smoothedRun[1][(std::size_t) i] };
            const double f = crossfadeRun[(std::size_t) i];
            const StereoLanes y = f <= 0.0 ? a : (f >= 1.0 ? b : a + (b - a) * f);
            left[i] = y[0];
            right[i] = y[1];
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

LANES_INLINE void ToneStage::postLowCutLanes (double* left, double* right, int n) noexcept
{
    SectionLanes<4> cut;
    cut.load (lowCutPost[0], lowCutPost[1]);
    const int index = lowCutPost[0].getBlendIndex();
    const double fraction = lowCutPost[0].getBlendFraction();
    for (int i = 0; i < n; ++i)
    {
        const StereoLanes y = lowCutLanes (cut, StereoLanes { left[i], right[i] }, index, fraction);
        left[i] = y[0];
        right[i] = y[1];
    }
    cut.store (lowCutPost[0], lowCutPost[1]);
}

BASELINE_VERSION void ToneStage::runStereo (double* left, double* right, int m) noexcept { stereoLanes (left, right, m); }
BASELINE_VERSION void ToneStage::runPostLowCutStereo (double* left, double* right, int n) noexcept { postLowCutLanes (left, right, n); }
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void ToneStage::runStereo (double* left, double* right, int m) noexcept { stereoLanes (left, right, m); }
AVX2_VERSION void ToneStage::runPostLowCutStereo (double* left, double* right, int n) noexcept { postLowCutLanes (left, right, n); }
#endif

} // namespace morva::dsp
