// The chip's voices rendered offline and measured from the samples: pitch, wave shape, the
// noise sequence, the user's level scale, the output ceiling, decays and the silence floor.

#include "ChipTestSupport.h"
#include "apu/ExactlyEqual.h"

#include <gtest/gtest.h>

#include <set>

using namespace morva;
using namespace morva::test;

namespace
{
    constexpr float mixGain = 0.85f;
}

TEST (ChipSound, SongNote69PlaysTheChipsQuantisedA)
{
    struct Case
    {
        const char* voice;
        int track;
        std::uint8_t kind;
    };
    // A 4-second A4 on each tone voice of the scene song; the chip's 11-bit periods give
    // 1789773 / 4064 = 440.40 Hz on both dividers, not 440.
    for (const Case& c : { Case { "pulse 0, 50 %", 0, 2 }, Case { "pulse 1, 25 %", 1, 1 }, Case { "triangle", 2, 0 } })
    {
        SCOPED_TRACE (c.voice);
        TestSongs songs;
        songs.scene (c.track) = { SongNote { 0, 4000, 69, 15, c.kind, 0 } };
        BimsyApu chip (songs.book());
        chip.setBeatLoop (true);
        chip.startSceneSong (0.0, false);
        const Stereo out = render (chip, 3.0);
        EXPECT_NEAR (zeroCrossingFrequency (window (out.left, 0.5, 2.9)), 440.40, 0.02);
    }
}

TEST (ChipSound, TriangleSteps16LevelsUpAnd16Down)
{
    BimsyApu chip;
    const float volume = 0.2f;
    const double frequency = 55.0; // about 25 samples a step
    chip.queueSustainedTone (2, frequency, 0.0, 1.0, volume, 0.5f);
    const Stereo out = render (chip, 0.5);

    // One period from a rising zero crossing, as runs of equal samples: 15 steps up and 15
    // down, each 1/32 of the period, the top and bottom held for two.
    const auto x = window (out.left, 0.1, 0.1 + 2.0 / frequency);
    size_t start = 1;
    while (! (x[start - 1] < 0.0f && x[start] >= 0.0f))
        ++start;
    std::vector<std::pair<float, int>> runs;
    for (size_t i = start; i < start + size_t (sampleRate / frequency); ++i)
    {
        if (runs.empty() || ! game::exactlyEqual (x[i], runs.back().first))
            runs.push_back ({ x[i], 0 });
        ++runs.back().second;
    }
    const double stepSamples = sampleRate / frequency / 32.0;
    std::set<float> distinct;
    for (const auto& [level, samples] : runs)
    {
        distinct.insert (level);
        const bool extreme = std::abs (std::abs (level) - volume * mixGain) < 1e-6;
        if (&level != &runs.front().first && &level != &runs.back().first)
        {
            EXPECT_NEAR (samples, (extreme ? 2.0 : 1.0) * stepSamples, 1.0) << "at level " << level;
        }
    }
    EXPECT_EQ (runs.size(), 30u);
    EXPECT_EQ (distinct.size(), 16u) << "a 4-bit triangle";
    EXPECT_NEAR (*distinct.rbegin(), volume * mixGain, 1e-6);
    EXPECT_NEAR (*distinct.begin(), -volume * mixGain, 1e-6);
    const float step = 2.0f * volume * mixGain / 15.0f;
    for (auto a = distinct.begin(), b = std::next (a); b != distinct.end(); ++a, ++b)
        EXPECT_NEAR (*b - *a, step, 1e-6) << "equal steps";
}

TEST (ChipSound, NoiseFollowsThe15BitRegisterFromItsSeed)
{
    BimsyApu chip;
    // A rate of 8 shifts the register once a sample at 44.1 kHz.
    chip.queueSustainedNoise (0.0, 1.0, 0.5f, 8.0f);
    const Stereo out = render (chip, 0.2);

    // The same register written out: 15 bits, the bit shifted in is bit 0 xor bit 1.
    std::array<bool, 15> bits {};
    for (int i = 0; i < 15; ++i)
        bits[static_cast<size_t> (i)] = ((0x4CE1 >> i) & 1) != 0;
    const size_t onset = size_t (0.02 * sampleRate);
    for (size_t i = 0; i < 4000; ++i)
    {
        const bool feedback = bits[0] != bits[1];
        std::rotate (bits.begin(), bits.begin() + 1, bits.end());
        bits[14] = feedback;
        ASSERT_EQ (out.left[onset + i] > 0.0f, bits[0]) << "sample " << i;
        ASSERT_NEAR (std::abs (out.left[onset + i]), 0.5f * mixGain, 1e-6);
    }
}

