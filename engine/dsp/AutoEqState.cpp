/*
 * Runs the automatic EQ analysis and proposes a low cut, a peak cut and an air setting, each
 * gliding towards its target. analyse() sums band energies of the mid signal, and air and presence
 * energies while an air target is active; it glides the outputs only while there is signal and
 * closes a window each quarter second. closeWindow() smooths band levels and votes on the lowest
 * strong band, then moves from phase 1 to phase 2 after four windows. In phase 2 searchPeak()
 * votes on a resonance, while decideAir() takes the median air-to-presence tilt.
 * updateCompletion() reports done once everything is decided, frozen and settled.
 */
#include "AutoEqState.h"

#include "DspMath.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double startLevelDb = -90.0;
    constexpr double levelSmoothing = 0.45;
    constexpr double quietTopDb = -65.0;
    constexpr double strongBandRangeDb = 22.0;
    constexpr int decisionWindows = 35;     // decided once more windows than this were counted
    constexpr int phaseOneLength = 4;
    constexpr double peakProminenceDb = 3.5;
    constexpr int freezeWindows = 8;
    constexpr int airMinimumTilts = 8;
    constexpr int airDecisionTilts = 36;
    constexpr double settleRatio = 0.01;    // |ln(current / target)|

    double glideCoefficient (int numSamples, double fs, double seconds) noexcept
    {
        // Block step of a one-pole glide, 1 - e^(-n/(fs·T)); 512 samples at 48 kHz with T = 0.7 s
        // move about 1.5% of the way.
        return 1.0 - std::exp (-(double) numSamples / (fs * seconds));
    }

    /** Moves f towards target on a log scale, so a glide takes as long per octave up as down. */
    double glideGeometric (double f, double target, double k) noexcept
    {
        if (exactlyEqual (f, target))
            return f; // keeps a resting value bit-exact, so downstream filters see no change

        // Values under 1 Hz are floored so the logarithm stays finite.
        const double lf = std::log (std::max (f, 1.0));
        const double lt = std::log (std::max (target, 1.0));
        return std::exp (lf + k * (lt - lf));
    }

    bool withinRatio (double a, double b) noexcept
    {
        // A ratio of 0.01 in log means within about 1%: 100 and 101 Hz match, 100 and 102 Hz do
        // not.
        return std::abs (std::log (std::max (a, 1.0) / std::max (b, 1.0))) < settleRatio;
    }

    int knownClassOrNone (int materialClass) noexcept
    {
        return materialClass >= 0 && materialClass <= 13 ? materialClass : -1;
    }
} // namespace

double AutoEqState::bandCentre (int band) noexcept
{
    // Log-spaced centres from 30 Hz for band 0 up to 30 × 320 = 9.6 kHz for the last band.
    return 30.0 * std::pow (320.0, (double) band / (double) (numBands - 1));
}

AutoEqState::AirRange AutoEqState::airRangeForClass (int materialClass) noexcept
{
    // Classes 5 and 7 to 10 never change the air; any class outside 0..13 gets the -32..3 dB tilt
    // window.
    switch (knownClassOrNone (materialClass))
    {
        case 0:  return { true, -22.0, 1.0 };
        case 1:  return { true, -28.0, -5.0 };
        case 2:  return { true, -99.0, -8.0 };
        case 3:  return { true, -26.0, -6.0 };
        case 4:  return { true, -28.0, -2.0 };
        case 6:  return { true, -28.0, -6.0 };
        case 11: return { true, -32.0, -8.0 };
        case 12: return { true, -28.0, -5.0 };
        case 13: return { true, -24.0, -2.0 };
        case 5: case 7: case 8: case 9: case 10:
            return {};
        default: return { true, -32.0, 3.0 };
    }
}

