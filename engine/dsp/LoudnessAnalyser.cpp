/*
 * Splits each stereo sample into mid and side, runs one-pole low-passes on them and sums band
 * powers over a block; every blockLength samples (about 250 ms) classifyBlock turns those sums
 * into smoothed shares, width, crest and flux, adds a pitch estimate and runs an ordered rule
 * chain. The mid's 1 kHz low-pass is decimated into pitchRing, which estimatePeriod reads through
 * a normalised autocorrelation. prepare must run before processing because it sizes the ring,
 * scratch and correlation buffers that estimatePeriod indexes; reset clears state but keeps those
 * sizes. Each block result passes a run-length hysteresis before it is stored in the atomic
 * stableClass.
 */
#include "LoudnessAnalyser.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double featureSmoothing = 0.19;
    constexpr double audibleRms = 0.0001;
    constexpr double silentRms = 0.00001;
    constexpr int stableAfterRepeats = 5; // the seventh equal result in a row wins
    constexpr int shortestSubPeriod = 4;  // history samples; periods below this are not trusted
}

LoudnessAnalyser::LoudnessAnalyser()
{
    prepare (48000.0);
}

void LoudnessAnalyser::prepare (double fs)
{
    // NaN, infinite and rates not above 1 kHz fall back to 48 kHz, so every coefficient and lag
    // below stays finite; at 48 kHz the block is 12000 samples.
    sampleRate = std::isfinite (fs) && fs > 1000.0 ? fs : 48000.0;
    blockLength = std::max<int32_t> (1, (int32_t) (0.25 * sampleRate));

    // One-pole coefficient 1 - exp(-2πf/fs); for 180 Hz at 48 kHz that is about 0.0233, so each
    // sample moves the output about 2.3% of the way to the input.
    const auto coefficient = [this] (double f) { return 1.0 - std::exp (-2.0 * 3.14159265358979323846 * f / sampleRate); };
    mid180.c = side180.c = coefficient (180.0);
    mid2200.c = coefficient (2200.0);
    mid60.c = coefficient (60.0);
    mid700.c = coefficient (700.0);
    mid6000.c = upper6000.c = coefficient (6000.0);
    // The 120 Hz stages are used in series pairs, giving a steeper roll-off than one section.
    mid120a.c = mid120b.c = side120a.c = side120b.c = coefficient (120.0);
    mid1000.c = coefficient (1000.0);

    // Decimation aims for a history near 8 kHz: 48 kHz gives 6 and exactly 8000 Hz, so window 320,
    // minLag 20 and maxLag 134; 44.1 kHz also gives 6, with a history rate of 7350 Hz.
    decimation = std::max<int32_t> (1, (int32_t) std::lround (sampleRate / 8000.0));
    historyRate = sampleRate / decimation;
    window = (int32_t) std::lround (0.04 * historyRate);
    minLag = std::max<int32_t> (2, (int32_t) std::floor (historyRate / 400.0));
    maxLag = (int32_t) std::ceil (historyRate / 60.0);

    // The ring holds the maxLag + window values that estimatePeriod reads plus slack; scratch
    // holds exactly those values, and correlation has a slot for every lag up to maxLag plus one.
    pitchRing.assign ((size_t) (maxLag + window + 8), 0.0f);
    scratch.assign ((size_t) (maxLag + window), 0.0);
    correlation.assign ((size_t) (maxLag + 2), 0.0);

    reset();
}

void LoudnessAnalyser::reset() noexcept
{
    // Only the filter outputs are cleared; the coefficients from prepare stay.
    for (auto* f : { &mid180, &mid2200, &mid60, &mid700, &mid6000, &upper6000, &mid120a, &mid120b,
                     &mid1000, &side180, &side120a, &side120b })
        f->y = 0.0;

    blockFill = 0;
    lowE = midE = highE = sideE = monoE = peak = 0.0;
    subE = presE = airE = sideHighE = midHighE = bassMidE = bassSideE = 0.0;
    lowS = midS = highS = sideS = monoS = subS = 0.0;
    presS = airS = sideHighS = midHighS = bassMidS = bassSideS = 0.0;

    features = {};
    previousRms = 0.0;
    rawClass = candidateClass = -1;
    candidateCount = 0;
    stableClass.store (-1, std::memory_order_relaxed);

    std::fill (pitchRing.begin(), pitchRing.end(), 0.0f);
    pitchWrite = 0;
    decimationCount = 0;
}

