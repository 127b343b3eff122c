/*
 * Runs the colour-restore show on one timer kept in record. update adds dt to it, and each helper
 * fires its cues when the timer crosses a fixed mark. start must run first: it resets the record,
 * finds the "color256" scene and works out the wave's arrival times from the pieces. Each frame
 * runs in order: the medal marks and count, the wave with the main song, the spark motion, the
 * window that opens 0.9 s after the last arrival, then the page typing. tap and setPage move
 * through the pages. Once closing, the show only waits 0.45 s and then finishes.
 */
#include "ColourRestoreShow.h"

#include "ScenePage.h"
#include "ShowNotes.h"
#include "apu/ExactlyEqual.h"
#include "screen/ScreenPoint.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
// waveStart is when a friend at distance 0 is reached, waveSpeed the wave's speed in px/s, and
// arrivalGap the least spacing between two arrivals.
constexpr float waveStart = 5.85f, waveSpeed = 110.0f, arrivalGap = 0.07f;
// The length of the window's opening step (1) and closing step (3).
constexpr float stepSeconds = 1.0f / 15.0f;
constexpr double mainSongSecondHalfMs = 40320.0;
constexpr int driveSection = 2;

// The interval (t0, t] is half-open: a mark that lies exactly on t0 was fired by the previous
// frame, so a mark never fires twice, even across a large dt.
bool crossed (float t0, float t, float mark) noexcept
{
    return t0 < mark && mark <= t;
}

// Floors to a chip volume in 0..15; for example, 17.3 gives 15 and -2.5 gives 0.
int trackLevel (float v) noexcept
{
    return std::clamp ((int) std::floor (v), 0, 15);
}

// Returns -1 when no scene has that id; setPage then always returns false.
int findRestoreScene (const std::vector<StoryScene>& scenes)
{
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].id == "color256")
            return (int) i;
    return -1;
}
} // namespace

// Worked example: friends at distances 0 and 3 are due at 5.85 s and about 5.877 s. The second
// comes less than 0.07 s after the first, so it is pushed back to 5.92 s.
std::vector<ColourRestoreArrival> makeColourRestoreArrivals (const std::vector<Piece>& pieces)
{
    struct Entry
    {
        float r;
        int id;
    };
    std::vector<Entry> entries;
    for (const auto& p : pieces)
        if (p.alive && p.entered && ! p.merged && ! p.away)
            entries.push_back ({ std::hypot (p.x - 160.0f, p.y - 292.0f), p.id });
    // Sorts by exact distance, then by id, so friends at equal distances keep a fixed order.
    std::sort (entries.begin(), entries.end(),
               [] (const Entry& a, const Entry& b) { return ! exactlyEqual (a.r, b.r) ? a.r < b.r : a.id < b.id; });

    std::vector<ColourRestoreArrival> arrivals;
    // d starts below 0, so the first entry keeps its due time unchanged.
    float d = -1.0f;
    for (const auto& e : entries)
    {
        const float due = e.r / waveSpeed + waveStart;
        // Each arrival comes at least arrivalGap after the one before it. The delays add up, so a
        // tight cluster of friends is spread further and further out.
        d = d >= 0.0f && d + arrivalGap > due ? d + arrivalGap : due;
        arrivals.push_back ({ e.id, d });
    }
    return arrivals;
}

// The three medals start at 1.6, 2.4 and 3.2 s, and each counts 318.75 per second, capped at 255.
// At t = 2.0 the first medal gives 1 + floor(127.5) = 128 and the others 0. By t = 4.0 all three
// are capped, giving 765.
int getRestoreMedalCount (float t) noexcept
{
    int n = 0;
    for (int k = 0; k < 3; ++k)
    {
        const float s = 1.6f + 0.8f * (float) k;
        if (t >= s)
            n += std::min (1 + (int) std::floor ((t - s) * 318.75f), 255);
    }
    return n;
}