AutoEqState::CutLimits AutoEqState::lowCutForClass (int materialClass) const noexcept
{
    // Per-class bounds on the proposed low cut, in hertz; class 0 keeps it at or below 20 Hz, and
    // classes 5 and 7 at or below 30 Hz.
    switch (knownClassOrNone (materialClass))
    {
        case 0:  return { 0.0, 20.0 };
        case 1:  return { 80.0, 320.0 };
        case 3:
        {
            // A cut only when the lowest bands carry nothing worth keeping.
            double top = -120.0;
            for (double level : bandLevel)
                top = std::max (top, level);

            // Quiet means all three lowest bands sit more than 18 dB under the loudest band.
            const bool lowBandsQuiet = bandLevel[0] < top - 18.0 && bandLevel[1] < top - 18.0 && bandLevel[2] < top - 18.0;
            return { lowBandsQuiet ? 80.0 : 0.0, 320.0 };
        }
        case 4:  return { 100.0, 320.0 };
        case 5:  return { 0.0, 30.0 };
        case 6:  return { 100.0, 320.0 };
        case 7:  return { 0.0, 30.0 };
        case 8:  return { 80.0, 320.0 };
        case 9:  return { 200.0, 320.0 };
        case 11: return { 100.0, 320.0 };
        case 12: return { 110.0, 320.0 };
        case 13: return { 80.0, 320.0 };
        default: return { 0.0, 320.0 };
    }
}

void AutoEqState::prepare (double fs) noexcept
{
    sampleRate = fs;
    // Analysis windows last a quarter second, and at least one sample.
    windowLength = std::max (1, (int) (0.25 * fs));
    windowCount = 0;

    for (int i = 0; i < numBands; ++i)
    {
        // A band-pass of constant 0 dB peak with Q 4 (alpha = sin w / 2Q); centres above 0.45·fs
        // are pulled down to stay below Nyquist.
        const double w = 2.0 * pi * std::min (bandCentre (i), 0.45 * fs) / fs;
        const double alpha = std::sin (w) / 8.0;
        bandB0[(size_t) i] = alpha / (1.0 + alpha);
        bandA1[(size_t) i] = -2.0 * std::cos (w) / (1.0 + alpha);
        bandA2[(size_t) i] = (1.0 - alpha) / (1.0 + alpha);
    }

    bandS1.fill (0.0);
    bandS2.fill (0.0);
    forgetDecisions();
    // phase is raised to at least 1 but otherwise kept, so a sample-rate change does not send a
    // phase-2 analysis back to phase 1.
    phase = std::max (phase, 1);

    const double cap = 0.45 * fs;
    // 0.5412 and 1.3066 are the section Qs of a fourth-order Butterworth, so each pair makes a
    // fourth-order filter: air spans 7 to 16 kHz, presence 1 to 4 kHz.
    designHighPass (airHigh1, std::min (7000.0, cap), fs, 0.5412);
    designHighPass (airHigh2, std::min (7000.0, cap), fs, 1.3066);
    designLowPass (airLow, std::min (16000.0, cap), fs, butterworthQ);
    designHighPass (presenceHigh1, std::min (1000.0, cap), fs, 0.5412);
    designHighPass (presenceHigh2, std::min (1000.0, cap), fs, 1.3066);
    designLowPass (presenceLow1, std::min (4000.0, cap), fs, 0.5412);
    designLowPass (presenceLow2, std::min (4000.0, cap), fs, 1.3066);

    restartAir();
}

void AutoEqState::forgetDecisions() noexcept
{
    // Levels start at -90 dB and smooth by 45% per window, so a band actually at -20 dB reads
    // -58.5 dB after one window, already above the -65 dB quiet limit.
    bandLevel.fill (startLevelDb);
    bandSum.fill (0.0);
    lowHistogram.fill (0);
    peakHistogram.fill (0);
    lowWindows = peakWindows = phaseOneWindows = 0;
    lastPeakBand = -1;
    peakRepeats = 0;
    lowCutDecided = peakDecided = false;
    decidedLowBand = -1;
    currentPeakBand = -1;
    decidedPeakFreq = 1000.0;
    decidedPeakQ = 2.2;
    // A frozen peak gain belongs to a decision, so it goes with it.
    frozen = false;
    settledWindows = 0;

    // Targets restart at the current values, so nothing moves until a window proposes something.
    lowCutTarget = lowCut;
    peakFreqTarget = peakFreq;
    peakGainTarget = peakGain;
    peakQTarget = peakQ;
    maximumCut = 320.0;
    minimumCut = 0.0;
    freezeCountdown = -1;
    // -2 means no class latched yet; -1 is a valid latched value for unclassified material.
    latchedClass = -2;
}

