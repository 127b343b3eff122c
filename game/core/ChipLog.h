#pragma once

#include "ChipControl.h"

#include <array>
#include <string>
#include <vector>

namespace morva::game
{

/** One call the rules made on the chip. */
struct ChipCall
{
    enum class Op
    {
        startBgm,
        stopSong,
        setBeatLoop,
        setResultLoop,
        setSongSpeed,
        setSongDrive,
        setSongLayers,
        setBeatLayers,
        setBeatFever,
        setBeatDrumsOnly,
        setBeatOrigin,
        setTrackVolumes,
        setTickerTone,
        queueTone,
        reserveVoices,
        clearQueuedEvents,
        setTrackVolume,
        startMainSongAt
    };

    Op op = Op::stopSong;
    double value = 0.0; ///< the argument of a switch or reserveVoices; 0 for stopSong and queueTone
    ChipTone tone;      ///< queueTone only
    int index = 0;      ///< the track of setTrackVolume, the section of startMainSongAt

    bool operator== (const ChipCall&) const = default;
    /** "setBeatLoop 1", "queueTone v0 1319Hz +0s 0.035s vol 0.05 duty 0.125" ... */
    std::string describe() const;
};

/** A chip control that keeps every call, in order, and the switches as they were last set.
    Without a chip behind it, it is the song's only witness: startBgm starts it, stopSong stops
    it. With a chip behind it, every call goes on to that chip, which answers isSongPlaying.

    It records only while recording is on, so a long game without a reader keeps no log. */
class ChipLog final : public ChipControl
{
public:
    explicit ChipLog (ChipControl* chipBehind = nullptr, bool record = true) noexcept
        : behind (chipBehind), recording (record) {}

    void setRecording (bool shouldRecord) noexcept { recording = shouldRecord; }
    const std::vector<ChipCall>& calls() const noexcept { return log; }
    void clear() noexcept { log.clear(); }

    /** The switches as the rules last set them. */
    struct Switches
    {
        bool songPlaying = false, running = false, result = false, drive = false, fever = false, drumsOnly = false;
        int songLayers = 3, beatLayers = 0, trackVolume = 15;
        std::array<int, 4> trackVolumes { 15, 15, 15, 15 };
        double songSpeed = 1.0, tickerFrequency = 0.0;
    };
    const Switches& switches() const noexcept { return state; }

    bool isSongPlaying() const override;
    void startBgm (double delay) override;
    void stopSong() override;
    void setBeatLoop (bool running) override;
    void setResultLoop (bool result) override;
    void setSongSpeed (double speed) override;
    void setSongDrive (bool drive) override;
    void setSongLayers (int layers) override;
    void setBeatLayers (int layers) override;
    void setBeatFever (bool fever) override;
    void setBeatDrumsOnly (bool drumsOnly) override;
    void setBeatOrigin (double delay) override;
    void setTrackVolumes (int level) override;
    void setTrackVolume (int track, int level) override;
    void startMainSongAt (double positionMs, int section) override;
    void setTickerTone (double frequency) override;
    void queueTone (const ChipTone& tone) override;
    void reserveVoices (double seconds) override;
    void clearQueuedEvents() override;

private:
    void keep (ChipCall::Op op, double value, const ChipTone& tone = {}, int index = 0);

    ChipControl* behind;
    bool recording;
    Switches state;
    std::vector<ChipCall> log;
};

} // namespace morva::game
