/*
 * Queues the game's sound effects on the chip as short timed recipes of tones, slides and noise
 * bursts, with every delay in seconds from the moment of queueing. Each public cue first asks the
 * gate whether it may sound and returns quietly if not; most then take the chip's lock so that the
 * whole recipe lands at once. queueRun covers the common case of one voice stepping through
 * frequencies at a fixed spacing. Some cues choose their notes from live state: the ticker, fever
 * and music switches, the chip's song status, and the arpeggio's own step and timing kept between
 * calls.
 */
#include "SoundCues.h"

#include "BimsyApu.h"
#include "KingShowJingle.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{

namespace
{
    // Voice numbers passed to the chip's tone calls; noise cues go through queueNoise, which takes
    // no voice number.
    enum Voice
    {
        p0 = 0,
        p1 = 1,
        tri = 2,
        noi = 3
    };

    // The triangle ignores duty; cues pass the chip's usual half.
    constexpr float triangleDuty = 0.5f;

    /** Equal notes at equal spacing: the shape of most cues. */
    void queueRun (BimsyApu& chip, int voice, std::initializer_list<double> frequencies, double spacing,
                   double length, float volume, float duty, double firstDelay = 0.0)
    {
        // Each note starts one spacing after the one before: with spacing 0.035 and four
        // frequencies, the delays are 0, 0.035, 0.07 and 0.105 s. The last argument is zero here,
        // as in most cues; the arpeggio cue fills it from its pan.
        double delay = firstDelay;
        for (double f : frequencies)
        {
            chip.queueTone (voice, f, delay, length, volume, duty, 0.0f);
            delay += spacing;
        }
    }
}

void SoundCues::playChimeSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    queueRun (chip, p1, { 523, 659, 784, 1047 }, 0.035, 0.06, 0.08f, 0.125f);
}

void SoundCues::playChainSe (int chain)
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    chip.queueTone (p1, 523, 0.0, 0.04, 0.08f, 0.125f, 0.0f);
    chip.queueTone (p1, 784, 0.04, 0.04, 0.08f, 0.125f, 0.0f);
    chip.queueTone (p1, 1047, 0.08, 0.08, 0.08f, 0.125f, 0.0f);
    // From a chain of 2 upward, a fourth note follows the three-note rise, 120 higher per chain
    // step: chain 3 gives 1047 + 360 = 1407, at 0.17 s.
    if (chain > 1)
        chip.queueTone (p1, 1047 + 120.0 * chain, 0.17, 0.1, 0.07f, 0.125f, 0.0f);
}

void SoundCues::playBuzzSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    chip.queueNoise (0.0, 0.1, 0.1f, 0.5f);
    chip.queueNoise (0.1, 0.12, 0.08f, 0.3f);
}

void SoundCues::playBeepSe()
{
    // Skipped while the ticker runs, so the beep never competes with the ticking tone that the
    // play logic keeps going.
    if (! gate.isSoundAllowed() || gate.isTickerOn())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    // Over the song, the beep takes the voice the song can spare most: the triangle where the
    // song's bass rests (fever, restart, intro), else the second pulse.
    const SongStatus song = chip.getSongStatus();
    // With no song playing, or with music off, the beep takes p0.
    int voice = p0;
    if (song.playing && gate.isMusicOn())
    {
        const bool bassFree = gate.isFeverRunning() || song.section == SongSequencer::feverLoop
                              || song.section == SongSequencer::restart || song.positionMs < SongSequencer::loopStart;
        voice = bassFree ? tri : p1;
    }
    chip.queueTone (voice, 880, 0.0, 0.018, 0.04f, 0.125f, 0.0f);
}

void SoundCues::playFanfareSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    queueRun (chip, p1, { 784, 988, 1175, 1568 }, 0.07, 0.09, 0.08f, 0.125f);
}

void SoundCues::playCountUpTickSe (int step)
{
    // Like the beep, the tick is skipped while the ticker runs.
    if (! gate.isSoundAllowed() || gate.isTickerOn())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    // Pitch climbs 30 per step and stops climbing at step 16: step 0 gives 660, and step 16 or
    // above gives 1140.
    chip.queueTone (p0, std::min (step, 16) * 30.0 + 660.0, 0.0, 0.018, 0.035f, 0.125f, 0.0f);
}

