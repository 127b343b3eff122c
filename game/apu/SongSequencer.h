#pragma once

#include "BimsyMusic.h"
#include "SongNote.h"
#include "VoiceSource.h"

#include <array>

namespace morva::game
{

/** The state the song and the beat loop both follow, set by the game. */
struct MusicSwitches
{
    bool running = false;   ///< song advance and beat loop may run at all
    bool fever = false;
    bool drumsOnly = false;
    bool result = false;    ///< song frozen, beat loop on its result tables
    bool drive = false;
    int songLayers = 3;     ///< main song: melodic voices playing, 0..3
    int beatLayers = 0;     ///< beat loop: melodic voices playing, 0..3
    double songSpeed = 1.0; ///< main song tempo factor, 0.5..2
};

/** Where a song stands, for the game and the story scenes to read. */
struct SongStatus
{
    bool playing = false;
    int mode = 0;              ///< 0 main song, 1 scene song
    int section = 0;           ///< main song: SongSequencer::Section
    double positionMs = 0.0;
    double startTime = 0.0;    ///< chip seconds before which the song does not advance
    bool endRequested = false; ///< scene song: the ending begins at the next bar
    bool inEnding = false;
    double endingStartMs = -1.0;
    double sceneSeconds = 0.0; ///< scene song played, seconds
};

/** The two stored songs and their map: the main song's intro, main loop, break, drive and
    fever loops and restart, and the scene song's loop and ending. Advanced one sample at a
    time by the chip; every position is in ms of song time. */
class SongSequencer
{
public:
    enum Section
    {
        mainLoop = 0,
        breakFill = 1,
        driveLoop = 2,
        feverLoop = 3,
        restart = 4
    };

    enum Mode
    {
        mainSong = 0,
        sceneSong = 1
    };

    // The main song's map.
    static constexpr double introStart = 1440.0;
    static constexpr double loopStart = 1920.0;
    static constexpr double fillStart = 38382.0;
    static constexpr double secondHalf = 40320.0;
    static constexpr double loopEnd = 71040.0;
    static constexpr double phraseLength = 7680.0;
    // The scene song's map.
    static constexpr double sceneBar = 2400.0;
    static constexpr double sceneLoopStart = 4800.0;
    static constexpr double sceneEnding = 43200.0;
    static constexpr double sceneEnd = 53700.0;

    explicit SongSequencer (const music::SongBook& songs) noexcept : book (&songs) {}

    void startMain (double startTime);
    /** The main song at a position and section; the fever and drive edges start as given, so
        none is owed; the track levels stay. */
    void startMainAt (double positionMs, int section, bool fever, bool drive, double startTime);
    void startScene (double positionMs, bool ending, double startTime);
    void requestEnd() noexcept;
    void stop() noexcept { playing = false; }
    void seek (double positionMs) noexcept;

    void setTrackVolume (int voice, int level) noexcept;

    /** One sample of song time; false once the scene song has played to its end. */
    bool advance (double sampleRate, const MusicSwitches& switches) noexcept;

    /** The song's sound for a voice, after a sample's advance. */
    VoiceSource sourceFor (int voice, const MusicSwitches& switches) const noexcept;

    TrackTable trackNotes (int track) const noexcept;
    /** Scene song: the note a track's voice sounds now, or null. */
    const SongNote* currentTrackNote (int voice) const noexcept;

    bool isPlaying() const noexcept { return playing; }
    double getStartTime() const noexcept { return startTime; }
    SongStatus status() const noexcept;

private:
    static constexpr int maxTracks = 6;

    int trackCount() const noexcept;
    bool advanceScene (double sampleRate) noexcept;
    /** True when a fever or drive edge moved the song, so no cursor moves in this sample. */
    bool followMainMap (double previous, const MusicSwitches& switches) noexcept;
    void moveMainLoops (double previous, const MusicSwitches& switches) noexcept;
    void advanceCursors() noexcept;
    bool inFillWindow() const noexcept;
    int mainTrackFor (int voice, const MusicSwitches& switches) const noexcept;
    const SongNote* soundingNote (int track, bool noiseVoice) const noexcept;
    VoiceSource noteSource (const SongNote& note, int voice, double speed) const noexcept;

    const music::SongBook* book;
    bool playing = false;
    int mode = mainSong;
    bool endRequested = false;
    double endingStart = -1.0;
    bool inEnding = false;
    double sceneSeconds = 0.0;
    int section = mainLoop;
    std::array<int, 4> trackVolume { 15, 15, 15, 15 };
    bool breakByFever = false, previousFever = false, previousDrive = false;
    double startTime = 0.0;
    double position = 0.0;
    std::array<int, maxTracks> nextNote {};
    std::array<int, maxTracks> soundingIndex { -1, -1, -1, -1, -1, -1 };
};

} // namespace morva::game
