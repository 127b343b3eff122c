/*
 * Checks that the tone curve drawn by the spectrum display matches the real tone filters. Each
 * case stores parameters on a prepared processor and lets the display gather its curve values. It
 * then drives a ToneStage with the same stored values and measures that stage's impulse response
 * at exact frequencies. Two further tests check the low cut's corner and slope on the drawn curve,
 * and that parts switched off or set neutral leave the curve flat.
 */
#include "displays/DisplayTestSupport.h"
#include "engine/dsp/ToneStage.h"
#include "ui/look/SpectrumDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// One configuration holds a sample rate, the low cut's frequency and slope (eq_q), the air band
// settings and the peak band settings.
struct ToneCase
{
    const char* name;
    double sampleRate;
    float eqFreq, eqQ;
    bool airOn;
    float airHz, airGainDb, airSlope;
    bool gpOn;
    float gpHz, gpGainDb, gpQ;
};

/** The impulse response of the tone stage as the rack runs it: the stage, then the second low
    cut that follows the compressor. */
std::vector<double> measureImpulseResponse (const morva::dsp::ToneStageSettings& settings, double sampleRate, int length)
{
    morva::dsp::ToneStage tone;
    // Settings are applied once before the impulse and again every 512 samples, as a 512-sample
    // block would apply them.
    tone.prepare (sampleRate);
    tone.updateBlock (settings);

    std::vector<double> h ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        if (n > 0 && n % 512 == 0)
            tone.updateBlock (settings);
        // A unit impulse goes into both channels at sample 0, with silence after it. Only the left
        // output is kept.
        double left = n == 0 ? 1.0 : 0.0, right = left;
        tone.process (left, right, 2);
        // The post low cut runs after the stage on every sample, so the measurement includes the
        // second low cut.
        tone.processPostLowCut (left, right, 2);
        h[(size_t) n] = left;
    }
    return h;
}

/** |H(f)| in dB of an impulse response, by direct summation at exactly f. */
double responseDb (const std::vector<double>& h, double frequency, double sampleRate)
{
    // This is a direct DFT at one frequency: the sum of h[n] times e^(-jwn), with z turned by one
    // step per sample. At 1 kHz and 48 kHz, w is about 0.131 rad per sample.
    const double w = 2.0 * morva::dsp::pi * frequency / sampleRate;
    std::complex<double> sum;
    const std::complex<double> step = std::polar (1.0, -w);
    std::complex<double> z (1.0, 0.0);
    for (double x : h)
    {
        sum += x * z;
        z *= step;
    }
    // The magnitude is floored at 1e-12 (-240 dB), so a zero sum still gives a finite value.
    return 20.0 * std::log10 (std::max (std::abs (sum), 1.0e-12));
}
} // namespace

