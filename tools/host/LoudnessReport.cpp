/*
 * Measures a buffer with libebur128 in integrated-loudness, sample-peak and true-peak modes, and
 * formats the result as one line. measureLoudness interleaves the JUCE buffer and feeds it to the
 * library in a single call. It then keeps the largest peak found on any channel and converts both
 * peaks to decibels. describe prints any value that is not finite as -inf.
 */
#include "LoudnessReport.h"

#include <ebur128.h>

#include <cmath>
#include <vector>

namespace morva::host
{

LoudnessReport measureLoudness (const juce::AudioBuffer<float>& samples, double sampleRate)
{
    LoudnessReport report;
    const int channels = samples.getNumChannels();
    const int n = samples.getNumSamples();
    // No channels, no samples or a rate below 1 Hz leave every field at -HUGE_VAL, which describe
    // prints as -inf.
    if (channels < 1 || n < 1 || sampleRate < 1.0)
        return report;

    auto* state = ebur128_init ((unsigned) channels, (unsigned long) sampleRate,
                                EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK);
    if (state == nullptr)
        return report;

    // libebur128 takes whole frames interleaved. With 2 channels, sample i of channel ch lands at
    // index 2*i+ch.
    std::vector<float> interleaved ((size_t) channels * (size_t) n);
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < channels; ++ch)
            interleaved[(size_t) i * (size_t) channels + (size_t) ch] = samples.getSample (ch, i);

    ebur128_add_frames_float (state, interleaved.data(), (size_t) n);

    double lufs = 0.0;
    // If the library reports failure, integratedLufs keeps its -HUGE_VAL default.
    if (ebur128_loudness_global (state, &lufs) == EBUR128_SUCCESS)
        report.integratedLufs = lufs;

    double peak = 0.0, truePeak = 0.0;
    for (int ch = 0; ch < channels; ++ch)
    {
        double p = 0.0, tp = 0.0;
        ebur128_sample_peak (state, (unsigned) ch, &p);
        ebur128_true_peak (state, (unsigned) ch, &tp);
        peak = std::max (peak, p);
        truePeak = std::max (truePeak, tp);
    }
    // A linear peak of 0.5 gives 20*log10(0.5), about -6.02 dB. A silent signal's 0 peak becomes
    // -HUGE_VAL instead of taking log10 of zero.
    report.samplePeakDb = peak > 0.0 ? 20.0 * std::log10 (peak) : -HUGE_VAL;
    report.truePeakDb = truePeak > 0.0 ? 20.0 * std::log10 (truePeak) : -HUGE_VAL;

    ebur128_destroy (&state);
    return report;
}

juce::String describe (const LoudnessReport& r)
{
    auto db = [] (double v, const char* unit)
    {
        return std::isfinite (v) ? juce::String (v, 2) + " " + unit : juce::String ("-inf ") + unit;
    };
    return "loudness " + db (r.integratedLufs, "LUFS") + ", peak " + db (r.samplePeakDb, "dBFS")
         + ", true peak " + db (r.truePeakDb, "dBTP");
}

} // namespace morva::host