void AutoEqState::arm (const ArmSettings& s) noexcept
{
    windowCount = 0;
    airDecided = done = false;
    phase = 1;

    lowCut = clampValue (s.eqFreq, 20.0, 320.0);

    if (s.gpOn)
    {
        peakFreq = s.gpFreq;
        peakGain = s.gpGain;
        peakQ = s.gpQ;
    }
    else
    {
        peakFreq = 1000.0;
        peakGain = 0.0;
        peakQ = 2.2;
    }

    // forgetDecisions() copies the values set above into the targets, so it must come after them.
    forgetDecisions();

    // With air off the reference gain becomes 0, so the base target is 2 kHz flat.
    if (s.airOn)
        setTarget (s.airFreq, s.airGain, s.airSlope, false);
    else
        setTarget (s.airFreq, 0.0, 0.0, false);
}

void AutoEqState::setTarget (double frequency, double gainDb, double slope, bool keepReference) noexcept
{
    airFreq = clampValue (frequency, 20.0, 20000.0);
    airGain = gainDb;
    airSlope = clampValue (slope, 0.0, 1.0);

    // keepReference keeps the earlier reference, the base the analysis returns to when it finds no
    // reason to change the air.
    if (! keepReference)
    {
        referenceFreq = airFreq;
        referenceGain = airGain;
    }

    airTargetActive = true;
    // restartAir() first aims the targets at the new values; setAirBaseTargets() then overrides
    // them with the reference or 2 kHz flat, and the fallback copies that base.
    restartAir();
    setAirBaseTargets();
    fallbackFreq = airFreqTarget;
    fallbackGain = airGainTarget;
}

void AutoEqState::dropTarget() noexcept
{
    airTargetActive = false;
}

void AutoEqState::restartAir() noexcept
{
    for (Biquad* b : { &airHigh1, &airHigh2, &airLow, &presenceHigh1, &presenceHigh2, &presenceLow1, &presenceLow2 })
        b->reset();

    airEnergy = presenceEnergy = 0.0;
    airDecided = false;
    tiltCount = 0;
    tilts.fill (0.0);
    airClass = -1;
    medianTilt = 0.0;
    airFreqTarget = airFreq;
    airGainTarget = airGain;
    airSlopeTarget = airSlope;
}

void AutoEqState::setAirBaseTargets() noexcept
{
    // A reference that is flat (or a cut) gives no reason to keep its frequency.
    if (referenceGain > 0.05)
    {
        airFreqTarget = referenceFreq;
        airGainTarget = referenceGain;
    }
    else
    {
        airFreqTarget = 2000.0;
        airGainTarget = 0.0;
    }

    airSlopeTarget = 0.0;
}

bool AutoEqState::analyse (const float* left, const float* right, int numSamples, bool signalActive, int materialClass) noexcept
{
    if (numSamples <= 0)
        return false;

    for (int i = 0; i < numSamples; ++i)
    {
        // The mid signal: left and right are averaged, so stereo differences are not analysed.
        const double m = 0.5 * ((double) left[i] + (double) right[i]);

        for (size_t b = 0; b < (size_t) numBands; ++b)
        {
            // Transposed direct form II with b1 = 0 and b2 = -b0; y² builds the band's energy for
            // the window.
            const double y = bandB0[b] * m + bandS1[b];
            bandS1[b] = bandS2[b] - bandA1[b] * y;
            bandS2[b] = -bandB0[b] * m - bandA2[b] * y;
            bandSum[b] += y * y;
        }

        if (airTargetActive)
        {
            const double a = airLow.process (airHigh2.process (airHigh1.process (m)));
            const double p = presenceLow2.process (presenceLow1.process (presenceHigh2.process (presenceHigh1.process (m))));
            airEnergy += a * a;
            presenceEnergy += p * p;
        }
    }

    windowCount += numSamples;

    // Without signal nothing glides: a stopped transport must not drag the proposals.
    if (signalActive)
    {
        // 0.7 s glides the low cut, 0.87 s the peak and air frequency and gain; the air slope uses
        // 0.35 s below.
        const double k070 = glideCoefficient (numSamples, sampleRate, 0.7);
        const double k087 = glideCoefficient (numSamples, sampleRate, 0.87);

        lowCut = glideGeometric (lowCut, lowCutTarget, k070);

        if (phase == 2)
        {
            peakFreq = glideGeometric (peakFreq, peakFreqTarget, k087);
            peakQ += k087 * (peakQTarget - peakQ);
            // A decided cut deepens slowly, so the ear follows it; a frozen or provisional one moves quickly.
            const double kGain = (! peakDecided || frozen) ? k087 : glideCoefficient (numSamples, sampleRate, 4.0);
            peakGain += kGain * (peakGainTarget - peakGain);
        }

        if (airTargetActive)
        {
            airFreq = glideGeometric (airFreq, airFreqTarget, k087);
            airGain += k087 * (airGainTarget - airGain);
            airSlope += glideCoefficient (numSamples, sampleRate, 0.35) * (airSlopeTarget - airSlope);
        }
    }

    // A window closes on the block that crosses its length and counts all that block's samples, so
    // windows can run up to a block long.
    if (windowCount >= windowLength)
        return closeWindow (signalActive, materialClass);

    return false;
}

