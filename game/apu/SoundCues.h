#pragma once

#include <span>

namespace morva
{
class BimsyApu;
}

namespace morva::game
{

/** What the cues ask of the game when one is played. The overlay answers from its switches,
    its sound device and its play state; tests and tools answer as they like. */
class CueGate
{
public:
    virtual ~CueGate() = default;

    /** A cue may sound: music or effects on, the game's own device open, and no Super King
        POS show running (the show keeps every cue quiet but its own). */
    virtual bool isSoundAllowed() const = 0;
    /** The show's jingle may sound: music or effects on and the device open. */
    virtual bool canPlayJingle() const = 0;
    /** The user's music switch. */
    virtual bool isMusicOn() const = 0;
    /** The play logic keeps the chip's ticking tone going. */
    virtual bool isTickerOn() const = 0;
    /** FEVER time is left. */
    virtual bool isFeverRunning() const = 0;
    /** Game time in seconds. */
    virtual double getGameClock() const = 0;
};

/** The game's sound effects: each queues a short recipe of notes on the chip, under the chip's
    lock so that the audio side never sees half a cue, and only when the gate allows it.

    Effects are queued with the chip's current music tag (untagged unless a caller holds a
    BimsyApu::MusicTagGuard); the show's jingle queues its music parts tagged. Message thread. */
class SoundCues
{
public:
    SoundCues (BimsyApu& chipToPlay, const CueGate& gateToAsk) noexcept : chip (chipToPlay), gate (gateToAsk) {}

    void playChimeSe();
    void playChainSe (int chain);
    void playBuzzSe();
    void playBeepSe();
    void playFanfareSe();
    void playCountUpTickSe (int step);
    void playStarSe (int star);
    void playRiseSe();
    void playSuccessSe();
    void playTapSe();
    void playGrabSe();
    void playReleaseSe();
    void playDrumRollSe();
    void playPosSe();
    void playTickSe();
    void playTimeBonusSe();
    void playStarBonusSe();
    void playFeverSe();
    void playCountSe (int count);
    /** The King POS gulps its targets: a falling note at each of the first 20 times. */
    void playCascadeSe (std::span<const double> times, double length);
    /** One note of the rising arpeggio of touches, panned by the touch's screen x (0..320). */
    void playArpeggioNoteSe (float x);
    void playClickSe();
    void playNoiseTickSe();
    void playSweepSe();
    void playBellSe();

    /** Points paid out: blips rising an octave and a half over `duration` from `delay`, then a
        C7 E7 G7 C8 chord with a noise burst. */
    void playCountUpSe (double delay, double duration);
    /** A stack's King reach covers the whole board: an E-major run to a held E7 over G#6 with
        E3 then E4 below, as music (voices reserved for 1.05 s first), then a burst and a
        sparkle as effects. */
    void playSuperKingSe();

    /** The Super King POS show's jingle from `offset` seconds in; `skipExtras` leaves out the
        effects between 5.6 and 6.4 s (for a show after the first). */
    void playKingShowJingle (double offset, bool skipExtras);

    /** Where the touch arpeggio stands (it climbs one note per touch). */
    int getArpeggioIndex() const noexcept { return arpeggioIndex; }

private:
    BimsyApu& chip;
    const CueGate& gate;
    int arpeggioIndex = 0;
    double lastArpeggioClock = -1.0e9;
};

} // namespace morva::game
