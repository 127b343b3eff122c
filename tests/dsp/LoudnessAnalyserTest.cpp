/*
 * Drives the analyser one stereo pair at a time, from sources that are functions of the sample
 * index, and checks what it reports. The tests cover the stable class for several kinds of
 * material, band shares, width, crest and flux of sines against one-pole responses, and the pitch
 * from estimatePeriod. They also cover silence, the seven-result rule for a class change, a reset
 * requested between blocks, and the block and history lengths for each rate.
 */
#include "LoudnessAnalyser.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

using morva::dsp::LoudnessAnalyser;
using namespace morva::test;

namespace
{

using Source = std::function<std::pair<double, double> (int64_t)>;

// Feeds seconds * fs pairs, truncated, with indices starting at start; 0.25 s at 48 kHz is 12000
// pairs.
void feed (LoudnessAnalyser& analyser, double seconds, double fs, const Source& source, int64_t start = 0)
{
    for (int64_t i = 0; i < (int64_t) (seconds * fs); ++i)
    {
        const auto [l, r] = source (start + i);
        analyser.process (l, r);
    }
}

// The same value goes to both channels, so the difference between them is zero.
Source mono (std::function<double (int64_t)> f)
{
    return [f] (int64_t i) { const double x = f (i); return std::pair { x, x }; };
}

/** White noise through a one-pole low-pass, optionally in bursts: 250 ms loud, 250 ms 26 dB down. */
Source lowPassedNoise (double corner, double fs, bool bursts, uint32_t seed)
{
    // The lambda captures by value and is not mutable, so the noise and the filter state sit
    // behind shared pointers. This lets the lambda advance them, and every copy of the returned
    // function shares one stream.
    auto noise = std::make_shared<WhiteNoise> (seed, 0.3);
    auto state = std::make_shared<double> (0.0);
    // For a corner of 1500 Hz at 48 kHz, c = 1 - exp(-0.196), about 0.178.
    const double c = 1.0 - std::exp (-twoPi * corner / fs);
    return mono ([=] (int64_t i) {
        *state += c * (noise->next() - *state);
        // At 48 kHz, i / 12000 counts quarter seconds; odd quarters are scaled by 0.05, which is
        // 20 log10 0.05, about -26 dB.
        const double level = bursts && (i / (int64_t) (0.25 * fs)) % 2 == 1 ? 0.05 : 1.0;
        return level * *state;
    });
}

/** Frequency response at f of the one-pole low-pass y += c (x - y), c = 1 - exp (-2 pi corner / fs). */
std::complex<double> onePole (double f, double corner, double fs)
{
    const double c = 1.0 - std::exp (-twoPi * corner / fs);
    // H(f) = c / (1 - (1 - c) e^(-j 2 pi f / fs)); at f = 0 it is c / c = 1.
    return c / (1.0 - (1.0 - c) * std::polar (1.0, -twoPi * f / fs));
}

} // namespace