void LoudnessAnalyser::processBlock (const float* left, const float* right, int numSamples) noexcept
{
    // Exchange clears the flag and takes the reset in one step; acquire pairs with the release in
    // requestReset, and getStableClass reports -1 until this has run.
    if (resetPending.exchange (false, std::memory_order_acquire))
        reset();

    for (int i = 0; i < numSamples; ++i)
        process ((double) left[i], (double) right[i]);
}

void LoudnessAnalyser::process (double left, double right) noexcept
{
    // With the same channel fed twice the side is exactly zero, so every width feature reads 0.
    const double m = 0.5 * (left + right);
    const double s = 0.5 * (left - right);

    const double m180 = mid180.process (m);
    const double m2200 = mid2200.process (m);
    const double m60 = mid60.process (m);
    const double m700 = mid700.process (m);
    const double m6000 = mid6000.process (m);
    // upper is the mid minus its 6 kHz low-pass; air takes the same difference again, so it falls
    // off faster below 6 kHz than upper does.
    const double upper = m - m6000;
    const double air = upper - upper6000.process (upper);
    const double bassMid = mid120b.process (mid120a.process (m));
    const double s180 = side180.process (s);
    const double bassSide = side120b.process (side120a.process (s));

    // Bands are differences of low-passes: low below 180 Hz, mid 180 to 2200, high above 2200,
    // pres 700 to 6000; only sums of squares are kept here, divided by the block length at close.
    lowE += m180 * m180;
    midE += (m2200 - m180) * (m2200 - m180);
    highE += (m - m2200) * (m - m2200);
    sideE += s * s;
    monoE += m * m;
    peak = std::max (peak, std::abs (m));
    subE += m60 * m60;
    presE += (m6000 - m700) * (m6000 - m700);
    airE += air * air;
    sideHighE += (s - s180) * (s - s180);
    midHighE += (m - m180) * (m - m180);
    bassMidE += bassMid * bassMid;
    bassSideE += bassSide * bassSide;

    const double pitchSignal = mid1000.process (m);
    // Only every decimation-th filtered value enters the ring; the 1 kHz low-pass has already
    // limited the content before it is thinned out.
    if (++decimationCount >= decimation)
    {
        decimationCount = 0;
        pitchRing[(size_t) pitchWrite] = (float) pitchSignal;
        pitchWrite = pitchWrite + 1 == (int32_t) pitchRing.size() ? 0 : pitchWrite + 1;
    }

    // Blocks close after exactly blockLength samples, independent of how the host splits its
    // buffers.
    if (++blockFill >= blockLength)
    {
        blockFill = 0;
        classifyBlock();
    }
}

int LoudnessAnalyser::classifyBlock() noexcept
{
    const double n = (double) blockLength;
    // Each smoothed power moves 19% of the way to the block's mean power: from 0 with a steady
    // mean of 1 it reads 0.19, then 0.3439.
    const auto smooth = [n] (double& value, double sum) { value += (sum / n - value) * featureSmoothing; };
    smooth (lowS, lowE);
    smooth (midS, midE);
    smooth (highS, highE);
    smooth (sideS, sideE);
    smooth (monoS, monoE);
    smooth (subS, subE);
    smooth (presS, presE);
    smooth (airS, airE);
    smooth (sideHighS, sideHighE);
    smooth (midHighS, midHighE);
    smooth (bassMidS, bassMidE);
    smooth (bassSideS, bassSideE);

    auto& f = features;
    // Mono RMS of this block, read before the sums are cleared below.
    const double R = std::sqrt (monoE / n);

    const double smaller = std::min (R, previousRms);
    const double larger = std::max (R, previousRms);
    // Two audible blocks give their relative level change, capped at 2 (RMS 0.05 then 0.1 gives
    // 0.5), smoothed by a quarter; a jump out of or into near-silence of more than ten times
    // counts as 1; otherwise flux stays.
    if (smaller > audibleRms)
        f.flux += (std::min (std::abs (R - previousRms) / R, 2.0) - f.flux) * 0.25;
    else if (larger > audibleRms && larger > 10.0 * smaller)
        f.flux += (1.0 - f.flux) * 0.25;
    previousRms = R;

    // Crest is updated only on audible blocks, so near-silent peak ratios never reach it.
    if (R > audibleRms)
        f.crest += (peak / R - f.crest) * 0.25;

    lowE = midE = highE = sideE = monoE = peak = 0.0;
    subE = presE = airE = sideHighE = midHighE = bassMidE = bassSideE = 0.0;

    // The 1e-12 keeps every share finite when all bands are empty; sub, air and pres are measured
    // against the same low+mid+high total, so they overlap the three main shares.
    const double N = lowS + midS + highS + 1.0e-12;
    f.lowShare = lowS / N;
    f.midShare = midS / N;
    f.highShare = highS / N;
    f.subShare = subS / N;
    f.airShare = airS / N;
    f.presShare = presS / N;
    f.width = sideS / (monoS + 1.0e-12);
    f.highWidth = sideHighS / (midHighS + 1.0e-12);
    f.bassWidth = bassSideS / (bassMidS + 1.0e-12);

    // voiced follows the fraction of recent non-silent blocks that had a period, 20% per block;
    // highVoice does the same for periods at or above 165 Hz.
    if (R >= silentRms)
    {
        const double p = estimatePeriod();
        f.voiced += ((p > 0.0 ? 1.0 : 0.0) - f.voiced) * 0.2;
        if (p > 0.0)
        {
            ++f.pitchCount;
            f.lastPitch = p;
            f.highVoice += ((p >= 165.0 ? 1.0 : 0.0) - f.highVoice) * 0.2;
        }
    }

    const int stable = stableClass.load (std::memory_order_relaxed);

    // A silent block returns the stable class and leaves the candidate run untouched, so silence
    // neither advances nor breaks it.
    if (R < silentRms)
    {
        rawClass = -1;
        return stable;
    }

    rawClass = applyRules();
    // A block with no decision votes for the class already stable, so undecided blocks keep a run
    // going rather than breaking it.
    const int result = rawClass >= 0 ? rawClass : stable;

    // The first result sets count 0 and each equal one adds 1, so the store happens on the seventh
    // equal result, when the count reaches 6.
    if (result == candidateClass)
    {
        if (++candidateCount > stableAfterRepeats)
            stableClass.store (result, std::memory_order_relaxed);
    }
    else
    {
        candidateClass = result;
        candidateCount = 0;
    }

    return result;
}

