/*
 * Runs the ending scene on one EndingSceneState record that every method shares. start resets the
 * record and stops the music; update advances its clock and fires each mark the frame crossed.
 * Drops land per cast slot, then the lights come up with the scene song, then the dialogue pages
 * type out and turn on taps or once read. When the pages run out, or the next page is the finale,
 * a finale is requested and placed on a bar of the song. A big rocket lands on that bar, and the
 * thank-you state follows with more rockets, tap rockets and a close box. Every random choice
 * comes from the record's own generator, which is reset with the record.
 */
#include "EndingScene.h"

#include "EndingSceneNotes.h"
#include "ScenePage.h"
#include "core/CastNames.h"
#include "screen/ScreenPoint.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
using S = EndingSceneState;

// Maps the eight ending slots to cast kinds. getEndingSlotKind clamps the slot, so -1 reads slot 0
// (kind 7) and 9 reads slot 7 (kind 4).
constexpr std::array<int, 8> endingSlotKinds { 7, 1, 6, 3, 2, 0, 5, 4 };
// Seconds by which the scene clock may differ from the song before followSong corrects it.
constexpr float syncTolerance = 0.12f;

bool crossed (float t0, float t, float mark) noexcept
{
    // Fires in the frame whose step reaches the mark, including a frame that ends exactly on it,
    // and never in a later frame.
    return t0 < mark && mark <= t;
}

void stopMusic (ChipControl& chip)
{
    // The ticker tone is silenced as well as the songs and cues.
    chip.setTickerTone (0.0);
    stopSongsAndCues (chip);
}
} // namespace

int getEndingSlotKind (int slot) noexcept
{
    return endingSlotKinds[(size_t) std::clamp (slot, 0, 7)];
}

int getEndingSpeakerSlot (const juce::String& speaker) noexcept
{
    // Both names take the heroine's slot. Any other speaker is matched against the cast id of each
    // slot's kind, and an unknown or empty speaker gets everyone.
    if (speaker == "hime" || speaker == "lumo")
        return S::heroineSlot;
    for (int slot = 0; slot < 8; ++slot)
        if (speaker == castIds[(size_t) getEndingSlotKind (slot)])
            return slot;
    return S::everyone;
}

float getFinaleBarByRule (float requestTime, float now) noexcept
{
    const float bar = 2.4f;
    // Finds the next 2.4 s bar line counted from lightTime L; the 0.001 pushes a request that
    // falls exactly on a bar to the one after. For example, a request at L+3.0 gives ceil(1.251) =
    // 2, so the bar is L+4.8. The max with now keeps the result from lying in the past.
    return std::max (now, EndingScene::lightTime + bar * std::ceil ((requestTime - EndingScene::lightTime) / bar + 0.001f));
}

std::uint64_t EndingScene::nextRandom() noexcept
{
    // Advances the record's generator and returns its new state.
    return record.randomState = ShowRandom::step (record.randomState);
}

const StoryScene* EndingScene::findScene (const std::vector<StoryScene>& scenes) const
{
    const int i = record.sceneIndex;
    // Returns nullptr whenever the stored index is outside scenes, so every caller checks for it.
    return i >= 0 && i < (int) scenes.size() ? &scenes[(size_t) i] : nullptr;
}

void EndingScene::queue (EndingSceneHost& host, const SceneNotes& notes, bool music)
{
    // Notes are dropped, not delayed, while sound is not allowed.
    if (host.isSoundAllowed())
        host.queueNotes (notes, music);
}

void EndingScene::start (bool fromMemories, int variant, const std::vector<StoryScene>& scenes, EndingSceneHost& host)
{
    // A start while the scene runs is ignored. Otherwise the clock begins at 0.45 s, any variant
    // but 2 counts as 1, and the first scene whose id is ending is used.
    if (record.active)
        return;
    record = {};
    record.active = true;
    record.fromMemories = fromMemories;
    record.variant = variant == 2 ? 2 : 1;
    record.clock = 0.45f;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].id == "ending")
        {
            record.sceneIndex = (int) i;
            break;
        }
    stopMusic (host.chip());
}

//==============================================================================
// Pages.

