/*
 * Checks SpectrumDisplay's two analysers, preAnalyser and postAnalyser. Each collects samples into
 * frames of fftSize, turns each full frame into dB values per logarithmic band, and lets the bands
 * fall slowly after a peak. The first test plays a sine through a prepared MORVAProcessor and
 * moves the audio into the display with pullFromProcessor. The others write straight into
 * display.scratch and call pushSamples themselves, so they control exactly when a frame completes.
 * The helpers below give the band a tone should land in and find the loudest band.
 */
#include "displays/DisplayTestSupport.h"
#include "dsp/support/Signals.h"
#include "ui/look/SpectrumDisplay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using morva::test::twoPi;

/** The band a frequency falls in: 24 bands per decade from 20 Hz. */
int bandOf (double frequency)
{
    // Three decades span 20 Hz to 20 kHz, so 72 over log(1000) gives 24 bands per decade. For
    // example, 1000 Hz gives 72 · log(50) / log(1000) ≈ 40.8, which floors to band 40, and 5000 Hz
    // gives about 57.6, which floors to band 57.
    return (int) std::floor (72.0 * std::log (frequency / 20.0) / std::log (1000.0));
}

int loudestBand (const SpectrumDisplay::Analyser& a)
{
    // max_element returns the first of several equal maxima, so a tie reports the lowest band.
    return (int) (std::max_element (a.bands.begin(), a.bands.end()) - a.bands.begin());
}

void pushBlocks (SpectrumDisplay& display, SpectrumDisplay::Analyser& analyser, int frames, const std::function<float (int64_t)>& signal,
                 int64_t& position)
{
    // Each pass fills scratch from the signal and pushes exactly fftSize samples, so every call
    // completes one frame. position carries on across calls, so the signal stays continuous from
    // one call to the next.
    for (int f = 0; f < frames; ++f)
    {
        for (auto& s : display.scratch)
            s = signal (position++);
        display.pushSamples (analyser, SpectrumDisplay::fftSize);
    }
}
} // namespace

TEST (AnalyserBands, SineThroughTheProcessorPeaksAtItsBandAtItsLevel)
{
    struct Case
    {
        double frequency, amplitudeDb;
    };
    for (const auto& c : { Case { 1000.0, 0.0 }, Case { 1000.0, -20.0 }, Case { 5000.0, -6.0 } })
    {
        SCOPED_TRACE (juce::String (c.frequency) + " Hz at " + juce::String (c.amplitudeDb) + " dB");

        MORVAProcessor processor;
        morva::test::prepare (processor, 48000.0);
        const auto clock = morva::test::heldClock();
        SpectrumDisplay display (processor, clock);

        // Converts dB to a linear peak amplitude: -20 dB gives 0.1 and -6 dB gives about 0.501.
        const double amplitude = std::pow (10.0, c.amplitudeDb / 20.0);
        // Plays 1.5 s of the sine through the processor, with pullFromProcessor as the callback
        // that moves its audio into the display.
        morva::test::play (processor, 48000.0, 1.5,
                           [&] (int64_t i, int) { return (float) morva::test::sineAt (i, c.frequency, 48000.0, amplitude); },
                           [&] { display.pullFromProcessor(); });

        for (const auto* analyser : { &display.preAnalyser, &display.postAnalyser })
        {
            const int band = bandOf (c.frequency);
            EXPECT_EQ (loudestBand (*analyser), band);
            EXPECT_NEAR (analyser->bands[(size_t) band], c.amplitudeDb, 1.0);

            // Far from the tone the window's leakage is long gone.
            for (int j = 0; j < SpectrumDisplay::numBands; ++j)
            {
                // Only bands more than 24 away, over a decade from the tone, must sit 40 dB below
                // it.
                if (std::abs (j - band) > 24)
                {
                    EXPECT_LT (analyser->bands[(size_t) j], c.amplitudeDb - 40.0f) << "band " << j;
                }
            }
        }
    }
}

