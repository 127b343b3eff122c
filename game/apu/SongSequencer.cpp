/*
 * Plays one of two stored songs from their note tables, one sample at a time. Each track has a
 * pair of cursors: the next note to reach and the note sounding. seek rebuilds them by binary
 * search after any jump, and advanceCursors moves them forward as the position grows. In main
 * mode, advance also follows the song's map of sections, driven by rising and falling fever and
 * drive switches; scene mode loops until an ending is requested and then plays to its end.
 * sourceFor maps a voice to the track its section and layers allow and turns that track's sounding
 * note into a VoiceSource.
 */
#include "SongSequencer.h"

#include "BimsyMusic.h"
#include "ChipSignals.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{

namespace
{
    // A drum hit: its noise rate factor, its length in seconds and its peak volume before level
    // scaling.
    struct Drum
    {
        float rate;
        double length;
        double volume;
    };
    // Kinds 4, 5 and 6 (and above): a low thump, a snare and a hat.
    constexpr Drum drums[] = { { 0.3f, 0.22, 0.11 }, { 0.6f, 0.05, 0.10 }, { 2.2f, 0.05, 0.06 } };

    // Shift periods of the tonal noise, in master-clock cycles.
    constexpr double noisePeriods[16] = { 4, 8, 16, 32, 64, 96, 128, 160, 202, 254, 380, 508, 762, 1016, 2034, 4068 };

    constexpr int pulseTrackVolumeScale = 15;

    using PitchTable = std::array<double, 128>;
    // Built once at static initialisation, so the audio thread only indexes a table.
    PitchTable pitchTable (double divider)
    {
        PitchTable table {};
        for (int note = 0; note < 128; ++note)
            table[static_cast<size_t> (note)] = chip::quantisedPitch (note, divider);
        return table;
    }
    // The pitches the pulse (clock / 16) and triangle (clock / 32) dividers really play.
    const PitchTable pulsePitches = pitchTable (16.0);
    const PitchTable trianglePitches = pitchTable (32.0);

    // Whole bars since origin, rounded down: position 2500, origin 0 and bar 1000 give 2. A change
    // between two readings marks a bar line crossed.
    int barIndex (double position, double origin, double bar) noexcept
    {
        return static_cast<int> (std::floor ((position - origin) / bar));
    }
}

void SongSequencer::startMain (double start)
{
    mode = mainSong;
    // Unlike startMainAt, a fresh start resets every track level to full.
    trackVolume = { 15, 15, 15, 15 };
    playing = true;
    section = mainLoop;
    breakByFever = previousFever = previousDrive = false;
    position = introStart;
    startTime = start;
    seek (introStart);
}

void SongSequencer::startMainAt (double positionMs, int newSection, bool fever, bool drive, double start)
{
    mode = mainSong;
    playing = true;
    section = std::clamp (newSection, (int) mainLoop, (int) restart);
    breakByFever = false;
    // Seeding the previous switch states with the current ones means the first advance sees no
    // fever or drive edge.
    previousFever = fever;
    previousDrive = drive;
    position = positionMs;
    startTime = start;
    seek (positionMs);
}

void SongSequencer::startScene (double positionMs, bool ending, double start)
{
    mode = sceneSong;
    playing = true;
    section = mainLoop;
    startTime = start;
    trackVolume = { 15, 15, 15, 15 };
    endRequested = false;
    inEnding = ending;
    endingStart = ending ? positionMs : -1.0;
    sceneSeconds = 0.0;
    position = positionMs;
    seek (std::floor (positionMs));
}

void SongSequencer::requestEnd() noexcept
{
    // Only the scene song has an ending, and a second request made during it is ignored.
    if (mode == sceneSong && ! inEnding)
        endRequested = true;
}

void SongSequencer::setTrackVolume (int voice, int level) noexcept
{
    if (voice >= 0 && voice < 4)
        trackVolume[static_cast<size_t> (voice)] = std::clamp (level, 0, 15);
}