void SoundCues::playStarSe (int star)
{
    if (! gate.isSoundAllowed())
        return;
    static constexpr double first[] = { 1568, 1760, 1976 };
    static constexpr double second[] = { 2093, 2349, 2637 };
    // Out-of-range stars clamp to the tables: star 0 or below uses the first entry, star 3 and
    // above the third, and any star from 3 up lengthens the second note and adds the triangle
    // under it.
    const auto i = static_cast<size_t> (std::clamp (star - 1, 0, 2));
    const bool last = star >= 3;
    const BimsyApu::ScopedLock hold (chip.getLock());
    chip.queueTone (p1, first[i], 0.0, 0.05, 0.08f, 0.125f, 0.0f);
    chip.queueTone (p1, second[i], 0.05, last ? 0.3 : 0.14, 0.08f, 0.125f, 0.0f);
    if (last)
        chip.queueTone (tri, 523, 0.05, 0.3, 0.07f, triangleDuty, 0.0f);
}

void SoundCues::playRiseSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    // Six triangle notes 20 ms apart, each 1.22 times the last: 330, about 403, about 491, and so
    // on up to about 892.
    for (int i = 0; i < 6; ++i)
        chip.queueTone (tri, 330.0 * std::pow (1.22, i), i * 0.02, 0.04, 0.06f, triangleDuty, 0.0f);
}

void SoundCues::playSuccessSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    queueRun (chip, p1, { 1047, 1319, 1568 }, 0.055, 0.07, 0.08f, 0.125f);
    // The held top note and the triangle under it start at 0.165 s, one spacing after the run's
    // last note at 0.11 s.
    chip.queueTone (p1, 2093, 0.165, 0.32, 0.07f, 0.125f, 0.0f);
    chip.queueTone (tri, 523, 0.165, 0.32, 0.07f, triangleDuty, 0.0f);
}

void SoundCues::playTapSe()
{
    if (! gate.isSoundAllowed())
        return;
    chip.queueTone (tri, 440, 0.0, 0.04, 0.05f, triangleDuty, 0.0f);
}

void SoundCues::playGrabSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    chip.queueTone (tri, 330, 0.0, 0.05, 0.06f, triangleDuty, 0.0f);
    chip.queueTone (tri, 520, 0.05, 0.07, 0.06f, triangleDuty, 0.0f);
}

void SoundCues::playReleaseSe()
{
    if (! gate.isSoundAllowed())
        return;
    // During fever the release is a short triangle note instead of the noise burst.
    if (gate.isFeverRunning())
        chip.queueTone (tri, 369.99, 0.0, 0.06, 0.08f, triangleDuty, 0.0f);
    else
        chip.queueNoise (0.0, 0.08, 0.07f, 0.25f);
}

void SoundCues::playDrumRollSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    // Ten noise hits 55 ms apart, with the last argument rising from 1.0 to 2.35. The pulse run
    // enters at 0.1 s and steps every 0.16 s, so its notes land at 0.1, 0.26 and 0.42 s.
    for (int i = 0; i < 10; ++i)
        chip.queueNoise (i * 0.055, 0.035, 0.05f, static_cast<float> (1.0 + 0.15 * i));
    queueRun (chip, p1, { 784, 988, 1175 }, 0.16, 0.08, 0.06f, 0.25f, 0.1);
}

void SoundCues::playPosSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    queueRun (chip, p1, { 392, 523, 659, 784 }, 0.07, 0.09, 0.08f, 0.5f);
    chip.queueNoise (0.0, 0.15, 0.06f, 0.6f);
}

void SoundCues::playTickSe()
{
    if (! gate.isSoundAllowed())
        return;
    chip.queueTone (tri, 240, 0.0, 0.03, 0.03f, triangleDuty, 0.0f);
}

void SoundCues::playTimeBonusSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    queueRun (chip, tri, { 784, 1047, 1319 }, 0.05, 0.09, 0.06f, triangleDuty);
}

void SoundCues::playStarBonusSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    // The five notes start at 0.05 s, so the run spans 0.05 to 0.25 s.
    queueRun (chip, p0, { 1568, 1319, 1047, 1319, 2093 }, 0.05, 0.07, 0.07f, 0.125f, 0.05);
}

void SoundCues::playFeverSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    queueRun (chip, p1, { 523, 659, 784, 1047, 1319, 1568 }, 0.04, 0.08, 0.09f, 0.125f);
}

void SoundCues::playCountSe (int count)
{
    if (! gate.isSoundAllowed())
        return;
    // Pitch rises 45 per count: count 0 gives 300 and count 4 gives 480.
    chip.queueTone (p0, 300.0 + 45.0 * count, 0.0, 0.05, 0.05f, 0.25f, 0.0f);
}