int getColourRestoreHop (const ColourRestoreState& show, int pieceId) noexcept
{
    const auto it = std::find_if (show.arrivals.begin(), show.arrivals.end(),
                                  [pieceId] (const ColourRestoreArrival& a) { return a.pieceId == pieceId; });
    if (it == show.arrivals.end() || it->time < 0.0f)
        return 0;
    // The hop starts 0.3 s after the arrival and is a half sine, 6 px high and 0.3 s long.
    const float a = show.timer - it->time - 0.3f;
    const float hop = a >= 0.0f && a < 0.3f ? 6.0f * std::sin (a / 0.3f * 3.14159265f) : 0.0f;
    // Halves, rounds and doubles the hop, so its height is always even. A hop of 5 gives 2 *
    // floor(3.0) = 6, and a hop of 3 gives 4.
    return 2 * (int) std::floor (hop / 2.0f + 0.5f);
}

void ColourRestoreShow::start (bool replay, const std::vector<StoryScene>& scenes, const std::vector<Piece>& pieces,
                               ShowHost& host)
{
    record = {};
    record.active = true;
    record.replay = replay;
    // A replay begins 1.6 s before the opening. Normal play starts just below 0 so that crossed
    // catches the mark at 0 on the first frame.
    record.timer = replay ? -1.6f : -0.001f;

    record.sceneIndex = findRestoreScene (scenes);
    if (record.sceneIndex >= 0)
    {
        int most = 0;
        for (const auto& page : scenes[(size_t) record.sceneIndex].pages)
            most = std::max (most, splitPageLines (page).size());
        // The longest page's line count, kept in 1..4 to match the four-line cap in setPage.
        record.maxLines = std::clamp (most, 1, 4);
    }

    record.arrivals = makeColourRestoreArrivals (pieces);
    // With no arrivals, the chime and window marks hang off waveStart instead.
    record.lastArrivalTime = record.arrivals.empty() ? waveStart : record.arrivals.back().time;

    // Only a replay silences the chip here; normal play fades the stage song out in runMedalMarks.
    if (replay)
    {
        auto& chip = host.chip();
        chip.clearQueuedEvents();
        chip.stopSong();
        chip.setBeatLoop (false);
    }
}

ColourRestoreStep ColourRestoreShow::update (float dt, const std::vector<StoryScene>& scenes, int language, ShowHost& host)
{
    ColourRestoreStep step;
    if (! record.active)
        return step;
    const float t0 = record.timer;
    const float t = t0 + dt;
    record.timer = t;

    // While closing, no marks run; the show just waits 0.45 s past endTime.
    if (record.closing)
    {
        step.finish = t >= record.endTime + 0.45f;
        return step;
    }

    runMedalMarks (t0, t, host);
    runWave (t0, t, host, step);
    moveSparks (dt);
    // windowTime records the frame the window is due; runWindow opens the first page 0.4 s after
    // it.
    if (crossed (t0, t, record.lastArrivalTime + 0.9f))
    {
        record.windowTime = t;
        host.playCue (ShowCue::sweep, 0);
    }
    runWindow (dt, t0, t, scenes, language, host, step);
    return step;
}