TEST (ToneCurve, DrawnCurveMatchesTheMeasuredResponseOfTheRealFilters)
{
    const ToneCase cases[] {
        { "low cut 40 Hz, gentlest slope", 48000.0, 40.0f, 0.5f, false, 2000.0f, 0.0f, 0.0f, false, 1000.0f, 0.0f, 1.0f },
        { "low cut 120 Hz, default slope", 48000.0, 120.0f, 1.2f, false, 2000.0f, 0.0f, 0.0f, false, 1000.0f, 0.0f, 1.0f },
        { "low cut 250 Hz, a third of the slope", 48000.0, 250.0f, 0.83f, false, 2000.0f, 0.0f, 0.0f, false, 1000.0f, 0.0f, 1.0f },
        { "low cut 400 Hz, steepest slope", 48000.0, 400.0f, 1.5f, false, 2000.0f, 0.0f, 0.0f, false, 1000.0f, 0.0f, 1.0f },
        { "low cut 1 kHz at 44.1 kHz", 44100.0, 1000.0f, 1.0f, false, 2000.0f, 0.0f, 0.0f, false, 1000.0f, 0.0f, 1.0f },
        { "air boost 8 kHz", 48000.0, 20.0f, 1.2f, true, 8000.0f, 4.0f, 0.0f, false, 1000.0f, 0.0f, 1.0f },
        { "hi cut 5 kHz, full slope", 48000.0, 20.0f, 1.2f, true, 5000.0f, -6.0f, 1.0f, false, 1000.0f, 0.0f, 1.0f },
        { "air cut 600 Hz, half slope (state-variable form)", 48000.0, 20.0f, 1.2f, true, 600.0f, -9.0f, 0.5f, false, 1000.0f, 0.0f, 1.0f },
        { "Vuvir Ede 300 Hz +6 dB", 48000.0, 20.0f, 1.2f, false, 2000.0f, 0.0f, 0.0f, true, 300.0f, 6.0f, 2.0f },
        { "Vuvir Ede 12 kHz -9 dB at 44.1 kHz", 44100.0, 20.0f, 1.2f, false, 2000.0f, 0.0f, 0.0f, true, 12000.0f, -9.0f, 0.7f },
        { "everything at once", 48000.0, 80.0f, 1.2f, true, 3000.0f, 3.0f, 0.0f, true, 1000.0f, -4.0f, 1.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        MORVAProcessor processor;
        morva::test::prepare (processor, c.sampleRate);
        using morva::test::setPlain;
        setPlain (processor, "eq_freq", c.eqFreq);
        setPlain (processor, "eq_q", c.eqQ);
        // The low cut is switched on in every case.
        setPlain (processor, "eq_lc_on", 1.0f);
        setPlain (processor, "eq_air_on", c.airOn ? 1.0f : 0.0f);
        setPlain (processor, "eq_air_freq", c.airHz);
        setPlain (processor, "eq_air_gain", c.airGainDb);
        setPlain (processor, "eq_air_slope", c.airSlope);
        setPlain (processor, "gp_on", c.gpOn ? 1.0f : 0.0f);
        setPlain (processor, "gp_freq", c.gpHz);
        setPlain (processor, "gp_gain", c.gpGainDb);
        setPlain (processor, "gp_q", c.gpQ);

        const auto clock = morva::test::heldClock();
        SpectrumDisplay display (processor, clock);
        display.setSize (571, 109);
        // The display reads the stored parameters here, so this call must come after every
        // setPlain.
        display.gatherCurveValues();

        // The stage is driven with the parameters as they were stored (snapped).
        using morva::test::plain;
        morva::dsp::ToneStageSettings s;
        s.lowCutHz = plain (processor, "eq_freq");
        s.lowCutSlope = plain (processor, "eq_q");
        s.lowCutOn = true;
        s.airOn = c.airOn;
        s.airHz = plain (processor, "eq_air_freq");
        s.airGainDb = plain (processor, "eq_air_gain");
        s.airSlope = plain (processor, "eq_air_slope");
        s.peakOn = c.gpOn;
        s.peakHz = plain (processor, "gp_freq");
        s.peakGainDb = plain (processor, "gp_gain");
        s.peakQ = plain (processor, "gp_q");
        // The response is 65536 samples long, about 1.37 s at 48 kHz.
        const auto h = measureImpulseResponse (s, c.sampleRate, 1 << 16);

        int compared = 0;
        for (int i = 0; i <= 60; ++i)
        {
            // 61 points are spaced evenly in log frequency from 20 Hz to 20 kHz; for example, i =
            // 30 gives about 632 Hz. Points at or above Nyquist are skipped.
            const double f = 20.0 * std::pow (1000.0, i / 60.0);
            if (f >= 0.5 * c.sampleRate)
                continue;
            const double measured = responseDb (h, f, c.sampleRate);
            // Deep stopband values are left out of the comparison.
            if (measured < -80.0)
                continue;
            // The curve evaluates the very sections that run, so it may only differ by rounding;
            // a looser bound let a curve drawn for the wrong sample rate pass.
            EXPECT_NEAR (display.toneCurveDb (f), measured, 0.1) << f << " Hz";
            ++compared;
        }
        // Requiring more than 30 compared points keeps the skips from emptying the check.
        EXPECT_GT (compared, 30);
    }
}

TEST (ToneCurve, LowCutIsHeardTwiceSoItsCornerIsSixDecibelsDown)
{
    // Two passes of Butterworth sections: -3 dB each at the corner at the gentlest slope.
    MORVAProcessor processor;
    morva::test::prepare (processor, 48000.0);
    morva::test::setPlain (processor, "eq_freq", 200.0f);
    morva::test::setPlain (processor, "eq_q", 0.5f);
    morva::test::setPlain (processor, "eq_air_on", 0.0f);

    const auto clock = morva::test::heldClock();
    SpectrumDisplay display (processor, clock);
    display.setSize (571, 109);
    display.gatherCurveValues();

    const double corner = morva::test::plain (processor, "eq_freq");
    // Two passes of -3.01 dB at the corner add up to -6.02 dB.
    EXPECT_NEAR (display.toneCurveDb (corner), -6.02, 0.05);
    // 24 dB per octave below the corner, at first approach.
    EXPECT_NEAR (display.toneCurveDb (corner / 8.0) - display.toneCurveDb (corner / 16.0), 24.0, 0.5);
}

TEST (ToneCurve, SwitchedOffPartsAddNothing)
{
    MORVAProcessor processor;
    morva::test::prepare (processor, 48000.0);
    const auto clock = morva::test::heldClock();
    SpectrumDisplay display (processor, clock);
    display.setSize (571, 109);

    // Low cut at 20 Hz (its off position), air at 0 dB with a slope, Vuvir Ede muted.
    morva::test::setPlain (processor, "eq_freq", 20.0f);
    morva::test::setPlain (processor, "eq_air_gain", 0.0f);
    morva::test::setPlain (processor, "eq_air_slope", 0.8f);
    morva::test::setPlain (processor, "gp_on", 1.0f);
    morva::test::setPlain (processor, "gp_gain", 9.0f);
    morva::test::setPlain (processor, "gp_mute", 1.0f);
    // The curve values are gathered after all writes, so the curve sees every one of them.
    display.gatherCurveValues();

    for (double f : { 20.0, 100.0, 1000.0, 10000.0, 20000.0 })
        EXPECT_NEAR (display.toneCurveDb (f), 0.0, 1.0e-9) << f;
    // A 20 Hz low cut is reported as inactive in the response.
    EXPECT_FALSE (display.getResponse().isLowCutActive());
}
