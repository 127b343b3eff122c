#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/*  The records of the story and its shows. The story classes write them; the painters read
    them. Each starts in its idle state (no scene, no show running).
*/

namespace morva::game
{

/** One scene of the story script, in script order; scenes are addressed by that index.
    SceneScript.h reads it from the script text; the queries below read one record. */
struct StoryScene
{
    juce::String id;
    juce::String name;
    int stage = 0;            ///< 0..512; 0 is never placed before or after a stage
    bool whenBefore = false;  ///< shown before its stage (else after)
    bool card = false;
    juce::String chara;
    juce::StringArray pages;
    juce::StringArray speakers;
    juce::StringArray songs;
    bool pool = false;
    juce::StringArray here;
    bool autoAdvance = false;
    juce::StringArray fx;
    juce::String ask, yes, no;
    juce::String choiceLeft, choiceRight;
    int quitMode = 1;
    bool typeB = false;
    juce::String demo;
    juce::String bg { "auto" };
    juce::String menu;
    std::map<juce::String, juce::String> captions; ///< caption key to text; "|" became a line break
    int every = 0;            ///< repeat interval in stages, 0..255; 0 = once
    bool roulette = false;    ///< the map's roulette follows the pages
    juce::StringArray done;   ///< pages shown after the roulette stops
    bool minna = false;       ///< the friends card follows the pages
    std::vector<int> rescue;  ///< friends-saved thresholds: ascending, unique, each > 0

    /** `chara` split at ",", items trimmed, empty items dropped. */
    juce::StringArray getCharaList() const;
    /** A dialogue scene with a cast that sings on at least one page. */
    bool hasSong() const;
    /** A type b scene showing one of the play demos (stack, chain, king, time). */
    bool isDemo() const;
    /** Shown after a stage once the friends saved pass one of its thresholds. */
    bool isRescueMilestone() const;
    /** The dialogue window's colour: 1 green (demos, the lesson, tips), 2 blue (hints),
        0 black (no cast, lore and rumours), 3 red (introductions and duos). */
    int getWindowKind() const;
};

/** Lore and rumour scenes: the id begins with "lore" or "uwasa". */
bool isLoreSceneId (const juce::String& id);

/** A caption of a demo scene or a lesson bubble. */
struct SceneCaption
{
    float time = 0.0f;     ///< seconds into the demo at which it shows
    int placement = 0;     ///< 1 top, 2 bottom, 3 upper middle, else centred
    bool moveOnly = false; ///< it only moves the bubble that shows
    bool isEnd = false;    ///< the end caption, with the menu row on its last line
    juce::StringArray lines;
};

/** The scene player's state; the default is "no scene running". */
struct ScenePlayState
{
    bool active = false;
    int sceneIndex = -1;            ///< into the scene list
    int rouletteMode = 0;           ///< 0 none, 1 the map roulette spins, 2 done= pages over the map
    int rouletteStage = -1;         ///< stage index (0-based) the roulette opened
    bool gather = false;            ///< three or more charas: the low two-line window
    bool songPlaying = false;
    float pausedSongSeconds = 0.0f; ///< remembered when the pause menu opens
    double songOriginMs = 0.0;      ///< moved when the pause menu closes
    bool beatRunning = false;
    bool beatHeldOff = false;
    int demoKind = 0;               ///< the demo shown: 1 stack, 2 chain, 3 king, 4 time; 0 none
    std::vector<SceneCaption> captions; ///< the demo's captions in time order
    int captionWidth = 0;           ///< the first caption's bubble width: centred captions align to it
};

/** The ending celebration. */
struct EndingIntroState
{
    bool active = false;
    float timer = 0.0f; ///< seconds since the celebration started
};

/** The colour-restore show. */
struct ColourRestoreState
{
    /** A friend whose colours come back at a time of the show. */
    struct PieceRestore
    {
        int pieceId = 0;
        float start = -1.0f; ///< show seconds; below 0: not yet
    };

    bool active = false;
    float timer = 0.0f;                 ///< seconds into the show
    std::vector<PieceRestore> pieces;   ///< first match counts
};

/** The ending dialogue scene. */
struct EndingSceneState
{
    bool active = false;
    float clock = 0.0f;
    float songMark = -1.0f;
    float endingRequestMark = -1.0f;
    float lastSyncClock = 0.0f;
};

} // namespace morva::game
