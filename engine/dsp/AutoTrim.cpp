#include "AutoTrim.h"
#include "DspMath.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

void AutoTrim::prepare (double fs)
{
    offsetDb = 0.0;
    parkedDb = 0.0;
    stepped = false;
    closeWindow();
    smoothing = 1.0 - std::exp (-1.0 / (0.05 * fs));
    windowLength = (std::int64_t) (0.005 * fs);
    holdOffLength = (std::int64_t) (0.5 * fs);
    holdOff = holdOffLength;
    silenceLength = (std::int64_t) (0.2 * fs);
    silence = 0;
    updateTargetGain();
    // The gain the first block sets is not known yet: the rack puts the smoothed gain there
    // (startAtSetGain) once it is. Until then it rests on the last gain known.
    startAtSetGain();
}

void AutoTrim::restartHoldOff() noexcept
{
    holdOff = holdOffLength;
    closeWindow();
}

void AutoTrim::setModeParameter (float trimMode) noexcept
{
    const int requested = (int) std::lround (trimMode) == off ? off : smart;
    if (requested == mode)
        return;

    if (requested == off)
    {
        offsetDb = 0.0;
        parkedDb = 0.0;
        closeWindow();
        updateTargetGain();
    }
    mode = requested;
}

void AutoTrim::clearOffset() noexcept
{
    offsetDb = 0.0;
    parkedDb = 0.0;
    closeWindow();
    updateTargetGain();
}

void AutoTrim::beginBlock (double gainDb) noexcept
{
    stepped = false;
    if (notExactlyEqual (gainDb, trimGainDb))
    {
        trimGainDb = gainDb;
        updateTargetGain();
    }
}

void AutoTrim::closeWindow() noexcept
{
    window = 0;
    windowOvers = 0;
    windowDeepestDb = 0.0;
}

void AutoTrim::updateTargetGain() noexcept
{
    targetGain = dbToGain (trimGainDb + offsetDb);
}

inline void AutoTrim::countSilence (double x, std::int64_t& quiet, std::int64_t& hold) const noexcept
{
    if (x < 1.0e-4)
    {
        quiet = std::min<std::int64_t> (quiet + 1, (std::int64_t) 1 << 40);
    }
    else
    {
        // A sound after 200 ms of silence is a new start: give it the hold-off again.
        if (quiet >= silenceLength && hold < holdOffLength)
            hold = holdOffLength;
        quiet = 0;
    }
}

void AutoTrim::passWithoutOvers (const double* left, const double* right, int n) noexcept
{
    // What step() does to the silence count and the hold-off when nothing over the threshold
    // comes: the hold-off counts down while the detection runs, and a sound after a silence
    // gives it back.
    const bool counting = mode == smart;
    const auto countDown = [&] (std::int64_t samples) {
        if (counting)
            holdOff = std::max<std::int64_t> (holdOff - samples, 0);
    };
    const auto loud = [&] (int i) { return ! (std::max (std::abs (left[i]), std::abs (right[i])) < 1.0e-4); };

    // A gap inside the block shorter than a silence restarts nothing, so only the first loud
    // sample (after the quiet carried in) and the last one (the quiet carried out) matter: on
    // music both are found at once.
    if (n > silenceLength)
    {
        for (int i = 0; i < n; ++i)
        {
            countSilence (std::max (std::abs (left[i]), std::abs (right[i])), silence, holdOff);
            countDown (1);
        }
        return;
    }
    int first = 0;
    while (first < n && ! loud (first))
        ++first;
    if (first == n)
    {
        silence = std::min<std::int64_t> (silence + n, (std::int64_t) 1 << 40);
        countDown (n);
        return;
    }
    countDown (first);
    // countSilence caps the count one step at a time; the cap is far above a silence's length.
    if (std::min<std::int64_t> (silence + first, (std::int64_t) 1 << 40) >= silenceLength && holdOff < holdOffLength)
        holdOff = holdOffLength;
    countDown (n - first);
    int last = n - 1;
    while (! loud (last))
        --last;
    silence = n - 1 - last;
}

bool AutoTrim::staysUnderThreshold (const double* left, const double* right, int n) const noexcept
{
    // Rounding keeps order, so the largest sample times the gain is the largest trimmed sample.
    double peak = 0.0;
    for (int i = 0; i < n; ++i)
        peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
    return ! (peak * targetGain > threshold);
}

inline double AutoTrim::step (double left, double right) noexcept
{
    const double x = std::max (std::abs (left), std::abs (right));
    countSilence (x, silence, holdOff);

    if (holdOff > 0 && mode == smart)
    {
        --holdOff;
    }
    else if (mode == smart)
    {
        const double trimmed = x * targetGain;
        if (trimmed > threshold)
        {
            const double reductionDb = gainToDb (target / trimmed);
            windowDeepestDb = std::min (windowDeepestDb, reductionDb);

            if (window <= 0)
            {
                window = windowLength;
                windowOvers = 1;
            }
            else if (++windowOvers >= 2)
            {
                // A single click passes; two overs close together are a level problem.
                offsetDb = std::max (lowestOffsetDb, offsetDb + windowDeepestDb);
                stepped = true;
                closeWindow();
                updateTargetGain();
            }
        }
    }

    if (window > 0 && --window == 0)
    {
        windowOvers = 0;
        windowDeepestDb = 0.0;
    }

    smoothedGain += (targetGain - smoothedGain) * smoothing;
    return smoothedGain;
}

double AutoTrim::process (double left, double right) noexcept
{
    double gain;
    processBlock (&left, &right, &gain, 1);
    return gain;
}

void AutoTrim::processBlock (const double* left, const double* right, double* gains, int n) noexcept
{
    // No window open, the gain settled and nothing to detect (detection off, or no over in the
    // block): only the silence count and the hold-off move.
    if (window <= 0 && exactlyEqual (smoothedGain, targetGain) && (mode != smart || staysUnderThreshold (left, right, n)))
    {
        passWithoutOvers (left, right, n);
        std::fill (gains, gains + n, smoothedGain);
        return;
    }

    for (int i = 0; i < n; ++i)
        gains[i] = step (left[i], right[i]);
}

void AutoTrim::applyResult (double appliedDb) noexcept
{
    offsetDb = std::min (0.0, offsetDb - appliedDb);
    parkedDb = offsetDb < -0.1 ? offsetDb : 0.0;
    updateTargetGain();
}

} // namespace morva::dsp