void SoundCues::playCascadeSe (std::span<const double> times, double length)
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    chip.reserveVoices (length + 0.1);
    // Only the first 20 times get a note, each 55 lower than the last, so the twentieth is 1400 -
    // 19 * 55 = 355; fewer times give fewer notes. The noise bed lasts 80% of length whatever the
    // note count.
    const size_t notes = std::min<size_t> (times.size(), 20);
    for (size_t i = 0; i < notes; ++i)
        chip.queueTone (p1, 1400.0 - 55.0 * static_cast<double> (i), times[i], 0.07, 0.05f, 0.125f, 0.0f);
    chip.queueNoise (0.0, length * 0.8, 0.05f, 0.5f);
}

void SoundCues::playArpeggioNoteSe (float x)
{
    if (! gate.isSoundAllowed())
        return;
    static constexpr double notes[] = { 987.77, 1108.73, 1318.51, 1479.98, 1318.51, 1108.73 };
    // The modulo keeps the index inside the six-entry table, which climbs over four notes and
    // falls back over two before it repeats.
    const double f = notes[static_cast<size_t> (arpeggioIndex % 6)];
    arpeggioIndex = (arpeggioIndex + 1) % 6;

    // Quick touches play softer and shorter, so a flurry does not pile up.
    const double now = gate.getGameClock();
    const double sinceLast = now - lastArpeggioClock;
    // The first touch is never quick, because lastArpeggioClock starts far in the past. A negative
    // gap, as when the game clock goes back, also counts as not quick.
    const bool quick = sinceLast >= 0.0 && sinceLast < 0.25;
    lastArpeggioClock = now;
    const float softer = quick ? 0.75f : 1.0f;
    // x maps around the middle of the screen at 160: x = 0 gives -0.5, x = 320 gives 0.5, and
    // anything beyond clamps.
    const float pan = std::clamp ((x - 160.0f) / 160.0f * 0.5f, -0.5f, 0.5f);

    const BimsyApu::ScopedLock hold (chip.getLock());
    // A 45 ms glide from three quarters of the note up to the note, then the note itself from
    // 0.045 s on the opposite side at 0.8 of the width: pan 0.5 puts the second part at -0.4.
    ApuEvent lift;
    lift.frequency = 0.75 * f;
    lift.glideFrequency = f;
    lift.length = 0.045;
    lift.volume = 0.036f * softer;
    lift.duty = triangleDuty;
    lift.sustain = true;
    lift.pan = pan;
    chip.queueEvent (tri, lift, 0.0);
    chip.queueTone (tri, f, 0.045, quick ? 0.07 : 0.1, 0.034f * softer, triangleDuty, -0.8f * pan);
}

void SoundCues::playClickSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    chip.queueSustainedTone (p0, 3100, 0.0, 0.07, 0.06f, 0.5f);
    chip.queueSustainedTone (p1, 5100, 0.0, 0.07, 0.05f, 0.5f);
}

void SoundCues::playNoiseTickSe()
{
    if (! gate.isSoundAllowed())
        return;
    chip.queueNoise (0.0, 0.009, 0.05f, 3.0f);
}

void SoundCues::playSweepSe()
{
    if (! gate.isSoundAllowed())
        return;
    struct Step
    {
        double start, length;
        float volume, rate;
    };
    // Volume climbs from 0.055 to 0.082 as the rate rises through the table. Each step begins
    // where the last ends, and the last ends at 0.26 s, where the 0.8 s noise takes over.
    static constexpr Step steps[] = { { 0.0, 0.09, 0.055f, 0.0733f }, { 0.09, 0.01, 0.06f, 0.147f },
                                      { 0.1, 0.02, 0.062f, 0.294f }, { 0.12, 0.02, 0.064f, 0.392f },
                                      { 0.14, 0.01, 0.066f, 0.587f }, { 0.15, 0.05, 0.07f, 0.785f },
                                      { 0.2, 0.02, 0.074f, 1.174f }, { 0.22, 0.02, 0.078f, 1.174f },
                                      { 0.24, 0.02, 0.082f, 1.174f } };
    const BimsyApu::ScopedLock hold (chip.getLock());
    for (const Step& s : steps)
        chip.queueSustainedNoise (s.start, s.length, s.volume, s.rate);
    chip.queueNoise (0.26, 0.8, 0.045f, 0.0733f);
    // A silent noise note cuts the tail at 0.46 s and keeps the song's drums off until 1.09 s.
    chip.queueSustainedNoise (0.46, 0.6, 0.0f, 1.0f);
}