void ColourRestoreShow::runMedalMarks (float t0, float t, ShowHost& host)
{
    const bool sound = host.isSoundAllowed();
    auto& chip = host.chip();
    if (crossed (t0, t, 0.0f))
    {
        if (sound)
            host.queueNotes (makeRestoreOpening(), false);
        host.sendGameEvent (9, 0.0f);
    }
    // Normal play fades the stage song out during the first 0.8 s; a replay already stopped it in
    // start.
    if (! record.replay && t >= 0.0f && t < 0.8f)
        fadeOutSong (t, chip);
    for (const float mark : { 0.7f, 0.8f, 0.9f })
        if (crossed (t0, t, mark))
            host.playCue (ShowCue::tap, 0);
    countMedals (t, host);
    // The star cues at 2.4, 3.2 and 4.0 s fall when each big medal's count fills, 0.8 s after its
    // start.
    for (int k = 1; k <= 3; ++k)
        if (crossed (t0, t, 1.6f + 0.8f * (float) k))
        {
            host.playCue (ShowCue::star, k);
            host.sendGameEvent (29, (float) k);
        }
    if (crossed (t0, t, 4.2f))
        host.playCue (ShowCue::success, 0);
    if (crossed (t0, t, 4.7f))
    {
        host.playCue (ShowCue::bell, 0);
        host.sendGameEvent (24, 0.0f);
    }
    if (crossed (t0, t, 5.4f) && sound)
        host.queueNotes (makeRestoreSlide(), false);
    if (crossed (t0, t, 5.7f))
    {
        if (sound)
        {
            host.queueNotes (makeRestoreBurst(), false);
            host.queueNotes (makeEndingArpeggio (0), false);
        }
        burstSparks();
        host.sendGameEvent (23, 0.0f);
    }
}

void ColourRestoreShow::runWave (float t0, float t, ShowHost& host, ColourRestoreStep& step)
{
    const bool sound = host.isSoundAllowed();
    auto& chip = host.chip();
    const int arrivals = (int) record.arrivals.size();
    for (int i = 0; i < arrivals; ++i)
    {
        if (! crossed (t0, t, record.arrivals[(size_t) i].time))
            continue;
        // The first arrival starts the main song. Every arrival queues a tone made from its index
        // and the total count.
        if (i == 0)
            startMainSong (chip);
        if (sound)
            host.queueNotes (makeRestoreArrivalTone (i, arrivals), false);
    }
    // fadeInSong reads arrivals.front(), so it runs only when there is at least one arrival.
    if (arrivals > 0 && t >= record.arrivals.front().time)
        fadeInSong (t, chip);

    // The chime comes 0.3 s after the last arrival, which is also where fadeInSong reaches its
    // end. markSeen is set on this frame only.
    if (crossed (t0, t, record.lastArrivalTime + 0.3f))
    {
        if (sound)
            host.queueNotes (makeRestoreChime(), false);
        host.sendGameEvent (28, 0.0f);
        step.markSeen = true;
    }
}

void ColourRestoreShow::countMedals (float t, ShowHost& host)
{
    const int n = getRestoreMedalCount (t);
    // The count only rises, so a frame that adds nothing does nothing.
    if (n <= record.countShown)
        return;
    // Ticks come at most every 0.04 s; the count itself never waits.
    if (record.lastCountTickTime < 0.0f || t - record.lastCountTickTime >= 0.04f)
    {
        record.lastCountTickTime = t;
        if (host.isSoundAllowed())
            host.queueNotes (makeRestoreCountTick (n), false);
    }
    // countShown follows the count even when the tick is skipped, so no tick is owed later.
    record.countShown = n;
}