bool AutoEqState::closeWindow (bool signalActive, int materialClass) noexcept
{
    const double count = (double) windowCount;
    double top = -120.0;

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        // Mean power in dB, with 1e-12 keeping silence at -120 dB instead of minus infinity; each
        // window moves the level 45% of the way.
        const double d = 10.0 * std::log10 (bandSum[b] / count + 1.0e-12);
        bandLevel[b] += (d - bandLevel[b]) * levelSmoothing;
        bandSum[b] = 0.0;
        top = std::max (top, bandLevel[b]);
    }

    windowCount = 0;
    // Air and presence sums are taken and cleared before the quiet check, so a quiet window's
    // energy is discarded, not carried over.
    const double airClosing = airEnergy, presenceClosing = presenceEnergy;
    airEnergy = presenceEnergy = 0.0;

    // Quiet or stopped windows vote nothing, move no target and do not advance the phase.
    if (top < quietTopDb || ! signalActive)
        return false;

    const int cls = knownClassOrNone (materialClass);

    // Low cut: from the lowest band that carries real energy.
    int lowest = 0;
    // The lowest band within 22 dB of the loudest; the loudest band itself qualifies, so the loop
    // always finds one.
    for (int b = 0; b < numBands; ++b)
    {
        if (bandLevel[(size_t) b] >= top - strongBandRangeDb)
        {
            lowest = b;
            break;
        }
    }

    if (! lowCutDecided)
    {
        ++lowHistogram[(size_t) lowest];

        // Incrementing before comparing with > makes the decision fall on the 36th voting window.
        if (++lowWindows > decisionWindows)
        {
            // max_element returns the first maximum, so a tie goes to the lower band.
            decidedLowBand = (int) (std::max_element (lowHistogram.begin(), lowHistogram.end()) - lowHistogram.begin());
            lowCutDecided = true;
        }
    }

    const int band = lowCutDecided ? decidedLowBand : lowest;
    const double centre = bandCentre (band);
    // The cut sits at three quarters of the band centre: a 200 Hz band proposes 150 Hz; band 0, or
    // a result below 20 Hz, gives 20 Hz; at most 320 Hz.
    const double proposed = (band == 0 || 0.75 * centre < 20.0) ? 20.0 : std::min (320.0, 0.75 * centre);

    if (lowCutDecided)
    {
        // After the decision the class limits are latched from the first window that follows, so
        // later class changes no longer move the cut.
        if (latchedClass == -2)
        {
            latchedClass = cls;
            const CutLimits limits = lowCutForClass (cls);
            minimumCut = limits.minimum;
            maximumCut = limits.maximum;
        }
    }
    else
    {
        const CutLimits limits = lowCutForClass (cls);
        minimumCut = limits.minimum;
        maximumCut = limits.maximum;
    }

    // Class limits bound the proposal first, then 20..320 Hz: a 150 Hz proposal with limits
    // 200..320 gives 200 Hz.
    lowCutTarget = clampValue (std::min (std::max (proposed, minimumCut), maximumCut), 20.0, 320.0);

    // Phase 2 starts on the fourth counted window, one second of signal.
    if (phase == 1 && ++phaseOneWindows >= phaseOneLength)
        phase = 2;

    if (airTargetActive && ! airDecided)
        decideAir (airClosing, presenceClosing, lowCutDecided ? latchedClass : cls);

    if (phase == 2)
        searchPeak (top);

    return updateCompletion();
}