int SongSequencer::trackCount() const noexcept
{
    return mode == sceneSong ? music::sceneSongTracks : music::mainSongTracks;
}

TrackTable SongSequencer::trackNotes (int track) const noexcept
{
    if (mode == sceneSong)
        return track >= 0 && track < music::sceneSongTracks ? book->scene[track] : TrackTable {};
    return book->main[track >= 0 && track < music::mainSongTracks ? track : 5];
}

void SongSequencer::seek (double p) noexcept
{
    for (int t = 0; t < maxTracks; ++t)
    {
        auto& next = nextNote[static_cast<size_t> (t)];
        auto& sounding = soundingIndex[static_cast<size_t> (t)];
        next = 0;
        sounding = -1;
        // Tracks past the current song's count keep empty cursors, so advanceCursors and
        // soundingNote never read them.
        if (t >= trackCount())
            continue;
        const TrackTable table = trackNotes (t);
        // Finds the first note starting at or after p. With notes at 0, 400 and 1000 ms and p =
        // 450, next is the 1000 note, and the 400 note counts as sounding if it lasts longer than
        // 50 ms.
        const auto* first = std::lower_bound (table.begin(), table.end(), p,
                                              [] (const SongNote& n, double at) { return n.start < at; });
        next = static_cast<int> (first - table.begin());
        if (next >= 1)
        {
            const SongNote& previous = table.notes[next - 1];
            if (previous.start + previous.length > p)
                sounding = next - 1;
        }
    }
}

bool SongSequencer::advance (double sampleRate, const MusicSwitches& switches) noexcept
{
    if (mode == sceneSong)
        return advanceScene (sampleRate);

    const double previous = position;
    // Position is in song milliseconds and advances every sample: at 44100 Hz and speed 1, by
    // about 0.0227 ms.
    position += 1000.0 * switches.songSpeed / sampleRate;
    // A jump has already re-seeked the cursors, so they are not advanced on this sample.
    if (! followMainMap (previous, switches))
        advanceCursors();
    return true;
}

bool SongSequencer::advanceScene (double sampleRate) noexcept
{
    const double previous = position;
    position += 1000.0 / sampleRate;
    sceneSeconds += 1.0 / sampleRate;

    // A requested ending waits for the next bar line.
    if (endRequested && ! inEnding && barIndex (position, 0.0, sceneBar) != barIndex (previous, 0.0, sceneBar))
    {
        endingStart = position;
        endRequested = false;
        inEnding = true;
        // Lands at the same offset into the ending as past the bar line: crossing 1.5 ms past a
        // bar line lands 1.5 ms past sceneEnding.
        position = sceneEnding + (position - sceneBar * std::floor (position / sceneBar));
        seek (std::floor (position));
    }
    else if (! inEnding && position >= sceneEnding)
    {
        // Wraps to the loop start, keeping the overshoot.
        position = position - sceneEnding + sceneLoopStart;
        seek (std::floor (position));
    }

    // Past the end, playback stops and false is returned; the cursors are not advanced.
    if (position >= sceneEnd)
    {
        playing = false;
        return false;
    }
    advanceCursors();
    return true;
}

bool SongSequencer::followMainMap (double previous, const MusicSwitches& s) noexcept
{
    // Edges are judged against the switch states seen on the previous sample.
    const bool feverRise = s.fever && ! previousFever;
    const bool feverFall = previousFever && ! s.fever;
    const bool driveRise = s.drive && ! previousDrive;
    const bool inIntro = section == mainLoop && position < loopStart;
    const bool inBreak = section == breakFill || (section == mainLoop && inFillWindow());

    previousFever = s.fever;
    // A drive change during the intro is taken up once the intro is over.
    if (! inIntro)
        previousDrive = s.drive;

    auto enterBreak = [&] (bool byFever)
    {
        breakByFever = byFever;
        section = breakFill;
        // When already inside the fill, the break carries on from where it is rather than
        // restarting the fill.
        if (! inBreak)
        {
            position = fillStart;
            seek (fillStart);
        }
    };

    // Fever rise is checked first, so it wins over a drive rise on the same sample.
    if (feverRise)
    {
        enterBreak (true);
        return true;
    }
    // A break started by drive is left to finish when fever falls; only fever's own sections
    // restart the song from the intro.
    if (feverFall && (section == feverLoop || (section == breakFill && breakByFever)))
    {
        position = introStart;
        section = restart;
        seek (introStart);
        return true;
    }
    if (driveRise && ! s.fever && section == mainLoop && ! inIntro)
    {
        enterBreak (false);
        return true;
    }
    moveMainLoops (previous, s);
    return false;
}

