#pragma once

namespace morva::game
{

/** A tone the rules queue on the chip: voice 0 and 1 pulse, 2 triangle, 3 noise; the delay is
    counted from the moment of queuing (the chip adds its own lead). A music tone counts on the
    music side, as if queued under the chip's music tag. */
struct ChipTone
{
    int voice = 0;
    double frequency = 440.0;
    double delay = 0.0;
    double length = 0.0;
    float volume = 0.0f;
    float duty = 0.5f;
    bool music = false;
    float noiseRate = 1.0f; ///< the noise voice only

    bool operator== (const ChipTone&) const = default;
};

/** What the play rules ask of the sound chip, and the one thing they ask it back. Each call is
    one operation under the chip's lock. The overlay hands the rules an implementation that
    drives its chip; tests hand them a ChipLog, which keeps every call. */
class ChipControl
{
public:
    virtual ~ChipControl() = default;

    /** A song is loaded and playing. */
    virtual bool isSongPlaying() const = 0;

    virtual void startBgm (double delay) = 0;
    virtual void stopSong() = 0;
    /** The master switch of the song's advance and the beat loop. */
    virtual void setBeatLoop (bool running) = 0;
    virtual void setResultLoop (bool result) = 0;
    virtual void setSongSpeed (double speed) = 0;
    virtual void setSongDrive (bool drive) = 0;
    virtual void setSongLayers (int layers) = 0;
    virtual void setBeatLayers (int layers) = 0;
    virtual void setBeatFever (bool fever) = 0;
    virtual void setBeatDrumsOnly (bool drumsOnly) = 0;
    /** The beat loop's step 0 falls `delay` seconds from now (negative: in the past). */
    virtual void setBeatOrigin (double delay) = 0;
    /** The song level of all four voices, 0..15. */
    virtual void setTrackVolumes (int level) = 0;
    /** The song level of one voice's track (0..3), 0..15. */
    virtual void setTrackVolume (int track, int level) = 0;
    /** The main song from a place of its map, playing from now at speed 1, in that section
        (0 main loop, 1 break, 2 drive loop, 3 fever loop), with the fever and drive switches
        taken as they stand; the track levels stay as they are. */
    virtual void startMainSongAt (double positionMs, int section) = 0;
    /** Starts or renews the ticking tone; 0 stops it. */
    virtual void setTickerTone (double frequency) = 0;
    virtual void queueTone (const ChipTone& tone) = 0;
    /** Every voice stays with the cues queued now for this long: the song steps aside. */
    virtual void reserveVoices (double seconds) = 0;
    /** Every note still waiting in the voices' queues is dropped. */
    virtual void clearQueuedEvents() = 0;
};

/** Silences the songs and drops every queued note, with each song switch back at rest: a show
    that takes the screen starts its own music from nothing. */
inline void stopSongsAndCues (ChipControl& chip)
{
    chip.clearQueuedEvents();
    chip.stopSong();
    chip.setBeatLoop (false);
    chip.setBeatFever (false);
    chip.setBeatDrumsOnly (false);
    chip.setResultLoop (false);
    chip.setSongDrive (false);
    chip.setSongSpeed (1.0);
    chip.setBeatLayers (0);
}

} // namespace morva::game