// Material the class rules tell apart, each held long enough for its class to become stable.
TEST (LoudnessAnalyser, SortsDistinctMaterialIntoItsClass)
{
    const double fs = 48000.0;
    const std::vector<double> brightVoice { 0.3, 0.15, 0.1, 0.07, 0.05, 0.04 };
    const std::vector<double> lowVoice { 0.03, 0.06, 0.1, 0.15, 0.15, 0.1, 0.08, 0.06, 0.05, 0.04 };

    struct Case
    {
        std::string name;
        std::function<Source()> source;
        int expected;
    };

    const std::vector<Case> cases {
        { "mono 60 Hz bass", [&] { return mono ([&] (int64_t i) { return sineAt (i, 60.0, fs, 0.3); }); }, 5 },
        { "voice at 300 Hz", [&] { return mono ([&] (int64_t i) { return harmonicToneAt (i, 300.0, fs, brightVoice); }); }, 12 },
        { "voice at 130 Hz", [&] { return mono ([&] (int64_t i) { return harmonicToneAt (i, 130.0, fs, lowVoice); }); }, 1 },
        { "white noise", [&] { auto n = std::make_shared<WhiteNoise> (1, 0.1); return mono ([n] (int64_t) { return n->next(); }); }, 9 },
        { "steady noise under 1.5 kHz", [&] { return lowPassedNoise (1500.0, fs, false, 2); }, 4 },
        { "bursts of noise under 1.5 kHz", [&] { return lowPassedNoise (1500.0, fs, true, 3); }, 8 },
        { "bursts of noise under 120 Hz", [&] { return lowPassedNoise (120.0, fs, true, 4); }, 7 },
        { "bursts of full-range noise",
          [&] {
              auto p = std::make_shared<PinkNoise> (0.2, 5);
              auto w = std::make_shared<WhiteNoise> (5, 0.1);
              return mono ([p, w, fs] (int64_t i) { return ((i / (int64_t) (0.25 * fs)) % 2 == 1 ? 0.05 : 1.0) * (p->next() + w->next()); });
          },
          10 },
        { "wide pink noise",
          [&] {
              // Two independently seeded pink noises give uncorrelated channels.
              auto a = std::make_shared<PinkNoise> (0.3, 6), b = std::make_shared<PinkNoise> (0.3, 7);
              return Source ([a, b] (int64_t) { return std::pair { a->next(), b->next() }; });
          },
          3 },
        { "steady 1 kHz tone leaning left",
          [&] { return Source ([&] (int64_t i) { const double x = sineAt (i, 1000.0, fs, 0.3); return std::pair { x, 0.6 * x }; }); },
          11 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoudnessAnalyser analyser;
        analyser.prepare (fs);
        // Each case gets a fresh analyser and source; four seconds is sixteen blocks of 12000
        // samples at 48 kHz, more than the seven equal results a class needs.
        feed (analyser, 4.0, fs, c.source());
        EXPECT_EQ (analyser.getStableClass(), c.expected);
    }
}

// Band shares and widths of steady sines, against the frequency responses of the one-pole band
// splits, with crest and flux settled to those of a steady sine.
TEST (LoudnessAnalyser, MeasuresBandBalanceAndWidthOfSines)
{
    const double fs = 48000.0;
    for (double f : { 60.0, 300.0, 1000.0, 4000.0 })
    {
        SCOPED_TRACE (f);
        LoudnessAnalyser analyser;
        analyser.prepare (fs);
        const double g = 0.5; // right = g * left
        // With right = g * left, the sum is (1 + g) x and the difference is (1 - g) x, so their
        // power ratio is ((1 - g) / (1 + g))^2 = (0.5 / 1.5)^2, about 0.111.
        feed (analyser, 6.0, fs, [&] (int64_t i) { const double x = sineAt (i, f, fs, 0.3); return std::pair { x, g * x }; });

        // The bands are the 180 Hz low-pass, the 2200 Hz low-pass minus the 180 Hz one, and one
        // minus the 2200 Hz low-pass. Their powers need not sum to one, so each is divided by
        // their total.
        const double low = std::norm (onePole (f, 180.0, fs));
        const double mid = std::norm (onePole (f, 2200.0, fs) - onePole (f, 180.0, fs));
        const double high = std::norm (1.0 - onePole (f, 2200.0, fs));
        const double total = low + mid + high;

        const auto& features = analyser.getFeatures();
        EXPECT_NEAR (features.lowShare, low / total, 0.002);
        EXPECT_NEAR (features.midShare, mid / total, 0.002);
        EXPECT_NEAR (features.highShare, high / total, 0.002);
        EXPECT_NEAR (features.width, std::pow ((1.0 - g) / (1.0 + g), 2.0), 0.002);
        // A sine's peak over its RMS is sqrt 2, about 1.414.
        EXPECT_NEAR (features.crest, std::sqrt (2.0), 0.01);
        EXPECT_LT (features.flux, 0.01);
    }
}

TEST (LoudnessAnalyser, FindsThePitchOfPeriodicMaterial)
{
    struct Case
    {
        std::string name;
        double fs;
        std::function<double (int64_t)> signal;
        double expected; // Hz, 0 for none
    };

    const auto sineCase = [] (double f, double fs, double expected)
    {
        return Case { std::to_string ((int) f) + " Hz sine at " + std::to_string ((int) fs),
                      fs, [f, fs] (int64_t i) { return sineAt (i, f, fs, 0.3); }, expected };
    };

    std::vector<Case> cases;
    for (double f : { 80.0, 110.0, 165.0, 220.0, 330.0, 390.0 })
        cases.push_back (sineCase (f, 48000.0, f));
    // The same 220 Hz tone at 44.1 and 96 kHz checks that the period found is turned into hertz
    // with the rate in use.
    cases.push_back (sineCase (220.0, 44100.0, 220.0));
    cases.push_back (sineCase (220.0, 96000.0, 220.0));

    // Above the search range the shortest strong period still wins: not an octave below.
    cases.push_back (sineCase (440.0, 48000.0, 440.0));
    cases.push_back (sineCase (880.0, 48000.0, 880.0));

    // Below 60 Hz there is no answer.
    cases.push_back (sineCase (45.0, 48000.0, 0.0));

    // A voice whose fundamental is weak is still heard at its fundamental.
    cases.push_back ({ "130 Hz harmonics 1..10, weak fundamental", 48000.0,
                       [] (int64_t i) { return harmonicToneAt (i, 130.0, 48000.0, { 0.03, 0.06, 0.1, 0.15, 0.15, 0.1, 0.08, 0.06, 0.05, 0.04 }); },
                       130.0 });

    auto white = std::make_shared<WhiteNoise> (21, 0.2);
    cases.push_back ({ "white noise", 48000.0, [white] (int64_t) { return white->next(); }, 0.0 });
    auto pink = std::make_shared<PinkNoise> (0.3, 22);
    cases.push_back ({ "pink noise", 48000.0, [pink] (int64_t) { return pink->next(); }, 0.0 });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoudnessAnalyser analyser;
        analyser.prepare (c.fs);
        // Only 0.2 s is fed, less than one 0.25 s analysis block at 48 kHz, before the estimate is
        // taken.
        feed (analyser, 0.2, c.fs, mono (c.signal));

        const double pitch = analyser.estimatePeriod();
        // The tolerance is 0.5 percent of the expected pitch, for example 1.1 Hz at 220 Hz.
        if (c.expected > 0.0)
            EXPECT_NEAR (pitch, c.expected, 0.005 * c.expected);
        else
            EXPECT_EQ (pitch, 0.0);
    }
}