void SongSequencer::moveMainLoops (double previous, const MusicSwitches& s) noexcept
{
    switch (section)
    {
        case driveLoop:
            // Leaves drive only when drive and fever are both off, and only on a phrase line.
            if (! s.drive && ! s.fever && position >= secondHalf
                && barIndex (position, secondHalf, phraseLength) != barIndex (previous, secondHalf, phraseLength))
            {
                // Back to the main loop on a phrase boundary, at the same place in the phrase.
                section = mainLoop;
                // Keeps the offset into the phrase: 3.2 phrases past secondHalf lands 0.2 of a
                // phrase past loopStart.
                position = loopStart + (position - secondHalf)
                           - phraseLength * barIndex (position, secondHalf, phraseLength);
                seek (std::floor (position));
            }
            else if (position >= loopEnd)
            {
                // Drive and fever loops repeat the second half, keeping the overshoot past
                // loopEnd.
                position -= loopEnd - secondHalf;
                seek (std::floor (position));
            }
            break;
        case breakFill:
            if (position >= secondHalf)
            {
                // A fever break leads to the fever loop; otherwise drive chooses between the drive
                // and main loops. The position keeps running and only the cursors are reset to
                // secondHalf.
                section = breakByFever ? feverLoop : (s.drive ? driveLoop : mainLoop);
                seek (secondHalf);
            }
            break;
        case restart:
            if (position >= loopStart)
            {
                // After the replayed intro, drive sends the song into the second half at the
                // matching offset.
                if (s.drive && ! s.fever)
                {
                    section = driveLoop;
                    position = position - loopStart + secondHalf;
                    seek (std::floor (position));
                }
                else
                {
                    section = mainLoop;
                }
            }
            break;
        case feverLoop:
            if (position >= loopEnd)
            {
                position -= loopEnd - secondHalf;
                seek (std::floor (position));
            }
            break;
        case mainLoop:
        default:
            if (position >= loopEnd)
            {
                // The main loop repeats from loopStart, keeping the overshoot.
                position = position - loopEnd + loopStart;
                seek (std::floor (position));
            }
            break;
    }
}

void SongSequencer::advanceCursors() noexcept
{
    for (int t = 0; t < trackCount(); ++t)
    {
        const TrackTable table = trackNotes (t);
        auto& next = nextNote[static_cast<size_t> (t)];
        // Several notes may start within one step; the last of them becomes the sounding one.
        while (next < table.count && table.notes[next].start <= position)
            soundingIndex[static_cast<size_t> (t)] = next++;
    }
}

bool SongSequencer::inFillWindow() const noexcept
{
    return position >= fillStart && position < secondHalf;
}

const SongNote* SongSequencer::soundingNote (int track, bool noiseVoice) const noexcept
{
    if (track < 0 || track >= trackCount())
        return nullptr;
    const int index = soundingIndex[static_cast<size_t> (track)];
    const TrackTable table = trackNotes (track);
    if (index < 0 || index >= table.count)
        return nullptr;
    const SongNote& note = table.notes[index];
    // A drum on the noise voice is returned even past its stored length; noteSource ends it by the
    // drum's own length instead.
    if ((noiseVoice && note.isDrum()) || position < note.start + note.length)
        return &note;
    return nullptr;
}

const SongNote* SongSequencer::currentTrackNote (int voice) const noexcept
{
    if (mode != sceneSong)
        return nullptr;
    return soundingNote (voice, voice == 3);
}

