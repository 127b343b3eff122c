#pragma once

#include "ShowHost.h"
#include "StoryRecords.h"

#include <vector>

namespace morva::game
{

/** Where the chip's song stands, as the ending scene reads it (under the chip's lock). */
struct SceneSongReading
{
    bool sceneSongPlaying = false; ///< the chip plays its scene song
    bool inEnding = false;         ///< ... and has reached its ending
    double positionMs = 0.0;       ///< the song's position
    double secondsPlayed = 0.0;    ///< scene song played since it started
    int callbackCount = 0;         ///< the chip's audio blocks so far
};

/** The world around the ending scene: the shows' host, the song, the player's records, the
    screenshot and the width of a line of text. The overlay implements it; tests hand the
    scene a host that records what it is asked. */
class EndingSceneHost : public ShowHost
{
public:
    /** Music or effects switched on and the game's device present. */
    virtual bool isSoundOutputOn() const = 0;
    /** The music switch. */
    virtual bool isMusicOn() const = 0;
    virtual SceneSongReading readSceneSong() const = 0;
    /** Drops the chip's queued notes and starts the scene song from its beginning, all four
        tracks at full level and speed 1, then the beat loop. */
    virtual void startSceneSong() = 0;
    /** Asks the scene song to jump to its ending at its next bar (when it is not there yet). */
    virtual void requestSceneSongEnd() = 0;
    /** The scene alone (no buttons) saved as a screenshot; true when the file was written. */
    virtual bool saveEndingScreenshot() = 0;
    /** The ending counts as seen (the host leaves out a suspended game). */
    virtual void recordEndingSeen (int variant) = 0;
    virtual void playShutter() = 0;
    /** Width of a line in the glyph font at scale 1. */
    virtual int getTextWidth (const juce::String& line) const = 0;
    /** 0 ja, 1 en, 2 zh, 3 ko, 4 es. */
    virtual int getLanguage() const = 0;
};

/** What a tap on the ending scene asks of the game around it. */
enum class EndingTap
{
    nothing,
    close ///< the close mark: the ending is over
};

/** The ending dialogue scene's timeline: colour drops, the light and the song at 5.3 s, the
    cheer page, the parade, the dialogue pages turned by taps or by themselves, the finale on
    the song's bar line after the request and the thank-you 4.8 s later, fireworks from then
    on; the camera and the close mark. It reseeds its own generator at every start, so every
    ending looks alike. Its painters are paint/EndingScenePainter.h. */
class EndingScene
{
public:
    static constexpr float lightTime = 5.3f, cheerPageTime = 5.55f, paradeTime = 10.1f, dialogueTime = 19.7f;
    static constexpr float kickStartTime = 18.7f, finaleDelay = 4.8f, closeDelay = 6.0f;

    const EndingSceneState& state() const noexcept { return record; }

    /** Starts the scene (nothing when it runs already): the music stops. */
    void start (bool fromMemories, int variant, const std::vector<StoryScene>& scenes, EndingSceneHost& host);
    /** One frame of dt seconds: every mark crossed, in timeline order. */
    void update (float dt, const std::vector<StoryScene>& scenes, EndingSceneHost& host);
    /** A touch-down at a point of the screen. */
    EndingTap tap (float x, float y, const std::vector<StoryScene>& scenes, EndingSceneHost& host);
    /** The ending counts as seen, once per scene; a replay records nothing. */
    void markSeen (EndingSceneHost& host);
    /** The close mark works. */
    bool isCloseReady() const noexcept;
    void stop() { record = {}; }

    // The pages.
    void showPage (int n, const std::vector<StoryScene>& scenes);
    bool showNextPage (const std::vector<StoryScene>& scenes);
    bool isNextPageFinale (const std::vector<StoryScene>& scenes) const;
    void advancePage (const std::vector<StoryScene>& scenes, EndingSceneHost& host);
    void requestFinale (EndingSceneHost& host);

    // The fireworks.
    void burstSparks (float x, float y, int colourA, int colourB, int rings, float speed);
    void launchRocket (float x, float targetY, bool loud, int rings, bool launchCue, EndingSceneHost& host);
    void updateFireworks (float dt, EndingSceneHost& host);

    /** The frame's step with the scene clock held to the song: the chip's song time ahead of
        the scene by more than 0.12 s adds the difference; behind by more than 0.12 s (with new
        audio blocks since the last look) takes it back, never below half the step. Remembers
        the block count. */
    float followSong (float dt, const SceneSongReading& song);

private:
    const StoryScene* findScene (const std::vector<StoryScene>& scenes) const;
    void queue (EndingSceneHost& host, const SceneNotes& notes, bool music = false);
    void landDrops (float t0, float t, EndingSceneHost& host);
    void lightUp (EndingSceneHost& host);
    void launchTimedRockets (EndingSceneHost& host);
    void runKick (float dt, EndingSceneHost& host);
    void runTyping (float dt, EndingSceneHost& host);
    void turnPageByItself (const std::vector<StoryScene>& scenes, EndingSceneHost& host);
    void findFinaleBar (EndingSceneHost& host);
    void runFinale (const std::vector<StoryScene>& scenes, EndingSceneHost& host);
    void launchLateRockets (EndingSceneHost& host);
    void singThankYou (EndingSceneHost& host);
    void rocketFromTap (int x, int y, EndingSceneHost& host);
    std::uint64_t nextRandom() noexcept;

    EndingSceneState record;
};

/** The slot of a page's speaker: "all" everyone, "hime" or "lumo" the heroine, a cast id its
    slot, anything else everyone. */
int getEndingSpeakerSlot (const juce::String& speaker) noexcept;
/** The cast kind of slots 0..7: kelp, pidge, zarra, tesk, mossa, rumbo, quib, vonny. */
int getEndingSlotKind (int slot) noexcept;
/** Without the song to follow, the finale comes on the next 2.4 s bar line of the song's grid
    (counted from 5.3 s) after the request, and never before now. */
float getFinaleBarByRule (float requestTime, float now) noexcept;

} // namespace morva::game