void EndingScene::showPage (int n, const std::vector<StoryScene>& scenes)
{
    const auto* scene = findScene (scenes);
    // An out-of-range page, or no scene at all, leaves the record untouched.
    if (scene == nullptr || n < 0 || n >= scene->pages.size())
        return;
    auto& r = record;
    const auto& text = scene->pages[n];
    r.pageIndex = n;
    r.pageTime = 0.0f;
    r.pageLines = splitPageLines (text);
    // A page that opens with this quote character indents every line after its first by one step.
    const bool quoted = text.startsWithChar (0x300c);
    r.lineIndent.assign ((size_t) r.pageLines.size(), 0);
    r.totalChars = 0;
    for (int i = 0; i < r.pageLines.size(); ++i)
    {
        r.lineIndent[(size_t) i] = quoted && i > 0 ? 1 : 0;
        // totalChars is what runTyping types towards and what a tap fills in at once.
        r.totalChars += r.pageLines[i].length();
    }
    r.typedChars = 0.0f;
    r.typeDelay = 0.1f;
    r.typedDoneTime = 0.0f;
    // Pages past the end of fx get no effect.
    r.pageFx = n < scene->fx.size() ? scene->fx[n] : juce::String();
    r.singTime = -1.0f;
    r.sung = false;

    const int slot = getEndingSpeakerSlot (n < scene->speakers.size() ? scene->speakers[n] : juce::String());
    // The same speaker again keeps its slot, with its timer only held to at most 1 s. A new
    // speaker marks the old one as having spoken, restarts both speaker timers and delays typing:
    // 0.88 s for the heroine, 0.53 s for anyone else.
    if (slot == r.speakerSlot)
    {
        r.speakerTime = std::min (1.0f, r.speakerTime);
    }
    else
    {
        if (r.speakerSlot >= 0 && r.speakerSlot < S::slotCount)
            r.hasSpoken[(size_t) r.speakerSlot] = true;
        r.previousSpeakerSlot = r.speakerSlot;
        r.speakerTime = r.previousSpeakerTime = 0.0f;
        r.speakerSlot = slot;
        if (slot >= 0)
            r.typeDelay = (slot == S::heroineSlot ? 0.8f : 0.45f) + 0.08f; // the speaker steps forward first
    }
    // The first page after the window was closed, as at the parade, reopens it and types after at
    // least 0.12 s.
    if (! r.windowOpen)
    {
        r.windowOpen = true;
        r.windowAge = 0.0f;
        r.typeDelay = std::max (0.12f, r.typeDelay);
    }
    // A kick page restarts runKick's timer.
    if (r.pageFx == "kick")
        r.kickTime = 0.0f;
}

bool EndingScene::showNextPage (const std::vector<StoryScene>& scenes)
{
    const auto* scene = findScene (scenes);
    // Returns false on the last page, so callers can tell whether a page followed.
    if (scene == nullptr || record.pageIndex + 1 >= scene->pages.size())
        return false;
    showPage (record.pageIndex + 1, scenes);
    return true;
}

bool EndingScene::isNextPageFinale (const std::vector<StoryScene>& scenes) const
{
    const auto* scene = findScene (scenes);
    const int next = record.pageIndex + 1;
    // Needs both a next page and an fx entry for it that reads finale.
    return scene != nullptr && next < scene->pages.size() && next < scene->fx.size() && scene->fx[next] == "finale";
}

void EndingScene::advancePage (const std::vector<StoryScene>& scenes, EndingSceneHost& host)
{
    // Once a finale is requested, pages no longer turn here; update shows the finale page when the
    // bar arrives.
    if (record.finaleRequestTime >= 0.0f)
        return;
    const auto* scene = findScene (scenes);
    const bool nextExists = scene != nullptr && record.pageIndex + 1 < scene->pages.size();
    if (nextExists && ! isNextPageFinale (scenes))
        showPage (record.pageIndex + 1, scenes);
    else
        requestFinale (host);
}

void EndingScene::requestFinale (EndingSceneHost& host)
{
    if (record.finaleRequestTime >= 0.0f)
        return;
    // Stored once, in scene-clock time; findFinaleBar works from it.
    record.finaleRequestTime = record.clock;
    host.requestSceneSongEnd();
}

//==============================================================================
// The frame.