// windowStep: 0 not open, 1 opening for stepSeconds, 2 typing and reading pages, 3 closing for
// stepSeconds, 4 closed. From step 4, the show ends 0.4 s after windowCloseTime.
void ColourRestoreShow::runWindow (float dt, float, float t, const std::vector<StoryScene>& scenes, int language,
                                   ShowHost& host, ColourRestoreStep& step)
{
    auto& r = record;
    // The window opens only once: step 0 with no close time set.
    if (r.windowTime >= 0.0f && r.windowStep == 0 && r.windowCloseTime < 0.0f && t >= r.windowTime + 0.4f)
    {
        if (setPage (0, scenes))
        {
            r.windowStep = 1;
            r.windowStepTime = 0.0f;
            host.playCue (ShowCue::rise, 0);
        }
        else
        {
            // Without a scene page, the window goes straight to step 4 and the show ends 0.4 s
            // later.
            r.windowStep = 4;
            r.windowCloseTime = t;
            host.playCue (ShowCue::sweep, 0);
        }
    }

    if (r.windowStep > 0)
        r.windowStepTime += dt;
    if (r.windowStep == 1 && r.windowStepTime >= stepSeconds)
        r.windowStep = 2;
    if (r.windowStep == 2)
    {
        r.pageTime += dt;
        if (r.typedChars < (float) r.totalChars)
        {
            // Languages 1 and 4 type 150 characters a second, the others 90. At dt = 1/60 and 90
            // per second, that is 1.5 characters a frame.
            const float perChar = language == 1 || language == 4 ? 1.0f / 150.0f : 1.0f / 90.0f;
            const float before = r.typedChars;
            r.typedChars = std::min ((float) r.totalChars, r.typedChars + dt / perChar);
            // A noise tick plays each time the typed count passes a multiple of 3.
            if (std::floor (r.typedChars / 3.0f) > std::floor (before / 3.0f))
                host.playCue (ShowCue::noiseTick, 0);
        }
    }
    if (r.windowStep == 3 && r.windowStepTime >= stepSeconds)
    {
        r.windowStep = 4;
        r.windowCloseTime = t;
        host.playCue (ShowCue::sweep, 0);
    }

    // A replay takes the closing path, with its extra 0.45 s; normal play finishes on this frame.
    if (r.windowCloseTime >= 0.0f && t >= r.windowCloseTime + 0.4f)
    {
        if (r.replay)
        {
            r.closing = true;
            r.endTime = t;
        }
        else
            step.finish = true;
    }
}

void ColourRestoreShow::tap (float x, float y, const std::vector<StoryScene>& scenes, ShowHost& host)
{
    auto& r = record;
    if (! r.active)
        return;
    const int ix = toScreenPixel (x), iy = toScreenPixel (y);
    // A close in the lead-in has a time below 0: the flag, not the time, says it was asked for.
    if (r.replay && ! r.closing && r.timer >= -1.2f && ix >= 278 && ix < 320 && iy >= 0 && iy < 42)
    {
        host.playCue (ShowCue::tap, 0);
        r.closing = true;
        r.endTime = r.timer;
        return;
    }
    // Only step 2 takes page taps. The first tap finishes the typing; a later one turns the page.
    if (r.windowStep != 2)
        return;
    if (r.typedChars < (float) r.totalChars)
    {
        r.typedChars = (float) r.totalChars;
        return;
    }
    // A page shown for less than 0.3 s ignores taps, even when its text is fully typed.
    if (r.pageTime < 0.3f)
        return;
    host.playCue (ShowCue::click, 0);
    // Past the last page, the window moves to its closing step 3.
    if (! setPage (r.pageIndex + 1, scenes))
    {
        r.windowStep = 3;
        r.windowStepTime = 0.0f;
    }
}

bool ColourRestoreShow::setPage (int n, const std::vector<StoryScene>& scenes)
{
    if (record.sceneIndex < 0 || record.sceneIndex >= (int) scenes.size())
        return false;
    const auto& pages = scenes[(size_t) record.sceneIndex].pages;
    if (n < 0 || n >= pages.size())
        return false;
    record.pageIndex = n;
    record.pageTime = record.typedChars = 0.0f;
    record.pageLines = splitPageLines (pages[n]);
    // Lines beyond the fourth are dropped, so totalChars counts only the lines shown.
    while (record.pageLines.size() > 4)
        record.pageLines.remove (4);
    record.totalChars = 0;
    for (const auto& line : record.pageLines)
        record.totalChars += line.length();
    return true;
}

bool ColourRestoreShow::takeSeenMark() noexcept
{
    // Returns true at most once. A replay also sets the flag but returns false.
    if (record.markedSeen)
        return false;
    record.markedSeen = true;
    return ! record.replay;
}

