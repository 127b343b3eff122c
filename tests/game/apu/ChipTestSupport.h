#pragma once

// Shared by the chip's tests: offline rendering, measures computed from the samples alone,
// hand-made songs and a cue gate the test sets.

#include "apu/BimsyApu.h"
#include "apu/SoundCues.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace morva::test
{

inline constexpr double sampleRate = 44100.0;

struct Stereo
{
    std::vector<float> left, right;
};

/** Renders `seconds` of the chip in device-sized blocks. */
inline Stereo render (BimsyApu& chip, double seconds, int blockSize = 256)
{
    const auto total = static_cast<size_t> (std::lround (seconds * sampleRate));
    Stereo out { std::vector<float> (total), std::vector<float> (total) };
    for (size_t done = 0; done < total;)
    {
        const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSize), total - done));
        float* channels[] = { out.left.data() + done, out.right.data() + done };
        chip.renderBlock (channels, 2, n);
        done += static_cast<size_t> (n);
    }
    return out;
}

/** The samples between two times of a render. */
inline std::span<const float> window (const std::vector<float>& x, double from, double to)
{
    const auto a = std::min (x.size(), static_cast<size_t> (from * sampleRate));
    const auto b = std::min (x.size(), static_cast<size_t> (to * sampleRate));
    return { x.data() + a, b > a ? b - a : 0 };
}

inline double rms (std::span<const float> x)
{
    double sum = 0.0;
    for (float v : x)
        sum += double (v) * v;
    return x.empty() ? 0.0 : std::sqrt (sum / double (x.size()));
}

inline double peak (std::span<const float> x)
{
    double p = 0.0;
    for (float v : x)
        p = std::max (p, double (std::abs (v)));
    return p;
}

inline double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

/** Frequency from the rising zero crossings (interpolated) over the whole span; 0 when there
    are fewer than two. */
inline double zeroCrossingFrequency (std::span<const float> x)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double at = double (i - 1) + x[i - 1] / double (x[i - 1] - x[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

/** A song book of hand-made tracks; tracks left empty play nothing. */
class TestSongs
{
public:
    std::vector<SongNote>& main (int track) { return mainTracks[static_cast<size_t> (track)]; }
    std::vector<SongNote>& scene (int track) { return sceneTracks[static_cast<size_t> (track)]; }

    const music::SongBook& book()
    {
        for (size_t t = 0; t < mainTracks.size(); ++t)
            built.main[t] = { mainTracks[t].data(), static_cast<int> (mainTracks[t].size()) };
        for (size_t t = 0; t < sceneTracks.size(); ++t)
            built.scene[t] = { sceneTracks[t].data(), static_cast<int> (sceneTracks[t].size()) };
        return built;
    }

private:
    std::array<std::vector<SongNote>, music::mainSongTracks> mainTracks;
    std::array<std::vector<SongNote>, music::sceneSongTracks> sceneTracks;
    music::SongBook built {};
};

/** The game's answers to the cues, set by the test. */
class FakeGate : public game::CueGate
{
public:
    bool isSoundAllowed() const override { return soundAllowed; }
    bool canPlayJingle() const override { return jingleAllowed; }
    bool isMusicOn() const override { return musicOn; }
    bool isTickerOn() const override { return tickerOn; }
    bool isFeverRunning() const override { return feverRunning; }
    double getGameClock() const override { return clock; }

    bool soundAllowed = true, jingleAllowed = true, musicOn = false, tickerOn = false, feverRunning = false;
    double clock = 0.0;
};

/** Every event queued on the chip, voice by voice. */
inline std::vector<std::pair<int, ApuEvent>> allQueued (const BimsyApu& chip)
{
    std::vector<std::pair<int, ApuEvent>> all;
    for (int v = 0; v < BimsyApu::numVoices; ++v)
        for (const auto& e : chip.getQueuedEvents (v))
            all.emplace_back (v, e);
    return all;
}

} // namespace morva::test