TEST (LoudnessAnalyser, SilenceGivesNoClassAndKeepsAStableOne)
{
    const double fs = 48000.0;
    const auto silence = [] (int64_t) { return std::pair { 0.0, 0.0 }; };
    const auto bass = mono ([fs] (int64_t i) { return sineAt (i, 60.0, fs, 0.3); });

    LoudnessAnalyser analyser;
    analyser.prepare (fs);
    // Two seconds of silence leave both classes at -1 and voicing at zero.
    feed (analyser, 2.0, fs, silence);
    EXPECT_EQ (analyser.getStableClass(), -1);
    EXPECT_EQ (analyser.getRawClass(), -1);
    EXPECT_EQ (analyser.getFeatures().voiced, 0.0);

    feed (analyser, 3.0, fs, bass);
    ASSERT_EQ (analyser.getStableClass(), 5);
    // Each silent block gives raw class -1, yet the stable class stays 5: silence does not replace
    // a class.
    feed (analyser, 5.0, fs, silence);
    EXPECT_EQ (analyser.getRawClass(), -1);
    EXPECT_EQ (analyser.getStableClass(), 5);
}

// A new class takes over on its seventh equal block result in a row, not before.
TEST (LoudnessAnalyser, ANewClassNeedsSevenEqualResultsInARow)
{
    const double fs = 48000.0;
    LoudnessAnalyser analyser;
    analyser.prepare (fs);
    // Three seconds of 60 Hz bass settle class 5 before the noise starts.
    feed (analyser, 3.0, fs, mono ([fs] (int64_t i) { return sineAt (i, 60.0, fs, 0.3); }));
    ASSERT_EQ (analyser.getStableClass(), 5);

    WhiteNoise noise (31, 0.1);
    int run = 0;
    bool changed = false;
    // At most 40 quarter-second blocks are tried, and the loop stops at the first change of the
    // stable class.
    for (int block = 0; block < 40 && ! changed; ++block)
    {
        // Each feed is 0.25 s, one 12000-sample block at 48 kHz, so getRawClass gives that block's
        // result.
        feed (analyser, 0.25, fs, mono ([&] (int64_t) { return noise.next(); }));
        // run counts blocks in a row whose raw class is 9; any other result sets it back to zero.
        run = analyser.getRawClass() == 9 ? run + 1 : 0;

        if (analyser.getStableClass() != 5)
        {
            EXPECT_EQ (analyser.getStableClass(), 9);
            // The change must come exactly when run reaches 7, neither on the sixth nor later.
            EXPECT_EQ (run, 7);
            changed = true;
        }
    }
    EXPECT_TRUE (changed);
}