void ColourRestoreShow::fadeOutSong (float t, ChipControl& chip)
{
    // The tracks fade one after another: track 1 over 0 to 0.2 s, track 0 over 0.2 to 0.4 s, track
    // 3 over 0.4 to 0.56 s. For example, t = 0.1 puts track 1 at 15 - 8 = 7.
    chip.setTrackVolume (1, trackLevel (15.0f - std::floor (t / 0.2f * 16.0f)));
    chip.setTrackVolume (0, trackLevel (15.0f - std::floor ((t - 0.2f) / 0.2f * 16.0f)));
    chip.setTrackVolume (3, trackLevel (15.0f - std::floor ((t - 0.4f) / 0.16f * 16.0f)));
    // isSongPlaying keeps the stop to a single call.
    if (t >= 0.62f && chip.isSongPlaying())
    {
        chip.stopSong();
        chip.setBeatLoop (false);
    }
}

void ColourRestoreShow::startMainSong (ChipControl& chip)
{
    // The wave brings back the second half of the main song, its bass first.
    chip.setTrackVolume (2, 15);
    for (const int track : { 3, 0, 1 })
        chip.setTrackVolume (track, 0);
    chip.setSongDrive (true);
    chip.startMainSongAt (mainSongSecondHalfMs, driveSection);
    chip.setBeatLoop (true);
}

void ColourRestoreShow::fadeInSong (float t, ChipControl& chip)
{
    // p runs from 0 to 1 between the first arrival and the chime. Track 3 reaches 15 near p =
    // 0.38, track 0 near 0.68 and track 1 near 0.98.
    const float first = record.arrivals.front().time;
    const float span = record.lastArrivalTime + 0.3f - first;
    const float p = span > 0.0f ? std::clamp ((t - first) / span, 0.0f, 1.0f) : 1.0f;
    chip.setTrackVolume (3, trackLevel ((p - 0.15f) * 64.0f));
    chip.setTrackVolume (0, trackLevel ((p - 0.4f) / 0.3f * 16.0f));
    chip.setTrackVolume (1, trackLevel ((p - 0.7f) / 0.3f * 16.0f));
}

void ColourRestoreShow::burstSparks()
{
    // Three rings of 28, 20 and 12 sparks start at (160, 280). Each ring's angles, (0.5 r + i) / n
    // of a turn, are shifted by half a step per ring. Speed is 0.9 + 0.2 * unit of the ring's
    // speed, and life is 1.1 + 0.4 * unit seconds.
    static constexpr int counts[] { 28, 20, 12 };
    static constexpr float speeds[] { 170.0f, 110.0f, 60.0f };
    auto& s = record.randomState;
    for (int r = 0; r < 3; ++r)
    {
        const int n = counts[r];
        for (int i = 0; i < n; ++i)
        {
            const float angle = (0.5f * (float) r + (float) i) / (float) n * 6.283185307f;
            // The state steps before each draw, so speed and life take different values.
            s = ShowRandom::step (s);
            const float speed = ((float) ShowRandom::unit (s) * 0.2f + 0.9f) * speeds[r];
            s = ShowRandom::step (s);
            ShowParticle p;
            p.x = 160.0f;
            p.y = 280.0f;
            p.vx = std::cos (angle) * speed;
            p.vy = std::sin (angle) * speed;
            p.life = (float) ShowRandom::unit (s) * 0.4f + 1.1f;
            // The colour is an index that cycles 0..6 around each ring.
            p.colour = (std::uint32_t) ((i + r) % 7);
            record.sparks.push_back (p);
        }
    }
}

void ColourRestoreShow::moveSparks (float dt)
{
    // Drag factor 1 - 2 dt, never below 0; vy gains 60 px/s² downward. A spark is dropped once its
    // age reaches its life.
    const float k = std::max (0.0f, 1.0f - 2.0f * dt);
    for (auto& p : record.sparks)
    {
        p.age += dt;
        p.vx *= k;
        p.vy = k * p.vy + 60.0f * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    std::erase_if (record.sparks, [] (const ShowParticle& p) { return p.age >= p.life; });
}

} // namespace morva::game