float EndingScene::followSong (float dt, const SceneSongReading& song)
{
    // drift is the song's played time minus the scene time since the song started, after this
    // frame. If the song is ahead by more than 0.12 s, the frame takes up the whole drift: drift
    // 0.2 with dt 0.016 gives 0.216. If the song is behind, the frame slows only when new audio
    // blocks arrived, and never below half dt: drift −0.2 gives 0.008.
    const float drift = (float) song.secondsPlayed - (record.clock + dt - record.songStartTime);
    const bool newBlocks = song.callbackCount != record.audioCallbackCount;
    record.audioCallbackCount = song.callbackCount;
    if (drift > syncTolerance)
        return dt + drift;
    if (drift < -syncTolerance && newBlocks)
        return std::max (dt / 2.0f, dt + drift);
    return dt;
}

void EndingScene::update (float dt, const std::vector<StoryScene>& scenes, EndingSceneHost& host)
{
    auto& r = record;
    if (! r.active)
        return;
    const float t0 = r.clock;
    const float t = t0 + dt;
    r.clock = t;

    if (r.noticeTimer >= 0.0f)
    {
        r.noticeTimer += dt;
        // The saved-screenshot notice shows for 1.8 s; −1 then turns it off.
        if (r.noticeTimer > 1.8f)
            r.noticeTimer = -1.0f;
    }
    if (r.screenshotTimer >= 0.0f)
    {
        const float s0 = r.screenshotTimer;
        r.screenshotTimer += dt;
        // The shot is taken 0.1 s after the shutter, and the notice starts only if saving
        // succeeded. After 0.35 s the timer turns off and a new shot can be asked for.
        if (crossed (s0, r.screenshotTimer, 0.1f) && host.saveEndingScreenshot())
            r.noticeTimer = 0.0f;
        if (r.screenshotTimer > 0.35f)
            r.screenshotTimer = -1.0f;
    }

    // closeReadyTime is stamped once, on the first thank-you frame past closeDelay; isCloseReady
    // then waits a further 0.4 s.
    if (r.closeReadyTime < 0.0f && ! r.fromMemories && r.pageState == S::thankYou && t > r.thankYouTime + closeDelay)
        r.closeReadyTime = t;
    // The sting plays 1.3 s after the finale bar, but only if thank-you has not begun by then.
    if (r.finaleTime >= 0.0f && r.thankYouTime < 0.0f && crossed (t0, t, r.finaleTime + 1.3f))
        queue (host, makeEndingSting());

    r.speakerTime += dt;
    r.previousSpeakerTime += dt;
    if (r.windowOpen)
        r.windowAge += dt;

    // The marks run in this fixed order each frame, so a long frame crossing several of them
    // handles them in this order.
    landDrops (t0, t, host);
    if (crossed (t0, t, lightTime))
        lightUp (host);
    if (crossed (t0, t, cheerPageTime))
        showPage (0, scenes);
    if (crossed (t0, t, paradeTime))
    {
        r.pageState = S::parade;
        r.windowOpen = false;
    }
    if (crossed (t0, t, dialogueTime))
    {
        r.pageState = S::dialogue;
        advancePage (scenes, host);
    }
    launchTimedRockets (host);
    if (crossed (t0, t, kickStartTime))
        r.kickTime = 0.0f;
    runKick (dt, host);
    runTyping (dt, host);
    // A sing page starts its song once, after its text is fully typed.
    if (r.pageState == S::dialogue && r.pageFx == "sing" && ! r.sung && r.isTypingDone())
    {
        r.sung = true;
        singThankYou (host);
    }
    turnPageByItself (scenes, host);
    findFinaleBar (host);
    // When the bar arrives, the finale page, if it is next, is shown at once. runFinale counts
    // finaleDelay from finaleBarTime.
    if (r.pageState == S::dialogue && r.finaleBarTime >= 0.0f && t >= r.finaleBarTime)
    {
        r.pageState = S::finaleBar;
        r.finaleTime = t;
        if (isNextPageFinale (scenes))
            showNextPage (scenes);
    }
    runFinale (scenes, host);
    launchLateRockets (host);
    updateFireworks (dt, host);
}