void SoundCues::playBellSe()
{
    // Played by the colour-restore show, whose caller has asked whether sound is allowed; the
    // device must still be open, or the notes would wait in the queue for nobody.
    if (! gate.canPlayJingle())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    // The slide reaches 3136 over 0.08 s, and the held note takes over at exactly that pitch and
    // time; the higher p0 tone enters at 0.14 s.
    chip.queueSlide (p1, 1568, 3136, 0.0, 0.08, 0.07f, -1.0f, 0.125f, 0.0f);
    chip.queueTone (p1, 3136, 0.08, 0.8, 0.07f, 0.125f, 0.0f);
    chip.queueTone (p0, 4698.6, 0.14, 0.6, 0.035f, 0.125f, 0.0f);
    chip.queueNoise (0.08, 0.2, 0.03f, 3.0f);
}

void SoundCues::playKingShowJingle (double offset, bool skipExtras)
{
    // Uses canPlayJingle rather than isSoundAllowed, because isSoundAllowed stays false while the
    // show runs and would mute the show's own jingle.
    if (! gate.canPlayJingle())
        return;
    queueKingShowJingle (chip, offset, skipExtras);
}

void SoundCues::playCountUpSe (double delay, double duration)
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    // One blip per 40 ms of duration, and at least one: duration 0.2 gives 5 blips, and anything
    // under 0.04 still gives 1.
    const int blips = std::max (1, (int) (duration / 0.04));
    // Each blip rises by 1.5 / blips octaves, so the last stays one step short of the full octave
    // and a half: with 5 blips it is 880 * 2^1.2, about 2022.
    for (int i = 0; i < blips; ++i)
        chip.queueTone (p0, 880.0 * std::pow (2.0, 1.5 * i / blips), delay + 0.04 * i, 0.035, 0.045f, 0.25f, 0.0f);
    static constexpr double chord[] { 2093, 2637, 3136, 4186 };
    // The chord's four notes follow the blips 50 ms apart with only the last held 0.4 s, and the
    // noise burst starts with the chord.
    for (int j = 0; j < 4; ++j)
        chip.queueTone (p1, chord[j], delay + duration + 0.05 * j, j == 3 ? 0.4 : 0.06, 0.06f, 0.125f, 0.0f);
    chip.queueNoise (delay + duration, 0.3, 0.06f, 0.9f);
}

void SoundCues::playSuperKingSe()
{
    if (! gate.isSoundAllowed())
        return;
    const BimsyApu::ScopedLock hold (chip.getLock());
    {
        // The guard lives only in this inner block, so the notes inside it are queued as music,
        // while the burst and the sparkle after the block are queued without it.
        const BimsyApu::MusicTagGuard asMusic (chip);
        chip.reserveVoices (1.05);
        static constexpr double lead[] { 987.77, 1318.51, 1661.22, 1975.53 };
        static constexpr double second[] { 659.25, 830.61, 987.77, 1318.51 };
        // Four steps 70 ms apart from 0.15 s, each pairing a lead with a lower p1 note; the held
        // chord starts at 0.43 s, one step after the last one at 0.36 s.
        for (int i = 0; i < 4; ++i)
        {
            chip.queueSustainedTone (p0, lead[i], 0.15 + 0.07 * i, 0.065, 0.05f, 0.25f);
            chip.queueSustainedTone (p1, second[i], 0.15 + 0.07 * i, 0.065, 0.035f, 0.5f);
        }
        chip.queueSustainedTone (p0, 2637.02, 0.43, 0.34, 0.055f, 0.25f);
        chip.queueSustainedTone (p1, 1661.22, 0.43, 0.34, 0.035f, 0.5f);
        chip.queueSustainedTone (tri, 164.81, 0.15, 0.26, 0.07f, triangleDuty);
        chip.queueSustainedTone (tri, 329.63, 0.43, 0.34, 0.07f, triangleDuty);
    }
    chip.queueNoise (0.43, 0.25, 0.07f, 0.9f);
    // The sparkle alternates two pitches at 0.79, 0.83, 0.87 and 0.91 s, after the held chord has
    // ended at 0.77 s.
    for (int j = 0; j < 4; ++j)
        chip.queueTone (p1, j % 2 == 0 ? 2637.02 : 3322.44, 0.79 + 0.04 * j, 0.04, 0.04f, 0.125f, 0.0f);
}

} // namespace morva::game