void AutoEqState::decideAir (double air, double presence, int classInUse) noexcept
{
    if (tiltCount < maxTilts)
        tilts[(size_t) tiltCount++] = 10.0 * std::log10 ((air + 1.0e-20) / (presence + 1.0e-20));

    setAirBaseTargets();

    // Under eight tilts the base targets stand and become the fallback.
    if (tiltCount < airMinimumTilts)
    {
        fallbackFreq = airFreqTarget;
        fallbackGain = airGainTarget;
        return;
    }

    // Median of the stored tilts (insertion sort: at most forty values).
    for (int i = 0; i < tiltCount; ++i)
    {
        const double v = tilts[(size_t) i];
        int j = i;
        for (; j > 0 && sortedTilts[(size_t) j - 1] > v; --j)
            sortedTilts[(size_t) j] = sortedTilts[(size_t) j - 1];
        sortedTilts[(size_t) j] = v;
    }

    const size_t half = (size_t) tiltCount / 2;
    // An even count averages the two middle values: tilts -30, -26, -24, -20 give -25 dB.
    medianTilt = (tiltCount % 2) != 0 ? sortedTilts[half] : 0.5 * (sortedTilts[half - 1] + sortedTilts[half]);
    airClass = classInUse;

    // Below 32 kHz the air band sits too close to Nyquist to judge.
    const AirRange range = airRangeForClass (classInUse);

    if (sampleRate >= 32000.0 && range.changesAir)
    {
        if (medianTilt < range.lower)
        {
            // Boost of 1 dB plus a quarter dB per dB of shortfall, at most 3 dB, rounded to 0.1
            // dB; its frequency falls 2 kHz per dB above 1, rounded to 100 Hz: tilt -30 against a
            // lower limit of -22 gives 3 dB at 8 kHz.
            const double g = std::round (std::min ((range.lower - medianTilt) * 0.25 + 1.0, 3.0) * 10.0) / 10.0;

            // The boost only replaces the base when it is larger than the user's own reference
            // gain.
            if (referenceGain < g)
            {
                airGainTarget = g;
                airFreqTarget = std::round ((12000.0 - (g - 1.0) * 2000.0) / 100.0) * 100.0;
            }
        }
        else if (medianTilt > range.upper)
        {
            // Too bright: a cut of 1 dB plus half a dB per dB of excess, at most 4 dB, at 8 kHz;
            // tilt 0 against an upper limit of -5 gives -3.5 dB.
            airGainTarget = -std::round (std::min ((medianTilt - range.upper) * 0.5 + 1.0, 4.0) * 10.0) / 10.0;
            airFreqTarget = 8000.0;
        }
    }

    // After 36 tilts, nine seconds of counted windows, the air is decided and closeWindow stops
    // calling this.
    if (tiltCount >= airDecisionTilts)
        airDecided = true;

    if (airDecided)
    {
        fallbackFreq = airFreqTarget;
        fallbackGain = airGainTarget;
    }
    else if (referenceGain > 0.05)
    {
        fallbackFreq = referenceFreq;
        fallbackGain = referenceGain;
    }
    else
    {
        fallbackFreq = 2000.0;
        fallbackGain = 0.0;
    }
}

double AutoEqState::neighbourMean (int band) const noexcept
{
    double sum = 0.0;
    int count = 0;

    // Up to three bands on each side, fewer at the ends; band 0 averages bands 1 to 3.
    for (int j = std::max (0, band - 3); j <= std::min (numBands - 1, band + 3); ++j)
    {
        if (j != band)
        {
            sum += bandLevel[(size_t) j];
            ++count;
        }
    }

    return sum / (double) count;
}

double AutoEqState::peakQForBand (int band) const noexcept
{
    const double below = bandLevel[(size_t) std::max (0, band - 1)];
    const double above = bandLevel[(size_t) std::min (numBands - 1, band + 1)];
    // Q rises 0.45 per dB that the band stands above its louder neighbour, within 1.4..5: 6 dB
    // above gives 4.1.
    return clampValue ((bandLevel[(size_t) band] - std::max (above, below)) * 0.45 + 1.4, 1.4, 5.0);
}