void EndingScene::landDrops (float t0, float t, EndingSceneHost& host)
{
    auto& r = record;
    for (int i = 0; i < S::slotCount; ++i)
        for (int j = 0; j < 5; ++j)
        {
            // Slot i's five drops land at 1.75 + 0.36·i + 0.07·j s, so slot 0 lands from 1.75 to
            // 2.03 s and slot 1 from 2.11 s. dropCount rises across all slots to vary the tick.
            if (! crossed (t0, t, 1.75f + 0.36f * (float) i + 0.07f * (float) j))
                continue;
            auto& landed = r.dropsLanded[(size_t) i];
            ++landed;
            queue (host, makeEndingDropTick (r.dropCount));
            ++r.dropCount;
            // A slot's fifth drop brings its colour back 0.1 s later.
            if (landed == 5)
            {
                r.colourReturnTime[(size_t) i] = t + 0.1f;
                queue (host, makeColourReturnChime());
            }
        }
}

void EndingScene::lightUp (EndingSceneHost& host)
{
    auto& r = record;
    r.pageState = S::lightsUp;
    host.startSceneSong();
    // followSong measures drift from this clock time and this callback count.
    r.songStartTime = r.clock;
    r.audioCallbackCount = host.readSceneSong().callbackCount;
    burstSparks (160.0f, 96.0f, 2, 5, 3, 1.1f);
    host.sendGameEvent (23, 0.0f);
    // Timed rockets start at 6.5 s on the scene clock.
    r.nextRocketTime = 6.5f;
}

void EndingScene::launchTimedRockets (EndingSceneHost& host)
{
    auto& r = record;
    // Rockets launch from lightsUp until thank-you; this relies on the order of the page states.
    if (r.pageState < S::lightsUp || r.clock < r.nextRocketTime || r.thankYouTime >= 0.0f)
        return;
    const bool early = r.pageState <= S::parade;
    const auto s1 = nextRandom(), s2 = nextRandom(), s3 = nextRandom();
    // Early rockets are loud when bit 47 of s1 is clear, get three rings and sound a launch cue.
    // Later rockets are loud one time in three and get two rings, with no launch cue.
    const bool loud = early ? ((s1 >> 47) & 1u) == 0 : ShowRandom::below (s1, 3) == 0;
    const float targetY = (float) ShowRandom::unit (s2) * 90.0f + 50.0f;
    // Rockets target x 40–280 and y 50–140.
    const float x = (float) ShowRandom::unit (s3) * 240.0f + 40.0f;
    launchRocket (x, targetY, loud, early ? 3 : 2, early, host);
    const float u = (float) ShowRandom::unit (nextRandom());
    // Early rockets follow every 0.8–1.2 s, later ones every 1.2–1.8 s.
    r.nextRocketTime = r.clock + (early ? u * 0.4f + 0.8f : u * 0.6f + 1.2f);
}

void EndingScene::runKick (float dt, EndingSceneHost& host)
{
    auto& r = record;
    if (r.kickTime < 0.0f)
        return;
    const float k0 = r.kickTime;
    r.kickTime += dt;
    // The boom fires 0.55 s into a kick; at 1.2 s the kick turns off.
    if (crossed (k0, r.kickTime, 0.55f))
    {
        burstSparks (160.0f, 70.0f, 5, 0, 3, 1.05f);
        queue (host, makeEndingBoom (false));
        host.sendGameEvent (26, 0.0f);
    }
    if (r.kickTime > 1.2f)
        r.kickTime = -1.0f;
}

void EndingScene::runTyping (float dt, EndingSceneHost& host)
{
    auto& r = record;
    // Typing runs while the lights come up and from dialogue on, and waits out typeDelay first.
    const bool typingState = r.pageState == S::lightsUp || r.pageState >= S::dialogue;
    if (! typingState || r.pageIndex < 0)
        return;
    r.pageTime += dt;
    if (r.typeDelay > 0.0f)
    {
        r.typeDelay -= dt;
        return;
    }
    if (r.typedChars < (float) r.totalChars)
    {
        const int language = host.getLanguage();
        // Languages 1 and 4 type 150 characters a second, the rest 90, so 45 characters take 0.3 s
        // or 0.5 s. Once all are typed, typedDoneTime counts reading time.
        const float perChar = language == 1 || language == 4 ? 1.0f / 150.0f : 1.0f / 90.0f;
        r.typedChars = std::min ((float) r.totalChars, r.typedChars + dt / perChar);
        return;
    }
    r.typedDoneTime += dt;
}