int SongSequencer::mainTrackFor (int voice, const MusicSwitches& s) const noexcept
{
    // During the main loop's fill window, the drums play the break-fill track instead.
    const int drumTrack = section == mainLoop && inFillWindow() ? 4 : 3;
    switch (section)
    {
        case breakFill:
            // During a break only the noise voice plays, using the fill track.
            return voice == 3 ? 4 : -1;
        case feverLoop:
            // With three layers, fever plays the lead on voice 0 and the fever track on voice 1;
            // with fewer, only drums.
            if (s.songLayers >= 3)
                return voice == 0 ? 0 : (voice == 1 ? 5 : -1);
            return voice == 3 ? 3 : -1;
        default:
            break;
    }
    if (s.drumsOnly)
        return voice == 3 ? drumTrack : -1;
    switch (voice)
    {
        case 0: return s.songLayers >= 3 ? 0 : -1;
        // The second voice is always heard in the intro, whatever the layers.
        case 1: return s.songLayers >= 2 || position < loopStart ? 1 : -1;
        case 2: return s.songLayers >= 1 ? 2 : -1;
        default: return drumTrack;
    }
}

VoiceSource SongSequencer::sourceFor (int voice, const MusicSwitches& s) const noexcept
{
    if (! playing || voice < 0 || voice > 3 || trackVolume[static_cast<size_t> (voice)] < 1)
        return {};
    const int track = mode == sceneSong ? voice : mainTrackFor (voice, s);
    const SongNote* note = soundingNote (track, voice == 3);
    if (note == nullptr)
        return {};
    return noteSource (*note, voice, s.songSpeed);
}

VoiceSource SongSequencer::noteSource (const SongNote& note, int voice, double speed) const noexcept
{
    // A rounded product: note volume 12 at track level 10 gives (120 + 7) / 15 = 8.
    const int level = (note.volume * trackVolume[static_cast<size_t> (voice)] + 7) / pulseTrackVolumeScale;
    VoiceSource s;
    s.music = true;
    if (voice < 2)
    {
        s.wave = VoiceSource::Wave::pulse;
        s.frequency = pulsePitches[note.note & 127];
        s.volume = static_cast<float> (level * 0.028 / 15.0);
        s.duty = note.kind == 1 ? 0.25f : 0.5f;
    }
    else if (voice == 2)
    {
        s.wave = VoiceSource::Wave::triangle;
        s.frequency = trianglePitches[note.note & 127];
        s.volume = 0.042f;
    }
    else if (! note.isDrum())
    {
        s.wave = VoiceSource::Wave::tonalNoise;
        // Period index 0 is 4 clock cycles, about 447 kHz of shifting; indices above 15 use the
        // slowest period.
        s.frequency = chip::masterClock / noisePeriods[std::min<int> (note.note, 15)];
        s.volume = static_cast<float> (level * 0.028 / 15.0);
    }
    else
    {
        const Drum& drum = drums[std::min (note.kind - 4, 2)];
        // Elapsed real seconds: 100 ms of song at speed 2 is 0.05 s.
        const double elapsed = (position - note.start) / 1000.0 / speed;
        // Silent once past the drum's own length, whatever the note's stored length.
        if (elapsed >= drum.length)
            return {};
        s.wave = VoiceSource::Wave::noise;
        s.volume = static_cast<float> (chip::steppedLevel (chip::decayEnvelope (elapsed, drum.length))
                                       * (drum.volume * 0.4 * level / 15.0) / 15.0);
        s.noiseRate = drum.rate;
    }
    return s;
}

SongStatus SongSequencer::status() const noexcept
{
    SongStatus s;
    s.playing = playing;
    s.mode = mode;
    s.section = section;
    s.positionMs = position;
    s.startTime = startTime;
    s.endRequested = endRequested;
    s.inEnding = inEnding;
    s.endingStartMs = endingStart;
    s.sceneSeconds = sceneSeconds;
    return s;
}

} // namespace morva::game