// Rules are tried in order and the first match wins, so moving one changes which later ones can
// fire; -1 means no rule decided.
int LoudnessAnalyser::applyRules() const noexcept
{
    const auto& f = features;
    const double low = f.lowShare, mid = f.midShare, high = f.highShare;
    const double sub = f.subShare, air = f.airShare, pres = f.presShare;
    const double crest = f.crest, flux = f.flux, voiced = f.voiced;

    if (f.highWidth > 0.06 && sub > 0.03 && air > 0.0008 && low > 0.12 && high > 0.025
        && f.bassWidth < 0.65 && (crest > 1.8 || flux > 0.12))
        return 0;

    if (low > 0.55 && high < 0.03 && air < 0.0003 && (f.bassWidth < 0.5 || low > 0.72))
        return 5;

    // 12 instead of 1 needs mostly high pitches and more than one pitched block since the last
    // reset.
    if (f.width < 0.05 && mid > 0.52 && voiced > 0.2 && sub < 0.08)
        return f.highVoice > 0.5 && f.pitchCount > 1 ? 12 : 1;

    if (voiced > 0.1 && f.width > 0.3 && low < 0.12 && sub < 0.02 && mid > 0.52 && high > 0.17
        && high < 0.5 && pres > 0.45 && crest > 4.5 && flux > 0.25)
        return 13;

    if (voiced < 0.25)
    {
        if (high > 0.5 && low < 0.1)
            return 9;
        if (flux > 0.3 && low > 0.45 && mid < 0.35)
            return 7;
        if (flux > 0.3 && mid > 0.32 && high > 0.18)
            return 8;
        if (flux > 0.28 && low > 0.22 && high > 0.1)
            return 10;
    }

    if (crest < 2.8 && flux < 0.18 && mid > 0.35 && low < 0.65 && high > 0.03 && high < 0.45 && air < 0.002)
        return 11;

    if (flux >= 0.1 && flux < 0.8 && crest < 5.0 && low > 0.4 && mid > 0.36 && mid < 0.56 && high < 0.06 && sub < 0.2)
        return 6;

    if (flux < 0.2 && f.width > 0.5 && f.bassWidth > 0.6)
        return 3;

    if (voiced >= 0.5 && f.width > 0.25 && mid > 0.6 && low < 0.15 && sub < 0.03 && high > 0.12 && high < 0.35
        && air < 0.01 && flux < 0.5)
        return 11;

    if (flux >= 0.2)
    {
        if (air < 0.001)
            return 2;
        if (sub < 0.05)
            return 6;
        return -1;
    }

    if ((air > 0.008 || f.width > 0.5) && low < 0.3)
        return 4;
    if (f.width > 0.08 && high < 0.2)
        return 3;
    return -1;
}