void EndingScene::turnPageByItself (const std::vector<StoryScene>& scenes, EndingSceneHost& host)
{
    auto& r = record;
    if (r.pageState != S::dialogue || r.finaleRequestTime >= 0.0f || ! r.isTypingDone())
        return;
    int m = 0;
    for (const auto& line : r.pageLines)
        m += (int) std::floor ((host.getTextWidth (line) + 10) / 10.0);
    const bool read = r.typedDoneTime >= 0.065f * (float) m + 1.1f;
    // A sung page also waits until 2.4 s past its first note.
    const bool songOver = r.singTime < 0.0f || r.clock >= r.singTime + 2.4f;
    if (read && songOver)
        advancePage (scenes, host);
}

void EndingScene::findFinaleBar (EndingSceneHost& host)
{
    auto& r = record;
    if (r.finaleRequestTime < 0.0f || r.finaleBarTime >= 0.0f)
        return;
    if (host.isSoundOutputOn())
    {
        const auto song = host.readSceneSong();
        if (song.sceneSongPlaying && song.inEnding)
        {
            // The bar line on which the song's ending began.
            r.finaleBarTime = r.clock - (float) ((song.positionMs - 43200.0) / 1000.0);
            return;
        }
        // While the song plays without having reached its ending, the bar waits up to 3 s after
        // the request. After that, or with no sound output, the 2.4 s grid decides.
        if (song.sceneSongPlaying && r.clock - r.finaleRequestTime <= 3.0f)
            return;
    }
    r.finaleBarTime = getFinaleBarByRule (r.finaleRequestTime, r.clock);
}

void EndingScene::runFinale (const std::vector<StoryScene>& scenes, EndingSceneHost& host)
{
    auto& r = record;
    if (r.finaleBarTime < 0.0f || r.thankYouTime >= 0.0f)
        return;
    const float m = r.finaleBarTime + finaleDelay;
    // The big rocket launches 1 s before m, with its flight set to land exactly at m; the flight
    // is at least 0.2 s.
    if (! r.bigRocketLaunched && r.clock >= m - 1.0f)
    {
        r.bigRocketLaunched = true;
        EndingRocket big;
        big.x = 160.0f;
        big.targetY = 76.0f;
        big.flightTime = std::max (0.2f, m - r.clock);
        big.colourA = 2;
        big.colourB = 5;
        big.rings = EndingRocket::bigRocketRings;
        big.loud = true;
        r.rockets.push_back (big);
        queue (host, makeRocketLaunch());
    }
    if (r.clock < m)
        return;
    r.thankYouTime = r.clock;
    r.pageState = S::thankYou;
    // updateFireworks never pops big rockets, so the big one is removed here and its burst made in
    // its place.
    std::erase_if (r.rockets, [] (const EndingRocket& k) { return k.isBig(); });
    burstSparks (160.0f, 76.0f, 2, 1, 2, 1.6f);
    // Four bursts at x 40, 120, 200 and 280, alternating y 150 and 162. Their colour pairs are
    // (0,3), (2,5), (4,0) and (6,2).
    for (int j = 0; j < 4; ++j)
        burstSparks (40.0f + 80.0f * (float) j, 150.0f + 12.0f * (float) (j % 2), (2 * j) % 7, (2 * j + 3) % 7, 2, 0.8f);
    queue (host, makeEndingBoom (true));
    host.sendGameEvent (23, 0.0f);
    // The page after the finale page is shown, and the ending is recorded as seen.
    showNextPage (scenes);
    markSeen (host);
    r.nextRocketTime = r.clock + 0.9f;
}

void EndingScene::launchLateRockets (EndingSceneHost& host)
{
    auto& r = record;
    if (r.thankYouTime < 0.0f || r.clock < r.nextRocketTime)
        return;
    const auto s1 = nextRandom(), s2 = nextRandom();
    // Late rockets aim at x 30–290 and y 130–190. They are never loud, so no launch cue sounds.
    launchRocket ((float) ShowRandom::unit (s2) * 260.0f + 30.0f, (float) ShowRandom::unit (s1) * 60.0f + 130.0f,
                  false, 2, true, host);
    float interval;
    // From 5.8 s after thank-you, two in three intervals are 0.9–1.5 s and the rest 0.3 s. Before
    // that, intervals are 1.3–1.8 s.
    if (r.pageState > S::dialogue && r.clock > r.thankYouTime + 5.8f)
    {
        const auto s = nextRandom();
        interval = ShowRandom::below (s, 3) != 0 ? (float) ShowRandom::unit (nextRandom()) * 0.6f + 0.9f : 0.3f;
    }
    else
    {
        interval = (float) ShowRandom::unit (nextRandom()) * 0.5f + 1.3f;
    }
    r.nextRocketTime = r.clock + interval;
}

