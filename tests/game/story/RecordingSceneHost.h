/*
 * A SceneHost for tests that answers from fields the test sets and records each call it gets.
 * Sound permission, the clock and open or closed flags come from public fields. Cues, note lists,
 * song queues, map buttons and demo cues are appended in call order, and opens, starts and seen
 * marks are counted. Text, caption widths and UI labels are fixed, so expected layouts can be
 * worked out by hand. The helpers after the class parse an inline script and look up its scenes by
 * id.
 */
#pragma once

#include "game/core/ChipLog.h"
#include "game/story/SceneHost.h"
#include "game/story/SceneScript.h"

#include <string>
#include <vector>

namespace morva::game::testing
{

/** A scene host on a clock the test moves, with sound allowed (or not) as the test says, that
    keeps every cue, note list and request it is given. */
class RecordingSceneHost final : public SceneHost
{
public:
    bool soundAllowed = true;
    // Returned as is by getHiResMs; nothing advances it, so a test moves time by writing this
    // field.
    double nowMs = 5000.0;
    // Set by openShareCard and cleared by any handleShareCardTap, whatever the tap's position.
    bool shareCardOpen = false;
    RouletteView roulette;
    std::vector<juce::Point<int>> mapCells;
    // getMapGeometry hands out the address of mapCells with these sizes, so cells a test adds
    // later show through while the host is alive.
    int mapColumns = 20, mapRows = 26;

    struct Queued
    {
        SceneNotes notes;
        bool music = false;
    };
    // One entry per queueNotes call, in order, keeping whether it was queued as music.
    std::vector<Queued> queued;
    std::vector<SceneCue> cues;
    std::vector<std::pair<double, double>> songQueues;
    ChipLog chipLog;
    // Counters only; each matching call adds one and nothing resets them.
    int seenMarks = 0, shareCardOpens = 0, rouletteStarts = 0, stagePopupOpens = 0;
    std::vector<int> mapButtons;
    std::vector<std::pair<DemoCue, int>> demoCues;
    // Returned unchanged by getDemoAgainBox, so a tap inside x 200 to 280, y 100 to 130 hits
    // "again".
    juce::Rectangle<int> againBox { 200, 100, 80, 30 };
    bool memoriesOpen = false;

    // Counts matching entries in the cue log; for example, two plays of one cue and one of another
    // give 2 for the first.
    int countCues (SceneCue cue) const
    {
        int n = 0;
        for (auto c : cues)
            n += c == cue ? 1 : 0;
        return n;
    }

    bool isSoundAllowed() const override { return soundAllowed; }
    void queueNotes (const SceneNotes& notes, bool music) override { queued.push_back ({ notes, music }); }
    void playCue (SceneCue cue) override { cues.push_back (cue); }
    ChipControl& chip() override { return chipLog; }
    void queueSceneSong (double from, double delay) override { songQueues.emplace_back (from, delay); }
    double getHiResMs() const override { return nowMs; }
    juce::String getRivalsText() const override { return "Team Test"; }
    bool isShareCardOpen() const override { return shareCardOpen; }
    void openShareCard() override
    {
        ++shareCardOpens;
        shareCardOpen = true;
    }
    void handleShareCardTap (float, float) override { shareCardOpen = false; }
    RouletteView getRoulette() const override { return roulette; }
    void startSceneRoulette (bool) override { ++rouletteStarts; }
    MapGeometry getMapGeometry() const override { return { &mapCells, mapColumns, mapRows }; }
    void pressMapButton (int id) override { mapButtons.push_back (id); }
    void openStagePopup (int) override { ++stagePopupOpens; }
    void closeStagePopup() override {}
    float getStagePopupAge() const override { return 1.0f; }
    bool isStageOpen (int) const override { return true; }
    void markSceneSeen() override { ++seenMarks; }
    void playDemoCue (DemoCue cue, int value) override { demoCues.push_back ({ cue, value }); }
    // Only rows 5, 6 and 7 have words; any other row reads "?".
    juce::String getUiText (int row) const override { return row == 5 ? "Back" : row == 6 ? "Next" : row == 7 ? "Again" : "?"; }
    /** Ten pixels a character at scale 1: the test counts reading lengths by hand. */
    int getTextWidth (const juce::String& line) const override { return 10 * line.length(); }
    // Twenty pixels a character plus 8, never under 32: lines "ab" and "abcd" give max (32, 48,
    // 88) = 88, and an empty list gives 32.
    int getCaptionWidth (const juce::StringArray& lines) const override
    {
        int widest = 32;
        for (const auto& line : lines)
            widest = std::max (widest, 20 * line.length() + 8);
        return widest;
    }
    juce::Rectangle<int> getDemoAgainBox() const override { return againBox; }
    bool isMemoriesScreenOpen() const override { return memoriesOpen; }

    int countDemoCues (DemoCue cue) const
    {
        int n = 0;
        for (const auto& c : demoCues)
            n += c.first == cue ? 1 : 0;
        return n;
    }
};

/** A script written for a test: "\n" between lines, "[id]" headers and key=value lines. */
inline std::vector<StoryScene> readFixture (const char* text)
{
    // Read as UTF-8 so fixtures with non-ASCII text parse intact.
    return parseSceneScript (juce::String::fromUTF8 (text));
}

// Returns the first scene with the id, as a reference into the vector, so it stays valid only
// while the vector is unchanged; throws std::runtime_error naming the id when none matches.
inline const StoryScene& findFixtureScene (const std::vector<StoryScene>& scenes, const char* id)
{
    for (const auto& s : scenes)
        if (s.id == id)
            return s;
    throw std::runtime_error (std::string ("no scene ") + id);
}

// Same first-match search as findFixtureScene, but gives -1 instead of throwing when the id is
// absent.
inline int indexOfScene (const std::vector<StoryScene>& scenes, const char* id)
{
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].id == id)
            return (int) i;
    return -1;
}

} // namespace morva::game::testing
