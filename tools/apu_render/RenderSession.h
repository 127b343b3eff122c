#pragma once

#include "apu/BimsyApu.h"
#include "apu/SoundCues.h"

#include <string>
#include <vector>

namespace morva::apurender
{

/** A cue gate that lets every cue through, with switches a script can set. The game clock is
    the session's rendered time. */
class OpenGate : public game::CueGate
{
public:
    bool isSoundAllowed() const override { return true; }
    bool canPlayJingle() const override { return true; }
    bool isMusicOn() const override { return musicOn; }
    bool isTickerOn() const override { return tickerOn; }
    bool isFeverRunning() const override { return feverRunning; }
    double getGameClock() const override { return clock; }

    bool musicOn = true, tickerOn = false, feverRunning = false;
    double clock = 0.0;
};

/** The chip rendered offline, block by block as a device would ask, into two channels. */
class RenderSession
{
public:
    explicit RenderSession (double sampleRate = BimsyApu::defaultSampleRate, int blockSize = 512,
                            const music::SongBook& songs = music::storedSongs);

    BimsyApu& chip() noexcept { return apu; }
    game::SoundCues& cues() noexcept { return soundCues; }
    OpenGate& gate() noexcept { return cueGate; }

    /** Renders `seconds` more, appended to what was rendered before. */
    void run (double seconds);

    double getSampleRate() const noexcept { return sampleRate; }
    double elapsed() const noexcept { return static_cast<double> (left.size()) / sampleRate; }
    const std::vector<float>& getLeft() const noexcept { return left; }
    const std::vector<float>& getRight() const noexcept { return right; }

    bool writeWav (const std::string& path) const;

private:
    const double sampleRate;
    const int blockSize;
    BimsyApu apu;
    OpenGate cueGate;
    game::SoundCues soundCues;
    std::vector<float> left, right, blockLeft, blockRight;
};

} // namespace morva::apurender