void EndingScene::singThankYou (EndingSceneHost& host)
{
    const auto song = makeEndingSong (record.clock);
    // turnPageByItself waits 2.4 s past this first note.
    record.singTime = song.firstNoteTime;
    queue (host, song.notes, true);
}

//==============================================================================
// Fireworks.

void EndingScene::burstSparks (float x, float y, int colourA, int colourB, int rings, float speed)
{
    for (int ring = 0; ring < rings; ++ring)
    {
        // Rings hold 22, 16 and 10 sparks at base speeds 140, 92 and 48, times speed. Rings past
        // the third repeat the third. Each ring is offset by half a step, and each spark's speed
        // varies ±8 %.
        const int n = ring == 0 ? 22 : ring == 1 ? 16 : 10;
        const float e = (ring == 0 ? 140.0f : ring == 1 ? 92.0f : 48.0f) * speed;
        for (int i = 0; i < n; ++i)
        {
            const float angle = (0.5f * (float) ring + (float) i) / (float) n * 6.2831853f;
            const auto s1 = nextRandom(), s2 = nextRandom();
            const float v = ((float) ShowRandom::unit (s1) * 0.16f + 0.92f) * e;
            ShowParticle p;
            p.x = x;
            p.y = y;
            p.vx = std::cos (angle) * v;
            p.vy = std::sin (angle) * v;
            p.life = (float) ShowRandom::unit (s2) * 0.35f + 1.2f;
            // colour holds a palette index here, and odd rings take colourB.
            p.colour = (std::uint32_t) (ring % 2 == 1 ? colourB : colourA);
            record.sparks.push_back (p);
        }
    }
    ShowParticle flash;
    flash.x = x;
    flash.y = y;
    flash.life = 0.1f;
    flash.colour = S::whiteFlash;
    record.sparks.push_back (flash);
}

void EndingScene::launchRocket (float x, float targetY, bool loud, int rings, bool launchCue, EndingSceneHost& host)
{
    const auto s1 = nextRandom(), s2 = nextRandom();
    EndingRocket k;
    k.x = x;
    k.targetY = targetY;
    k.colourA = ShowRandom::below (s1, 7);
    // The second colour is three palette steps on, so colour 5 pairs with 1.
    k.colourB = (k.colourA + 3) % 7;
    // Rocket flights last 0.85–1.0 s.
    k.flightTime = (float) ShowRandom::unit (s2) * 0.15f + 0.85f;
    k.rings = rings;
    k.loud = loud;
    record.rockets.push_back (k);
    if (loud && launchCue)
        queue (host, makeRocketLaunch());
}