// Normalised cross-correlation of the first window with the window starting lag samples later, in
// -1 to 1; it uses windowEnergy, which estimatePeriod must set first, and the 1e-18 keeps a silent
// stretch from dividing by zero.
double LoudnessAnalyser::correlationAt (int lag) const noexcept
{
    double cross = 0.0, energy = 0.0;
    for (int l = 0; l < window; ++l)
    {
        const double later = scratch[(size_t) (lag + l)];
        cross += later * scratch[(size_t) l];
        energy += later * later;
    }
    return cross / std::sqrt (energy * windowEnergy + 1.0e-18);
}

double LoudnessAnalyser::estimatePeriod() noexcept
{
    // The last maxLag + window values, oldest first, without their mean.
    const int count = maxLag + window;
    const int size = (int) pitchRing.size();
    // pitchWrite is the next slot to write, so stepping count back from it and wrapping gives the
    // oldest value to read.
    int index = pitchWrite - count;
    while (index < 0)
        index += size;

    double mean = 0.0;
    for (int i = 0; i < count; ++i)
    {
        scratch[(size_t) i] = (double) pitchRing[(size_t) index];
        mean += scratch[(size_t) i];
        index = index + 1 == size ? 0 : index + 1;
    }
    // Removing the mean keeps a DC offset from raising the correlation at every lag.
    mean /= count;
    for (int i = 0; i < count; ++i)
        scratch[(size_t) i] -= mean;

    windowEnergy = 0.0;
    for (int l = 0; l < window; ++l)
        windowEnergy += scratch[(size_t) l] * scratch[(size_t) l];
    // Mean square below 1e-8 over the first window counts as no period.
    if (windowEnergy / window < 1.0e-8)
        return 0.0;

    // Lags down to shortestSubPeriod - 1 get correlation values so the sub-period search can test
    // peaks at 4 and above; only lags from minLag compete for best.
    const int lowestLag = std::min<int> (shortestSubPeriod - 1, minLag);
    int best = minLag;
    double cmax = -2.0;
    for (int k = lowestLag; k <= maxLag; ++k)
    {
        const double c = correlationAt (k);
        correlation[(size_t) k] = c;
        if (k >= minLag && c > cmax)
        {
            cmax = c;
            best = k;
        }
    }

    // best must lie strictly inside the range so refine and isPeak have a neighbour on each side.
    if (cmax < 0.7 || best <= minLag || best >= maxLag)
        return 0.0;

    const auto& c = correlation;
    const auto isPeak = [&c] (int l) { return c[(size_t) l] >= c[(size_t) (l - 1)] && c[(size_t) l] >= c[(size_t) (l + 1)]; };
    const auto refine = [&c] (int l)
    {
        const double a = c[(size_t) (l - 1)], b = c[(size_t) l], d = c[(size_t) (l + 1)];
        const double curvature = a - 2.0 * b + d;
        // Parabola through three points; with a=0.8, b=0.9, d=0.85 the curvature is -0.15 and the
        // vertex lies at l + 0.167.
        return std::abs (curvature) > 1.0e-12 ? l + 0.5 * (a - d) / curvature : (double) l;
    };

    // The shortest strong period wins over its multiples.
    int lag = best;
    // The first local peak within 90% of the maximum wins: with best 80 and a peak at 40 holding
    // 0.95 of cmax, lag becomes 40, an octave up.
    for (int l = minLag + 1; l < maxLag; ++l)
    {
        if (c[(size_t) l] >= 0.9 * cmax && isPeak (l))
        {
            lag = l;
            break;
        }
    }
    double period = refine (lag);

    // A period shorter than the search range only shows up as a multiple of itself; without this
    // a 440 Hz tone would read as 220 Hz. Take the shortest strong whole fraction of the period.
    for (int divisor = (int) (period / shortestSubPeriod); divisor >= 2; --divisor)
    {
        // Divisors run from large to small, so the shortest candidate is tried first; once the
        // centre exceeds minLag the normal search already covered it. At 8000 Hz a 440 Hz period
        // of about 18.2 shows up near 36.4, and divisor 2 gives centre 18.
        const int centre = (int) std::lround (period / divisor);
        if (centre > minLag)
            break;

        int l = centre;
        // The neighbourhood stops at shortestSubPeriod, and lowestLag guarantees l - 1 already
        // holds a correlation value for isPeak and refine.
        for (int candidate = std::max (shortestSubPeriod, centre - 1); candidate <= centre + 1; ++candidate)
            if (c[(size_t) candidate] > c[(size_t) l])
                l = candidate;

        if (l >= shortestSubPeriod && c[(size_t) l] >= 0.9 * cmax && isPeak (l))
        {
            period = refine (l);
            break;
        }
    }

    // History samples to Hz: 8000 / 18.18 gives 440.
    return historyRate / period;
}

} // namespace morva::dsp
