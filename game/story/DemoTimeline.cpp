/*
 * Plays four scripted tutorial demos, each a fixed timeline of marks. setUp picks the kind, builds
 * the captions from that kind's table and the scene's texts, and silences the chip. While running,
 * update advances demoClock. holdForReading can stall the clock just before a caption change until
 * the caption has been read, runMarks fires the sounds and effects crossed this frame, and
 * updateBeat keeps the chip's beat and fever in step. At the demo's length the timeline enters the
 * end menu. There, tap can choose again, and restart then replays from skipTo. seek jumps the
 * clock and fires only the marks at its target.
 */
#include "DemoTimeline.h"

#include "SceneNotes.h"
#include "apu/ExactlyEqual.h"
#include "core/Effects.h"
#include "paint/DemoGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace morva::game
{
namespace
{
// Values of play.step; only these three are used here.
enum Step : int
{
    closing = 6,
    running = 7,
    endMenu = 8
};

// Kind numbers, also used as indices into getDemoLength's table, where 0 means no demo.
enum Kind : int
{
    stack = 1,
    chain = 2,
    king = 3,
    timeKind = 4
};

/** An entry of a kind's caption table: a named caption, a move of the bubble (no name), or
    "-", which closes the bubble. */
struct CaptionEntry
{
    float time;
    int placement;
    int movesTo; ///< a move's new placement; -1 for a named entry
    const char* name;
};

// Each table is in time order, and its last entry, "end", falls exactly at getDemoLength for that
// kind: 10.5, 8.8, 14.5 and 10.9 s.
std::vector<CaptionEntry> captionTable (int kind)
{
    switch (kind)
    {
        case stack:
            return { { 0.3f, 0, -1, "title" }, { 2.3f, 0, 1, "" }, { 2.7f, 1, -1, "pair" }, { 4.2f, 1, -1, "grab" },
                     { 6.7f, 1, -1, "carry" }, { 8.54f, 1, -1, "merge" }, { 8.7f, 1, -1, "again" }, { 10.5f, 1, -1, "end" } };
        case chain:
            return { { 0.3f, 0, -1, "title" }, { 2.3f, 0, 2, "" }, { 2.7f, 2, -1, "tap" }, { 5.6f, 2, -1, "star" },
                     { 7.4f, 2, -1, "fever" }, { 8.8f, 2, -1, "end" } };
        case king:
            return { { 0.3f, 0, -1, "title" }, { 2.3f, 0, 2, "" },     { 2.7f, 2, -1, "grab" },  { 3.7f, 2, -1, "merge" },
                     { 5.9f, 2, 3, "" },       { 6.3f, 3, -1, "wait" }, { 9.1f, 3, -1, "dock" },  { 10.9f, 3, -1, "press" },
                     { 12.7f, 3, -1, "release" }, { 14.5f, 3, -1, "end" } };
        case timeKind:
            return { { 0.3f, 0, -1, "title" }, { 2.3f, 0, 2, "" },     { 2.7f, 2, -1, "link" }, { 4.6f, 2, -1, "gain" },
                     { 6.9f, 2, -1, "more" },  { 8.4f, 2, -1, "also" }, { 9.7f, 2, -1, "-" },   { 10.1f, 2, -1, "try" },
                     { 10.5f, 2, 1, "" },      { 10.9f, 1, -1, "end" } };
        default: return {};
    }
}

// Half-open (from, to]: a mark exactly at from was fired earlier, so it never fires twice.
bool crossed (float from, float to, float mark) noexcept
{
    return from < mark && mark <= to;
}

// Trailing empty lines are dropped, so a text ending in a newline adds no blank line or width.
juce::StringArray splitLines (const juce::String& text)
{
    auto lines = juce::StringArray::fromLines (text);
    while (! lines.isEmpty() && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);
    return lines;
}

// U+3000, the full-width space, pads the menu row.
const juce::String ideographicSpace = juce::String::charToString ((juce::juce_wchar) 0x3000);

/** The end caption's menu row: the two items apart, or the one item alone. */
juce::String makeMenuRow (const StoryScene& scene, const DemoCaptionText& text)
{
    // Menu items are split at newlines or '|'. An empty menu falls back to the caption text's left
    // and right.
    auto items = juce::StringArray::fromTokens (scene.menu.replace ("\n", "|"), "|", "");
    if (scene.menu.isEmpty())
        items = { text.left, text.right };
    juce::String row;
    if (items.size() >= 2)
        row = ideographicSpace + items[0].trim() + ideographicSpace + ideographicSpace + items[1].trim();
    else
    {
        row = items[0].trimStart();
        if (! row.startsWith (ideographicSpace))
            row = ideographicSpace + row;
    }
    if (text.back.isEmpty())
        return row;
    // A replay from MEMORIES leads back there: the left item gives way to "Back".
    int cut = -1;
    for (int i = 1; i < row.length() && cut < 0; ++i)
        if (row[i] == 0x3000 || row[i] == ' ')
            cut = i;
    return ideographicSpace + text.back + (cut >= 0 ? row.substring (cut) : juce::String());
}

void setCaptionText (SceneCaption& caption, const juce::String& text, const DemoCaptionText& measure)
{
    caption.lines = splitLines (text);
    caption.charCount = 0;
    for (const auto& line : caption.lines)
        caption.charCount += (measure.lineWidth (line) + 10) / 10;
}

/** The chain demo's slowed time: the star falls at 0.6 speed from 4.8 s until the fever. */
float chainSlowTime (float t) noexcept
{
    if (t < 4.8f)
        return t;
    if (t <= 6.75f)
        return 4.8f + 0.6f * (t - 4.8f);
    return t - 6.75f + 5.97f;
}

// The clamp keeps scaled draws below their top: 6 × u always floors to a colour of 0..5.
float uniform (GameRandom& random) noexcept
{
    return (float) std::min (random.nextDouble(), 0.9999999);
}

constexpr std::uint32_t posPurple = 0xff7a2ea8, kingOrange = 0xffe07818;
constexpr float starLandsAt = 1.0350983f;
} // namespace

//==============================================================================
int getDemoKind (const juce::String& demo) noexcept
{
    // Any other name gives kind 0, which has no length, captions or marks.
    if (demo == "stack") return stack;
    if (demo == "chain") return chain;
    if (demo == "king") return king;
    if (demo == "time") return timeKind;
    return 0;
}

float getDemoLength (int kind) noexcept
{
    // Index 0 is unused, and any out-of-range kind gets length 0.
    constexpr std::array<float, 5> lengths { 0.0f, 10.5f, 8.8f, 14.5f, 10.9f };
    return kind >= 1 && kind <= 4 ? lengths[(size_t) kind] : 0.0f;
}

bool isDemoFeverTime (int kind, float t) noexcept
{
    // The chain demo is in fever from 6.75 s on; the king demo starts in fever, and it ends at 8.3
    // s.
    return (kind == chain && t >= 6.75f) || (kind == king && t < 8.3f);
}

// A move becomes a moveOnly caption, and "-" gives an empty caption that closes the bubble. A
// named entry missing from the scene is skipped, unless the bubble has moved since a shown
// caption; then that caption's text is repeated. "end" is always kept.
std::vector<SceneCaption> buildDemoCaptions (int kind, const StoryScene& scene, const DemoCaptionText& text)
{
    std::vector<SceneCaption> captions;
    bool shown = false, movedSince = false;
    juce::String lastText;
    for (const auto& entry : captionTable (kind))
    {
        SceneCaption caption;
        caption.time = entry.time;
        caption.placement = entry.placement;
        const juce::String name (entry.name);
        if (entry.movesTo >= 0)
        {
            caption.moveOnly = true;
            caption.placementBefore = entry.placement;
            caption.placement = entry.movesTo;
            movedSince = true;
            captions.push_back (caption);
            continue;
        }
        const auto found = scene.captions.find (name);
        juce::String body;
        if (name == "-")
            body = {};
        else if (name == "end")
        {
            caption.isEnd = true;
            body = found != scene.captions.end() ? found->second : juce::String();
        }
        else if (found != scene.captions.end())
            body = found->second;
        else if (shown && movedSince)
            body = lastText; // the bubble moved: what it said comes along
        else
            continue;

        setCaptionText (caption, body, text);
        // After "-" or an empty text, shown is false, so a later missing name is skipped instead
        // of repeated.
        shown = ! caption.lines.isEmpty();
        movedSince = false;
        if (shown)
            lastText = body;
        // The end caption always gets the menu row, even when its text is missing.
        if (caption.isEnd)
            caption.lines.add (makeMenuRow (scene, text));
        captions.push_back (caption);
    }
    return captions;
}

//==============================================================================
void DemoTimeline::setUp (const StoryScene& scene, const DemoCaptionText& text)
{
    s.demoKind = getDemoKind (scene.demo);
    // demoBg is 1 for "white", 2 for "black" and 0 otherwise.
    s.demoBg = scene.bg == "white" ? 1 : (scene.bg == "black" ? 2 : 0);
    play.step = running;
    s.captions = buildDemoCaptions (s.demoKind, scene, text);
    // The width is measured only when the first caption is a named one at placement 0, the centred
    // title.
    const bool centredTitle = ! s.captions.empty() && ! s.captions.front().moveOnly && s.captions.front().placement == 0;
    s.captionWidth = centredTitle ? host.getCaptionWidth (s.captions.front().lines) : 0;

    auto& chip = host.chip();
    chip.clearQueuedEvents();
    chip.stopSong();
    chip.setBeatFever (false);
    chip.setBeatDrumsOnly (false);
    chip.setBeatLoop (false);
    chip.setSongSpeed (1.0);
    host.playCue (SceneCue::sweep);
    updateBeat();
}

void DemoTimeline::update (float dt)
{
    // Only running moves the clock. In the end menu, effects and stars keep moving; other steps do
    // nothing.
    if (play.step == running)
    {
        advance (dt);
        return;
    }
    if (play.step != endMenu)
        return;
    s.endClock += dt;
    ageEffects (dt);
    updateStars (dt);
    // Restarts 0.25 s after "again" was picked in the menu.
    if (s.menuChoice == 1 && play.stepClock >= 0.25f)
        restart();
}

void DemoTimeline::restart()
{
    // The opening is not shown again; the random state runs on.
    s.demoEffects.clear();
    s.demoStars.clear();
    s.endClock = s.starSpawn = 0.0f;
    play.stepClock = 0.0f;
    s.tryWaitClock = 0.0f;
    s.tryDone = false;
    s.replayed = true;
    s.tryPressed = false;
    play.step = running;
    s.menuChoice = -1;
    s.tryFlashClock = -1.0f;
    // Seeks to skipTo, so the opening is skipped on a replay.
    seek (skipTo);
}

void DemoTimeline::ageEffects (float dt)
{
    for (auto& e : s.demoEffects)
        e.age += dt;
    s.demoEffects.erase (std::remove_if (s.demoEffects.begin(), s.demoEffects.end(),
                                         [] (const GameEffect& e) { return e.age >= e.life; }),
                         s.demoEffects.end());
}

void DemoTimeline::advance (float dt)
{
    // After the try press, the clock stands still for 0.5 s, then jumps to the time demo's end
    // with the try note.
    if (s.demoKind == timeKind && s.tryFlashClock >= 0.0f)
    {
        s.tryFlashClock += dt;
        if (s.tryFlashClock < 0.5f)
            return;
        s.tryFlashClock = -1.0f;
        s.tryDone = true;
        seek (getDemoLength (timeKind));
        if (host.isSoundAllowed())
            host.queueNotes (makeDemoTryNote(), false);
    }

    if (const int index = getCaptionIndexAt (s.captions, s.demoClock); index != s.captionIndex)
    {
        s.captionIndex = index;
        s.captionClock = 0.0f;
    }
    // The proposed clock is limited by the reading hold and by the demo's length.
    float next = std::min (holdForReading (s.demoClock + dt, dt), getDemoLength (s.demoKind));
    if (s.demoKind == timeKind && ! s.tryPressed)
    {
        if (s.demoClock >= tryFrom)
            s.tryWaitClock += dt;
        // Until try is pressed, the time demo cannot pass tryHold. The max keeps a clock already
        // beyond tryHold from going back, and tryWaitClock counts up from tryFrom.
        next = std::min (next, std::max (tryHold, s.demoClock));
    }

    // The chain demo's star falls in slow motion, and its effects with it.
    const bool slowed = s.demoKind == chain && s.demoClock >= 4.8f && s.demoClock < 6.75f;
    ageEffects (dt * (slowed ? 0.6f : 1.0f));
    updateStars (dt);

    const float before = s.demoClock;
    s.demoPrevClock = before;
    s.demoClock = next;
    // Marks run only when the clock moved, so a held clock fires nothing again.
    if (! exactlyEqual (next, before))
        runMarks (before, next);
    updateBeat();

    // The small tolerance lets a clock clamped to the length count as the end despite float
    // rounding.
    if (s.demoClock >= getDemoLength (s.demoKind) - 0.00001f)
    {
        play.step = endMenu;
        play.stepClock = 0.0f;
        s.endClock = 0.0f;
    }
}

float DemoTimeline::holdForReading (float proposed, float dt)
{
    // A long caption holds the demo just before the next one until it has been read.
    if (s.captionIndex < 0)
        return proposed;
    const auto& caption = s.captions[(size_t) s.captionIndex];
    if (caption.lines.isEmpty() || caption.moveOnly)
        return proposed;
    // Reading time starts 1/15 s after the caption appears.
    if (s.demoClock >= caption.time + 1.0f / 15.0f)
        s.captionClock += dt;
    const size_t nextIndex = (size_t) s.captionIndex + 1;
    // Nothing is held after the last caption, or in the time demo once try is pressed.
    if (nextIndex >= s.captions.size() || (s.demoKind == timeKind && s.tryPressed))
        return proposed;
    const float nextTime = s.captions[nextIndex].time;
    // A caption needs 0.2 s per charCount unit plus 0.4 s; a charCount of 10 needs 2.4 s. Until
    // then, the clock waits 0.001 s before the next caption, never moving back.
    if (proposed >= nextTime && s.captionClock < 0.2f * (float) caption.charCount + 0.4f)
        return std::max (nextTime - 0.001f, s.demoClock);
    return proposed;
}

void DemoTimeline::seek (float t)
{
    s.demoPrevClock = s.demoClock = t;
    s.captionIndex = getCaptionIndexAt (s.captions, t);
    // The huge reading clock makes the caption reached by a jump count as read, so it never holds.
    s.captionClock = 1.0e9f;
    // Fires only the marks in (t - 0.0005, t], those at the target; marks jumped over stay silent.
    runMarks (t - 0.0005f, t);
    updateBeat();
}

void DemoTimeline::updateBeat()
{
    auto& chip = host.chip();
    const float t = s.demoClock;
    if (const bool fever = isDemoFeverTime (s.demoKind, t); fever != s.feverOn)
    {
        s.feverOn = fever;
        chip.setBeatFever (fever);
    }
    // The beat runs from 0.37 s, except in the king demo from 13.3 to 14.5 s.
    const bool beat = t >= 0.37f && ! (s.demoKind == king && t >= 13.3f && t < 14.5f);
    if (beat == play.beatOn)
        return;
    play.beatOn = beat;
    if (! beat)
    {
        chip.setBeatLoop (false);
        return;
    }
    chip.setBeatDrumsOnly (true);
    // The origin is set once per timeline; restart does not clear the flag, so later beats keep
    // the first phase.
    if (! s.beatOriginSet)
    {
        s.beatOriginSet = true;
        chip.setBeatOrigin (0.0);
    }
    chip.setBeatLoop (true);
}

void DemoTimeline::updateStars (float dt)
{
    if (isDemoFeverTime (s.demoKind, s.demoClock))
    {
        // Stars build up at 120 a second. The build-up is drained even at the cap of 80 stars, so
        // no burst follows when there is room again.
        s.starSpawn += 120.0f * dt;
        while (s.starSpawn >= 1.0f)
        {
            s.starSpawn -= 1.0f;
            if (s.demoStars.size() < 80)
                spawnStar();
        }
    }
    for (auto& star : s.demoStars)
    {
        star.y += star.speed * dt;
        star.angle += 3.0f * dt;
    }
    // Stars fall from y 128 and are dropped below y 428.
    s.demoStars.erase (std::remove_if (s.demoStars.begin(), s.demoStars.end(), [] (const DemoStar& star) { return star.y > 428.0f; }),
                       s.demoStars.end());
}

void DemoTimeline::spawnStar()
{
    DemoStar star;
    star.y = 128.0f;
    star.x = 320.0f * uniform (s.demoRandom);
    star.speed = 46.0f + 70.0f * uniform (s.demoRandom);
    star.angle = 6.28f * uniform (s.demoRandom);
    star.colour = (int) (6.0f * uniform (s.demoRandom));
    // The size, 3 or 2, comes from bit 47 of the random seed after the four draws above.
    star.size = ((s.demoRandom.getSeed() >> 47) & 1) != 0 ? 3 : 2;
    s.demoStars.push_back (star);
}

//==============================================================================
void DemoTimeline::cue (DemoCue which, int value)
{
    if (host.isSoundAllowed())
        host.playDemoCue (which, value);
}

void DemoTimeline::particles (float x, float y, bool big)
{
    spawnParticles (s.demoEffects, s.demoRandom, x, y, big);
}

void DemoTimeline::popup (const char* text, float x, float y, std::uint32_t colour, float life, int kind)
{
    spawnFloatingText (s.demoEffects, text, x, y, colour, life);
    s.demoEffects.back().kind = kind;
}

// Removes every effect of the kind, so a new banner or time popup replaces the old one.
void DemoTimeline::replacePopups (int kind)
{
    s.demoEffects.erase (std::remove_if (s.demoEffects.begin(), s.demoEffects.end(), [kind] (const GameEffect& e) { return e.kind == kind; }),
                         s.demoEffects.end());
}

void DemoTimeline::runMarks (float from, float to)
{
    // Each bubble move crossed this frame ticks, when sound is allowed.
    for (const auto& caption : s.captions)
        if (caption.moveOnly && crossed (from, to, caption.time) && host.isSoundAllowed())
            host.playDemoCue (DemoCue::tick, 0);
    switch (s.demoKind)
    {
        case stack: runStackMarks (from, to); return;
        case chain: runChainMarks (from, to); return;
        case king: runKingMarks (from, to); return;
        case timeKind: runTimeMarks (from, to); return;
        default: return;
    }
}

void DemoTimeline::runStackMarks (float from, float to)
{
    // The POS lands one hop after the drop: (200 + sqrt 46720) / 560 s.
    if (crossed (from, to, 2.3f))
        host.playCue (SceneCue::tap);
    for (float m : { 3.1f, 3.5f })
        if (crossed (from, to, m))
            cue (DemoCue::tick);
    if (crossed (from, to, 5.7f))
        cue (DemoCue::grab);
    if (crossed (from, to, 7.7f))
    {
        cue (DemoCue::pos);
        particles (212.0f, 244.0f, false);
        popup ("POS! 100", 212.0f, 220.0f, posPurple, 0.9f, GameEffect::risingText);
    }
    if (crossed (from, to, 8.443121f))
        cue (DemoCue::tick);
    if (crossed (from, to, 8.98f))
        cue (DemoCue::grab);
    if (crossed (from, to, 9.35f))
    {
        cue (DemoCue::pos);
        particles (182.0f, 342.0f, false);
        popup ("POS! 100", 182.0f, 318.0f, posPurple, 0.9f, GameEffect::risingText);
    }
    if (crossed (from, to, 10.0931225f))
        cue (DemoCue::tick);
}

void DemoTimeline::runChainMarks (float from, float to)
{
    constexpr std::array<juce::Point<float>, 5> takes { { { 64, 280 }, { 192, 216 }, { 256, 312 }, { 128, 344 }, { 224, 376 } } };
    if (crossed (from, to, 2.3f))
        host.playCue (SceneCue::tap);
    // Chains 1 to 5 come at 3.2, 3.6, 4.0, 4.4 and 4.8 s; the fifth falls where slow time begins.
    // A banner shows from the second chain on.
    for (int n = 1; n <= 5; ++n)
    {
        if (! crossed (from, to, 3.2f + 0.4f * (float) (n - 1)))
            continue;
        cue (DemoCue::chain, n);
        particles (takes[(size_t) n - 1].x, takes[(size_t) n - 1].y, true);
        if (n >= 2)
        {
            replacePopups (GameEffect::banner);
            popup ((juce::String (n) + " CHAIN!!").toRawUTF8(), takes[(size_t) n - 1].x, takes[(size_t) n - 1].y - 24.0f,
                   0xff111111, 0.9f, GameEffect::banner);
        }
        if (n == 4)
            cue (DemoCue::drumRoll);
        if (n == 5)
        {
            // The voices are reserved only when sound is allowed, just before the star bonus.
            if (host.isSoundAllowed())
                host.chip().reserveVoices (0.4);
            cue (DemoCue::starBonus);
        }
    }
    runChainSparkles (from, to);
    if (crossed (from, to, 6.525164f))
        cue (DemoCue::tick);
    if (crossed (from, to, 6.75f))
    {
        particles (154.0f, 349.0f, true);
        popup ("FEVER!!", 160.0f, 200.0f, 0xff111111, 1.2f, GameEffect::banner);
        cue (DemoCue::fever);
    }
}

void DemoTimeline::runChainSparkles (float from, float to)
{
    // The falling star sheds sparkles along its fall and its one bounce, in slowed time.
    const float a = chainSlowTime (from), b = chainSlowTime (to);
    // Sparkles fall every 0.11 s of slowed time, from 4.91 to 5.9 s: ten in all, j = 1..10.
    for (int j = 1; 4.8f + 0.11f * (float) j < 5.97f; ++j)
    {
        const float c = 4.8f + 0.11f * (float) j;
        // A sparkle is skipped once 48 effects are alive.
        if (! crossed (a, b, c) || s.demoEffects.size() >= 48)
            continue;
        const float u = c - 4.8f;
        // The star falls 300 - 280 u² px and reaches the ground at u = √(300/280) ≈ 1.0351, which
        // is starLandsAt. It then bounces as 240 v - 280 v², floored at 0.
        float h = 300.0f - 280.0f * u * u;
        if (u >= starLandsAt)
        {
            const float v = u - starLandsAt;
            h = std::max (0.0f, 240.0f * v - 280.0f * v * v);
        }
        GameEffect e;
        e.kind = GameEffect::particle;
        // The sparkle's x drifts left from 224 px at 60 px per second of slowed time.
        e.x = 224.0f - 60.0f * u;
        e.y = 376.0f - h;
        e.vx = 18.0f;
        e.vy = -30.0f - 30.0f * uniform (s.demoRandom);
        e.life = 0.5f;
        e.variant = s.demoRandom.nextInt (3);
        e.phase = 6.0f * uniform (s.demoRandom);
        s.demoEffects.push_back (std::move (e));
    }
}

void DemoTimeline::runKingMarks (float from, float to)
{
    if (crossed (from, to, 2.8345225f))
        cue (DemoCue::tick);
    if (crossed (from, to, 3.6f))
        cue (DemoCue::grab);
    for (const auto& [mark, x, y] : { std::tuple { 4.9f, 150.0f, 242.0f }, std::tuple { 5.35f, 164.0f, 308.0f } })
        if (crossed (from, to, mark))
        {
            cue (DemoCue::pos);
            particles (x, y, true);
            popup ("POS!", x, y - 30.0f, posPurple, 0.9f, GameEffect::risingText);
        }
    if (crossed (from, to, 5.75f))
        cue (DemoCue::release);
    if (crossed (from, to, 8.8f))
    {
        cue (DemoCue::thud);
        particles (276.0f, 414.0f, true);
        popup ("KING POS!", 276.0f, 320.0f, kingOrange, 0.7f, GameEffect::risingText);
    }
    if (crossed (from, to, 9.6f))
        host.playCue (SceneCue::tap);
    // The counts 1 to 8 run from 10.92 s every 0.16 s, the last at 12.04 s.
    for (int i = 0; i < 8; ++i)
        if (crossed (from, to, 10.92f + 0.16f * (float) i))
            cue (DemoCue::count, i + 1);
    if (crossed (from, to, 13.3f))
        cue (DemoCue::cascade);
    if (crossed (from, to, 14.41f))
    {
        cue (DemoCue::clearJingle);
        particles (276.0f, 376.0f, true);
    }
}

void DemoTimeline::runTimeMarks (float from, float to)
{
    constexpr std::array<juce::Point<float>, 4> takes { { { 64, 280 }, { 192, 216 }, { 256, 312 }, { 128, 344 } } };
    if (crossed (from, to, 2.3f))
        host.playCue (SceneCue::tap);
    // Chains 1 to 4 come at 3.4, 4.4, 5.4 and 6.4 s. From the second on, each replaces the banner
    // and time popup and shows a bonus of 0.9 × (n - 1), one decimal: +0.9, +1.8, +2.7.
    for (int n = 1; n <= 4; ++n)
    {
        if (! crossed (from, to, 3.4f + (float) (n - 1)))
            continue;
        const auto at = takes[(size_t) n - 1];
        cue (DemoCue::chain, n);
        particles (at.x, at.y, true);
        if (n < 2)
            continue;
        replacePopups (GameEffect::banner);
        replacePopups (GameEffect::timePopup);
        popup ((juce::String (n) + " CHAIN!!").toRawUTF8(), at.x, at.y - 24.0f, 0xff111111, 0.9f, GameEffect::banner);
        popup (("+" + juce::String (0.9 * (n - 1), 1)).toRawUTF8(), 160.0f, 52.0f, 0xff1a9e46, 0.8f, GameEffect::timePopup);
        cue (DemoCue::timeBonus);
    }
}

//==============================================================================
bool DemoTimeline::tap (int x, int y)
{
    // During the try flash, every tap is ignored.
    if (s.demoKind == timeKind && s.tryFlashClock >= 0.0f)
        return false;
    if (play.step == running)
    {
        // While the time demo waits for try, only the box 124..219 by 0..43 responds; other taps
        // neither skip nor press.
        if (s.demoKind == timeKind && ! s.tryPressed && s.demoClock >= tryFrom)
        {
            if (x >= 124 && x <= 219 && y >= 0 && y <= 43)
            {
                s.tryPressed = true;
                host.playCue (SceneCue::click);
                s.tryFlashClock = 0.0f;
            }
            return false;
        }
        // Other running taps skip the clock forward to skipTo, never back.
        if (s.demoClock < skipTo)
            seek (skipTo);
        return false;
    }
    // Only the end menu answers here, and not once "again" was picked. A tap inside the again box
    // starts the restart; any other menu tap returns true, and every other path returns false.
    if (play.step != endMenu || s.menuChoice == 1)
        return false;
    host.playCue (SceneCue::click);
    if (host.getDemoAgainBox().contains (x, y))
    {
        s.menuChoice = 1;
        play.stepClock = 0.0f;
        return false;
    }
    return true;
}

// Clears fever on the chip and in the state, so the next updateBeat does not think it is still on.
void DemoTimeline::close()
{
    host.chip().setBeatFever (false);
    s.feverOn = false;
}

} // namespace morva::game
