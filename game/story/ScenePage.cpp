#include "ScenePage.h"

#include "SceneCast.h"
#include "SceneSong.h"
#include "core/CastNames.h"
#include "core/GameNumbers.h"

#include <algorithm>

namespace morva::game
{
namespace
{
constexpr juce::juce_wchar openingQuote = 0x300C;

/** Step 3: which page of the script this is, and who says it. Done, answer and ask pages have
    no speaker and no song. */
void assignSpeaker (ScenePlayState& s, const StoryScene& scene)
{
    if (s.rouletteMode != 0 || s.answered || s.pageCounter >= scene.pages.size())
    {
        s.song.setPageSong (-1);
        ++s.pageCounter;
        s.cast.clearSpeaker();
        return;
    }
    const int page = s.pageCounter++;
    s.song.setPageSong (page);
    s.cast.setPageSpeaker (page < scene.speakers.size() ? scene.speakers[page].trim() : juce::String());
}

void appendLines (ScenePlayState& s, const juce::StringArray& lines, bool hangingIndent)
{
    for (int i = 0; i < lines.size(); ++i)
    {
        s.pageLines.add (lines[i]);
        s.pageLineInfo.push_back (hangingIndent && i > 0 ? 1 : 0);
        s.pageChars += lines[i].length();
    }
}

/** Step 8: a gathering's speaker who is not on stage yet walks on; the page waits for it. */
void bringOnSpeaker (ScenePlayState& s, SceneHost& host)
{
    const int slot = s.cast.bringOnSpeaker();
    if (slot < 0)
        return;
    const auto& member = s.cast.slot (slot);
    s.holdDelay = s.openDelay = std::max (s.holdDelay, member.entranceSeconds + 0.1f);
    if (host.isSoundAllowed())
        host.queueNotes (makeArrivalSound (castIds[(size_t) member.castKind]), false);
}

/** Step 9: the page's effect in a gathering. */
void runPageEffect (ScenePlayState& s, const StoryScene& scene, SceneHost& host)
{
    const int page = s.song.pageSong();
    const auto fx = page < scene.fx.size() ? scene.fx[page].trim() : juce::String();
    if (fx == "planes")
    {
        s.cast.startPlanes();
        if (host.isSoundAllowed())
            host.queueNotes (makePlanesSound(), false);
    }
    else if (fx == "allhop")
    {
        s.cast.startAllHop();
        if (host.isSoundAllowed())
            host.queueNotes (makeAllHopFanfare(), true);
    }
    else if (fx == "whistle")
    {
        s.cast.startWhistle();
        if (host.isSoundAllowed())
            host.queueNotes (makeWhistleSound(), false);
    }
}

/** Step 10: a song that begins on this page is parsed and queued. */
void startSong (ScenePlayState& s, const StoryScene& scene, SceneHost& host)
{
    if (s.song.startSong (scene, host.getHiResMs()))
        host.queueSceneSong (0.0, 0.96);
}

/** Step 11: the part of the song this page sings, and when its characters show. */
void timeSungPage (ScenePlayState& s, const juce::StringArray& lines, int language)
{
    s.holdDelay = s.openDelay = 0.0f;
    s.song.timeSungPage (lines, language);
}
} // namespace

juce::String fillPagePlaceholders (const juce::String& text, std::int64_t friendsTotal, const juce::String& rivals)
{
    if (! text.containsChar ('{'))
        return text;
    const juce::String total (formatWithCommasCapped (friendsTotal, 9999999));
    return text.replace ("{N}", total).replace ("{n}", total).replace ("{RIVALS}", rivals);
}

juce::StringArray splitPageLines (const juce::String& text)
{
    juce::StringArray lines;
    if (text.isEmpty())
        return lines;
    juce::String line;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '\r' || c == '\n')
        {
            lines.add (line);
            line.clear();
            if (c == '\r' && p[1] == '\n')
                ++p;
        }
        else
        {
            line += juce::String::charToString (c);
        }
    }
    lines.add (line);
    return lines;
}

void beginScenePage (ScenePlayState& s, const StoryScene& scene, int language, SceneHost& host)
{
    if (s.pendingPages.isEmpty())
        return;

    // 1, 2: the text and its lines.
    const auto text = fillPagePlaceholders (s.pendingPages[0], s.friendsTotal, host.getRivalsText());
    s.pendingPages.remove (0);
    const auto lines = splitPageLines (text);
    const bool opensWithQuote = ! lines.isEmpty() && text[0] == openingQuote;

    // 3, 4: the speaker, and whether a two-member scene or a gathering changed speaker.
    const int previousSpeaker = s.cast.speakingCast();
    assignSpeaker (s, scene);
    const bool speakerChanged = s.pageStarted && (s.cast.partnerCast() >= 0 || s.cast.gather())
                             && previousSpeaker != s.cast.speakingCast();

    // 5, 6: a sung page, a new speaker or a gathering gets a fresh window; spoken pages of
    // one speaker keep adding to the same one, which scrolls.
    const int page = s.song.pageSong();
    const bool sung = page >= 0 && page < scene.songs.size() && scene.songs[page].isNotEmpty();
    if (s.pageStarted && (speakerChanged || sung || s.song.singing() || s.cast.gather()))
    {
        s.pageLines.clear();
        s.pageLineInfo.clear();
        s.windowOpen = 0.0f;
    }
    s.pageClock = s.pageStarted && ! speakerChanged ? 9.0f : 0.0f;
    s.windowRows = s.pageLines.size();
    s.pageChars = 0;
    appendLines (s, lines, opensWithQuote);
    s.revealed = 0.0f;

    // 7: delays and flags.
    if (s.pageStarted)
    {
        s.holdDelay = 0.1f;
        s.openDelay = s.windowRows == 0 ? 0.1f : 0.1f + 1.0f / 15.0f;
    }
    else
    {
        s.holdDelay = s.openDelay = 0.0f;
    }
    s.pageStarted = true;
    s.doneClock = s.doneClock2 = 0.0f;
    s.askPage = scene.ask.isNotEmpty() && ! s.answered && s.pendingPages.isEmpty();
    s.closingPage = s.answered;
    s.song.setSinging (sung);

    // 8, 9: a gathering's arrivals and effects.
    if (s.cast.gather() && page >= 0)
    {
        bringOnSpeaker (s, host);
        runPageEffect (s, scene, host);
    }

    // 10, 11: the song.
    if (! sung)
        return;
    if (! s.song.isInsideRunningSong())
        startSong (s, scene, host);
    timeSungPage (s, lines, language);
}

} // namespace morva::game