TEST (ChipSound, UserLevelsStep2Point5DecibelsOnEachSide)
{
    struct Case
    {
        bool music;
        int level;
    };
    auto loudness = [] (bool music, int level)
    {
        BimsyApu chip;
        chip.setLevels (music ? level : 10, music ? 10 : level);
        {
            // Only the side under test sounds.
            std::optional<BimsyApu::MusicTagGuard> tag;
            if (music)
                tag.emplace (chip);
            chip.queueSustainedTone (0, 220.0, 0.0, 0.5, 0.05f, 0.5f);
        }
        return rms (window (render (chip, 0.5).left, 0.1, 0.5));
    };

    for (bool music : { false, true })
    {
        const double unity = loudness (music, 10);
        ASSERT_GT (unity, 0.0);
        for (int level : { 1, 5, 9, 11, 14, 15 })
        {
            SCOPED_TRACE (testing::Message() << (music ? "music" : "effects") << " level " << level);
            EXPECT_NEAR (decibels (loudness (music, level) / unity), (level - 10) * 2.5, 0.01);
        }
        EXPECT_EQ (loudness (music, 0), 0.0) << "level 0 silences its side";
        EXPECT_NEAR (decibels (loudness (music, 99) / unity), 12.5, 0.01) << "clamped to 15";
    }
}

TEST (ChipSound, NoSampleExceedsTheMixCeiling)
{
    // Four full-scale voices, two of them panned hard, well past the clamp.
    for (float pan : { -1.0f, 0.0f, 1.0f })
    {
        BimsyApu chip;
        chip.setLevels (15, 15);
        chip.queueTone (0, 331.0, 0.0, 1.0, 1.0f, 0.5f, pan);
        chip.queueTone (1, 447.0, 0.0, 1.0, 1.0f, 0.25f, -pan);
        chip.queueSustainedTone (2, 97.0, 0.0, 1.0, 1.0f, 0.5f);
        chip.queueSustainedNoise (0.0, 1.0, 1.0f, 1.0f);
        const Stereo out = render (chip, 1.0);
        EXPECT_LE (std::max (peak (out.left), peak (out.right)), BimsyApu::outputCeiling + 1e-6);
        EXPECT_NEAR (std::max (peak (out.left), peak (out.right)), 0.765, 1e-6) << "the clamp is reached";
    }
}

TEST (ChipSound, UnsustainedNotesDecayToAHundredthInSixteenthSteps)
{
    BimsyApu chip;
    const double length = 0.5;
    const float volume = 0.1f;
    chip.queueTone (0, 1000.0, 0.0, length, volume, 0.5f, 0.0f);
    const Stereo out = render (chip, 0.7);

    const double onset = 0.02;
    for (double t = 0.0; t < length; t += length / 20.0)
    {
        SCOPED_TRACE (testing::Message() << "at " << t << " s");
        // A pulse wave's level is its amplitude.
        const double level = peak (window (out.left, onset + t + 0.001, onset + t + 0.003)) / (volume * mixGain);
        const double envelope = std::pow (0.012, (t + 0.002) / length);
        EXPECT_NEAR (level, envelope, 0.5 / 15.0 + 0.01);
        EXPECT_NEAR (level * 15.0, std::round (level * 15.0), 1e-3) << "stepped in fifteenths";
    }
    EXPECT_EQ (peak (window (out.left, onset + length + 0.001, 0.7)), 0.0) << "silent once over";
}

TEST (ChipSound, VoicesBelowTheSilenceFloorContributeNothing)
{
    struct Case
    {
        float volume;
        int level;
        bool audible;
    };
    for (const Case& c : { Case { 0.0004f, 10, false }, Case { 0.0006f, 10, true }, Case { 0.0006f, 9, false },
                           Case { 0.0004f, 12, true } })
    {
        SCOPED_TRACE (testing::Message() << c.volume << " at level " << c.level);
        BimsyApu chip;
        chip.setLevels (10, c.level);
        chip.queueSustainedTone (0, 500.0, 0.0, 0.3, c.volume, 0.5f);
        EXPECT_EQ (peak (render (chip, 0.3).left) > 0.0, c.audible);
    }
}