TEST (LoudnessAnalyser, ResetRequestedFromAnotherThreadTakesEffectAtTheNextBlock)
{
    const double fs = 48000.0;
    LoudnessAnalyser analyser;
    analyser.prepare (fs);

    std::vector<float> tone ((size_t) (3.0 * fs));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (float) harmonicToneAt ((int64_t) i, 300.0, fs, { 0.3, 0.15, 0.1 });

    // processBlock takes float arrays; three seconds at 48 kHz is twelve blocks of the tone.
    analyser.processBlock (tone.data(), tone.data(), (int) tone.size());
    ASSERT_EQ (analyser.getStableClass(), 12);
    ASSERT_GT (analyser.getFeatures().pitchCount, 0);

    // The class is gone at once; the analysis itself restarts when the audio thread next runs.
    analyser.requestReset();
    EXPECT_EQ (analyser.getStableClass(), -1);
    EXPECT_GT (analyser.getFeatures().pitchCount, 0);

    // After 512 samples the reset has been applied, and the features hold their starting values:
    // crest 3, flux 0, voiced 0, highVoice 0.5.
    analyser.processBlock (tone.data(), tone.data(), 512);
    EXPECT_EQ (analyser.getStableClass(), -1);
    EXPECT_EQ (analyser.getRawClass(), -1);
    const auto& f = analyser.getFeatures();
    EXPECT_EQ (f.pitchCount, 0);
    EXPECT_EQ (f.crest, 3.0);
    EXPECT_EQ (f.flux, 0.0);
    EXPECT_EQ (f.voiced, 0.0);
    EXPECT_EQ (f.highVoice, 0.5);

    // The pitch history was emptied too: no period in what is left of it.
    EXPECT_EQ (analyser.estimatePeriod(), 0.0);
}

TEST (LoudnessAnalyser, BlockAndHistoryLengthsFollowTheSampleRate)
{
    struct Case
    {
        double fs;
        int blockLength;
        double historyRate;
    };

    // The block is fs / 4, so 44100 gives 11025 and 96000 gives 24000. The history rate is 7350 at
    // 44.1 kHz and 8000 at 48 and 96 kHz. A rate of 0 gives the 48 kHz values.
    for (const Case c : { Case { 44100.0, 11025, 7350.0 }, Case { 48000.0, 12000, 8000.0 }, Case { 96000.0, 24000, 8000.0 },
                          Case { 0.0, 12000, 8000.0 } })
    {
        SCOPED_TRACE (c.fs);
        LoudnessAnalyser analyser;
        analyser.prepare (c.fs);
        EXPECT_EQ (analyser.getBlockLength(), c.blockLength);
        EXPECT_DOUBLE_EQ (analyser.getHistoryRate(), c.historyRate);
    }
}