void AutoEqState::searchPeak (double top) noexcept
{
    // Resonances in the region the low cut shapes are the cut's business, not the peak's.
    const double lowestFreq = std::max (2.0 * lowCut, 150.0);
    const double lowestLevel = top - 30.0;

    int best = -1;
    double bestProminence = 0.0;

    // Bands 2 to 22, skipping those under twice the low cut (at least 150 Hz) or more than 30 dB
    // under the loudest band.
    for (int j = 2; j <= 22; ++j)
    {
        if (bandCentre (j) < lowestFreq || bandLevel[(size_t) j] < lowestLevel)
            continue;

        const double prominence = bandLevel[(size_t) j] - neighbourMean (j);

        if (best < 0 || prominence > bestProminence)
        {
            best = j;
            bestProminence = prominence;
        }
    }

    if (! peakDecided)
    {
        // A window votes for its most prominent band only when that band stands out by more than
        // 3.5 dB; otherwise it votes "none" in histogram slot 0.
        const int windowBand = (best >= 0 && bestProminence > peakProminenceDb) ? best : -1;
        ++peakHistogram[(size_t) (windowBand + 1)];

        if (windowBand == lastPeakBand)
        {
            ++peakRepeats;
        }
        else
        {
            lastPeakBand = windowBand;
            peakRepeats = 1;
        }

        // Three windows in a row agreeing set a provisional peak before the decision.
        if (peakRepeats >= 3)
            currentPeakBand = windowBand;

        if (++peakWindows > decisionWindows)
        {
            // Slot 0 holds "none", so subtracting one maps it back to -1.
            currentPeakBand = (int) (std::max_element (peakHistogram.begin(), peakHistogram.end()) - peakHistogram.begin()) - 1;
            peakDecided = true;

            if (currentPeakBand >= 0)
            {
                decidedPeakFreq = bandCentre (currentPeakBand);
                decidedPeakQ = peakQForBand (currentPeakBand);
            }
        }
    }

    if (currentPeakBand < 0)
    {
        peakQTarget = 2.2;
        peakFreqTarget = peakFreq;

        if (! frozen)
            peakGainTarget = 0.0;
    }
    else
    {
        if (! frozen)
            peakGainTarget = -clampValue ((bandLevel[(size_t) currentPeakBand] - neighbourMean (currentPeakBand)) * 0.7, 1.0, 6.0);

        peakFreqTarget = peakDecided ? decidedPeakFreq : bandCentre (currentPeakBand);
        peakQTarget = peakDecided ? decidedPeakQ : peakQForBand (currentPeakBand);
    }

    if (peakDecided)
    {
        // Eight more peak-search windows after the decision freeze the gain.
        if (freezeCountdown < 0)
            freezeCountdown = freezeWindows;
        else if (freezeCountdown > 0 && --freezeCountdown == 0)
            frozen = true;
    }
}

bool AutoEqState::updateCompletion() noexcept
{
    bool toneSettled = withinRatio (lowCut, lowCutTarget);

    if (phase == 2)
        toneSettled = toneSettled && withinRatio (peakFreq, peakFreqTarget)
                      && std::abs (peakQ - peakQTarget) < 0.05
                      && std::abs (peakGain - peakGainTarget) < 0.2;

    const bool airSettled = ! airTargetActive
                            || (airDecided && withinRatio (airFreq, airFreqTarget)
                                && std::abs (airGain - airGainTarget) < 0.05
                                && std::abs (airSlope - airSlopeTarget) < 0.002);

    // Every condition must hold in consecutive windows; any miss restarts the count.
    if (lowCutDecided && frozen && toneSettled && airSettled)
        ++settledWindows;
    else
        settledWindows = 0;

    // More than three means done is reported on the fourth consecutive settled window, and only
    // once per arm().
    if (settledWindows > 3 && ! done)
    {
        done = true;
        // The air values snap to their targets at completion, so the published values are exact.
        airFreq = airFreqTarget;
        airGain = airGainTarget;
        airSlope = airSlopeTarget;
        return true;
    }

    return false;
}

AutoEqState::Outputs AutoEqState::getOutputs() const noexcept
{
    Outputs o;
    o.lowCut = lowCut;
    o.peakFreq = peakFreq;
    o.peakGain = peakGain;
    o.peakQ = peakQ;
    o.mode = phase;
    o.targetValid = airTargetActive;
    o.airFreq = airFreq;
    o.airGain = airGain;
    o.airSlope = airSlope;
    o.airTilt = medianTilt;
    o.airClass = airClass;
    o.airFallbackFreq = fallbackFreq;
    o.airFallbackGain = fallbackGain;
    // progress is a bit set that can be read at any point of the analysis.
    o.progress = (lowCutDecided ? lowCutDecidedBit : 0) | (peakDecided ? peakDecidedBit : 0) | (done ? doneBit : 0);
    return o;
}

} // namespace morva::dsp