TEST (AnalyserBands, BandsFallByTwoPointTwoDecibelsPerFrameToTheFloor)
{
    MORVAProcessor processor;
    morva::test::prepare (processor, 48000.0);
    const auto clock = morva::test::heldClock();
    SpectrumDisplay display (processor, clock);
    auto& analyser = display.preAnalyser;

    int64_t position = 0;
    // Three full frames of a full-scale 1 kHz sine put band 40 near 0 dB, hence the check against
    // -1 dB.
    pushBlocks (display, analyser, 3, [] (int64_t i) { return (float) morva::test::sineAt (i, 1000.0, 48000.0); }, position);
    const int band = bandOf (1000.0);
    const float peak = analyser.bands[(size_t) band];
    EXPECT_GT (peak, -1.0f);

    // Frames do not overlap: the next frame of silence already reads the floor.
    for (int frame = 1; frame <= 10; ++frame)
    {
        pushBlocks (display, analyser, 1, [] (int64_t) { return 0.0f; }, position);
        // Each silent frame lowers the held value by 2.2 dB, so ten frames later the band reads
        // peak - 22 dB.
        EXPECT_NEAR (analyser.bands[(size_t) band], peak - 2.2f * (float) frame, 1.0e-3f);
    }

    // After fifty silent frames in all, the fall is clamped: every band reads exactly floorDb.
    pushBlocks (display, analyser, 40, [] (int64_t) { return 0.0f; }, position);
    for (float b : analyser.bands)
        EXPECT_FLOAT_EQ (b, SpectrumDisplay::floorDb);
}

TEST (AnalyserBands, PartialFramesAreKeptUntilTheFrameIsFull)
{
    MORVAProcessor processor;
    const auto clock = morva::test::heldClock();
    SpectrumDisplay display (processor, clock);
    auto& analyser = display.postAnalyser;

    // The processor is never prepared here, because only pushSamples and its frame counting are
    // exercised.
    for (auto& s : display.scratch)
        s = 0.5f;
    // 1000 samples do not fill a frame, so writeIndex records them and no band leaves floorDb.
    display.pushSamples (analyser, 1000);
    EXPECT_EQ (analyser.writeIndex, 1000);
    for (float b : analyser.bands)
        EXPECT_FLOAT_EQ (b, SpectrumDisplay::floorDb);

    // Another 1048 samples make 2048 in all, which ends a frame: writeIndex returns to 0 and the
    // constant signal lifts band 0 above the floor.
    display.pushSamples (analyser, 1048);
    EXPECT_EQ (analyser.writeIndex, 0);
    EXPECT_GT (analyser.bands[0], SpectrumDisplay::floorDb);
}

TEST (AnalyserBands, AtFortyFourKilohertzTheLowestBandsShareBinOne)
{
    MORVAProcessor processor;
    morva::test::prepare (processor, 44100.0);
    const auto clock = morva::test::heldClock();
    SpectrumDisplay display (processor, clock);
    auto& analyser = display.preAnalyser;

    // A sine right on bin 2: bin 1 holds only the window's leakage, 6 dB down.
    const double bin2 = 2.0 * 44100.0 / SpectrumDisplay::fftSize;
    int64_t position = 0;
    pushBlocks (display, analyser, 1, [&] (int64_t i) { return (float) morva::test::sineAt (i, bin2, 44100.0, 0.5); }, position);

    // At 44.1 kHz bands 0 to 6 all take bin 1 alone, so they read the same value as band 0.
    for (int j = 1; j < 7; ++j)
        EXPECT_FLOAT_EQ (analyser.bands[(size_t) j], analyser.bands[0]) << "band " << j;
    // Band 7 reads bin 2 itself: a 0.5 sine gives 20 · log10(0.5) ≈ -6.02 dB there, and bin 1's
    // leakage sits 6.02 dB under that.
    EXPECT_NEAR (analyser.bands[7] - analyser.bands[0], 6.02f, 0.1f);
    EXPECT_NEAR (analyser.bands[7], -6.02f, 0.1f);
}