void EndingScene::updateFireworks (float dt, EndingSceneHost& host)
{
    auto& r = record;
    const bool latePops = r.pageState > S::dialogue && r.thankYouTime >= 0.0f && r.clock > r.thankYouTime + 5.8f;
    std::vector<EndingRocket> bursting;
    for (auto& k : r.rockets)
    {
        const float a0 = k.age;
        k.age += dt;
        // Rockets are collected before erasing, so each pops in exactly the frame its age crosses
        // flightTime. Big rockets are left for runFinale.
        if (! k.isBig() && a0 < k.flightTime && k.age >= k.flightTime)
            bursting.push_back (k);
    }
    std::erase_if (r.rockets, [] (const EndingRocket& k) { return ! k.isBig() && k.age >= k.flightTime; });
    for (const auto& k : bursting)
    {
        burstSparks (k.x, k.targetY, k.colourA, k.colourB, k.rings, 1.0f);
        // Quiet pops sound only in the late phase or when the music is off.
        if (k.loud || latePops || ! host.isMusicOn())
            queue (host, makeEndingBoom (false));
        if (k.loud)
            host.sendGameEvent (26, 0.0f);
    }

    // Sparks lose 2·dt of their speed per frame and fall with 60 px/s².
    const float keep = std::max (0.0f, 1.0f - 2.0f * dt);
    for (auto& p : r.sparks)
    {
        p.age += dt;
        p.vx *= keep;
        p.vy = keep * p.vy + 60.0f * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    std::erase_if (r.sparks, [] (const ShowParticle& p) { return p.age >= p.life; });
}

//==============================================================================
// Taps, the close and the seen entry.

bool EndingScene::isCloseReady() const noexcept
{
    const auto& r = record;
    if (! r.active)
        return false;
    // A MEMORIES replay may close at once. Otherwise the close waits past closeDelay in thank-you
    // and a further 0.4 s after closeReadyTime.
    if (r.fromMemories)
        return true;
    return r.pageState == S::thankYou && r.thankYouTime >= 0.0f && r.clock > r.thankYouTime + closeDelay
        && r.closeReadyTime >= 0.0f && r.clock >= r.closeReadyTime + 0.4f;
}

void EndingScene::markSeen (EndingSceneHost& host)
{
    // The ending is recorded at most once per run, and never from MEMORIES.
    if (record.markedSeen)
        return;
    record.markedSeen = true;
    if (! record.fromMemories)
        host.recordEndingSeen (record.variant);
}

EndingTap EndingScene::tap (float fx, float fy, const std::vector<StoryScene>& scenes, EndingSceneHost& host)
{
    auto& r = record;
    if (! r.active)
        return EndingTap::nothing;
    const int x = toScreenPixel (fx), y = toScreenPixel (fy);
    const bool topRow = y >= 0 && y < 42;
    // The screenshot box is x 236–277 in the top 42 rows. It is ignored while a shot is pending.
    if (topRow && x >= 236 && x < 278)
    {
        if (r.screenshotTimer < 0.0f)
        {
            r.screenshotTimer = 0.0f;
            host.playShutter();
        }
        return EndingTap::nothing;
    }
    const bool closeShown = r.fromMemories || (r.pageState == S::thankYou && r.clock > r.thankYouTime + closeDelay);
    // A tap on a close box that is not ready yet is swallowed, not passed on.
    if (closeShown && topRow && x >= 278 && x < 320)
        return isCloseReady() ? EndingTap::close : EndingTap::nothing;
    // Taps before dialogueTime do nothing.
    if (r.clock < dialogueTime)
        return EndingTap::nothing;

    if (r.pageState == S::dialogue)
    {
        if (r.isTypingDone())
        {
            advancePage (scenes, host);
            return EndingTap::nothing;
        }
        // A tap during typing finishes the page and moves the speakers' timers to at least 0.8 s
        // and 0.45 s.
        r.typeDelay = 0.0f;
        r.typedChars = (float) r.totalChars;
        r.speakerTime = std::max (0.8f, r.speakerTime);
        r.previousSpeakerTime = std::max (0.45f, r.previousSpeakerTime);
    }
    else if (r.pageState == S::finaleBar)
    {
        // During the finale bar a tap only finishes typing; pages do not turn.
        if (! r.isTypingDone())
        {
            r.typeDelay = 0.0f;
            r.typedChars = (float) r.totalChars;
        }
    }
    else if (r.pageState == S::thankYou && r.clock >= r.thankYouTime + 5.7f)
    {
        // Tap rockets start 5.7 s after thank-you.
        rocketFromTap (x, y, host);
    }
    return EndingTap::nothing;
}

void EndingScene::rocketFromTap (int x, int y, EndingSceneHost& host)
{
    EndingRocket k;
    // x is clamped to 30–290 and rounded to even, so 101 becomes 102.
    k.x = (float) (2 * (int) std::floor ((float) std::clamp (x, 30, 290) / 2.0f + 0.5f));
    // A tap at y 234 or below aims at 160, above 120 at 120, and otherwise at y capped at 200, so
    // 220 aims at 200.
    k.targetY = y >= 234 ? 160.0f : y < 120 ? 120.0f : (float) std::min (y, 200);
    k.flightTime = 0.7f;
    k.colourA = ShowRandom::below (nextRandom(), 7);
    k.colourB = ShowRandom::below (nextRandom(), 7);
    k.rings = 2;
    k.loud = true;
    record.rockets.push_back (k);
    queue (host, makeRocketLaunch());
}

} // namespace morva::game
