#pragma once

#include <juce_core/juce_core.h>

#include <map>

/*  The records of the story and its shows. The story classes write them; the painters read
    them. Each starts in its idle state (no scene, no show running).
*/

namespace morva::game
{

/** One scene of the story script, in script order; scenes are addressed by that index. */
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
};

/** A caption of a demo scene or a lesson bubble. */
struct SceneCaption
{
    int placement = 0; ///< 1 top, 2 bottom, 3 upper middle, else centred
    juce::StringArray lines;
};

/** The scene player's state; the default is "no scene running". */
struct ScenePlayState
{
    bool active = false;
    bool songPlaying = false;
    float pausedSongSeconds = 0.0f; ///< remembered when the pause menu opens
    double songOriginMs = 0.0;      ///< moved when the pause menu closes
    bool beatRunning = false;
    bool beatHeldOff = false;
};

/** The ending celebration. */
struct EndingIntroState
{
    bool active = false;
};

/** The colour-restore show. */
struct ColourRestoreState
{
    bool active = false;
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
