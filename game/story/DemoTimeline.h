#pragma once

#include "SceneHost.h"
#include "StoryRecords.h"

#include <functional>
#include <vector>

/*  The demo scenes: a fixed, timed demonstration of one play mechanic (stack, chain, King POS,
    time) with captions from the script, cues, popups, particles, a falling-star shower and an
    end menu ("Next" / "Again"). The timeline alone changes the demo's record (DemoState),
    which the scene player keeps for it; the demo painter draws it from there.
*/

namespace morva::game
{

/** 1 stack, 2 chain, 3 king, 4 time; 0 for anything else. */
int getDemoKind (const juce::String& demo) noexcept;
/** Seconds from the start of a demo kind to its end menu (0 for no demo). */
float getDemoLength (int kind) noexcept;
/** The fever runs (band, shower, dark look by default): in the chain demo from 6.75 s, in the
    King demo before 8.3 s. */
bool isDemoFeverTime (int kind, float t) noexcept;

/** What the captions are measured and the menu row written with. */
struct DemoCaptionText
{
    std::function<int (const juce::String&)> lineWidth; ///< glyph font, scale 1
    juce::String left, right;  ///< the menu row's items without a menu= of the scene
    juce::String back;         ///< not empty: a replay from the open MEMORIES screen leads back
};

/** The caption timeline of a demo kind filled with the scene's cap.<name>= texts; the end
    caption carries the menu row as its last line. */
std::vector<SceneCaption> buildDemoCaptions (int kind, const StoryScene& scene, const DemoCaptionText& text);

/** Runs a demo scene's timeline on the demo's record and the scene player's step: steps 7
    (the demo runs) and 8 (the end menu). Every call works on the records it is handed; it
    keeps nothing of its own. */
class DemoTimeline
{
public:
    DemoTimeline (ScenePlayState& playState, DemoState& demoState, SceneHost& sceneHost) noexcept
        : play (playState), s (demoState), host (sceneHost)
    {
    }

    /** Inside the scene's start: kind, look, captions, a quiet chip and the sweep cue. */
    void setUp (const StoryScene& scene, const DemoCaptionText& text);
    /** One frame in step 7 or 8. */
    void update (float dt);
    /** A touch-down; true when it closes the scene. */
    bool tap (int x, int y);
    /** The scene closes: the beat's fever variant goes off with it. */
    void close();

    void advance (float dt);
    /** Jumps to t: the marks at t fire, the caption there counts as read. */
    void seek (float t);
    /** Fires every mark m with from < m <= to, in order. */
    void runMarks (float from, float to);
    void updateBeat();
    void updateStars (float dt);

    static constexpr float skipTo = 2.3f;      ///< a tap in the opening, and "again", go here
    static constexpr float tryFrom = 10.1f;    ///< the time demo waits for its try tap from here
    static constexpr float tryHold = 10.499f;

private:
    void restart();
    void ageEffects (float dt);
    float holdForReading (float proposed, float dt);
    void cue (DemoCue which, int value = 0);
    void particles (float x, float y, bool big);
    void popup (const char* text, float x, float y, std::uint32_t colour, float life, int kind);
    void replacePopups (int kind);
    void runStackMarks (float from, float to);
    void runChainMarks (float from, float to);
    void runKingMarks (float from, float to);
    void runTimeMarks (float from, float to);
    void runChainSparkles (float from, float to);
    void spawnStar();

    ScenePlayState& play;
    DemoState& s;
    SceneHost& host;
};

} // namespace morva::game
