// The timelines of the ending celebration and the colour-restore show on a host that records
// what they ask for, in order: their marks, cues and game events, the particles of their own
// generators, the wave's arrivals, the medal count, the song fades and the pages.

#include "../ScreenFixture.h"
#include "RecordingSceneHost.h"

#include "game/apu/BimsyApu.h"
#include "game/story/ColourRestoreShow.h"
#include "game/story/EndingCelebration.h"
#include "game/story/ShowHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace
{
using namespace morva::game;
using morva::test::storedSprites;

/** Keeps what a show asks for as lines: "event 16", "notes 1:2093" (the first note's voice and
    frequency), "cue star 2". */
class RecordingShowHost final : public ShowHost
{
public:
    // Cleared by a test to check that the timeline runs without sound.
    bool soundAllowed = true;
    std::vector<std::string> log;
    ChipLog chipLog;

    bool isSoundAllowed() const override { return soundAllowed; }
    // Logs only the first note of each batch; an empty batch fails the test and returns before
    // logging anything.
    void queueNotes (const SceneNotes& notes, bool) override
    {
        ASSERT_FALSE (notes.empty());
        std::string line = "notes ";
        line += std::to_string (notes.front().voice);
        line += ':';
        // Rounded to the nearest hertz: 493.88 logs as 494, 622.25 as 622.
        line += std::to_string ((int) std::lround (notes.front().event.frequency));
        log.push_back (line);
    }
    void playCue (ShowCue cue, int value) override
    {
        // Looked up by the cue's integer value, so this order has to follow ShowCue's enumerators.
        static const char* names[] { "tap", "click", "sweep", "noiseTick", "rise", "success", "bell", "star" };
        std::string line = "cue ";
        line += names[(int) cue];
        if (cue == ShowCue::star)
            line += ' ' + std::to_string (value);
        log.push_back (line);
    }
    ChipControl& chip() override { return chipLog; }
    void sendGameEvent (int code, float value) override
    {
        std::string line = "event ";
        line += std::to_string (code);
        // The value is cut to an int and left out when zero: event 9 with 0 logs "event 9", event
        // 29 with 1 logs "event 29 1".
        if ((int) value != 0)
            line += ' ' + std::to_string ((int) value);
        log.push_back (line);
    }

    // rfind (prefix, 0) is 0 only when a line starts with prefix; every other line is kept, in
    // order.
    std::vector<std::string> without (const std::string& prefix) const
    {
        std::vector<std::string> kept;
        for (const auto& line : log)
            if (line.rfind (prefix, 0) != 0)
                kept.push_back (line);
        return kept;
    }
};

// The stored map picture with its list of stage cells, the picture the game passes to the
// celebration.
StagePicture storedPicture()
{
    return { &storedSprites().mapPiece(), &storedSprites().mapPiecePoints() };
}

/** The celebration from its start up to time `until` in frames of `dt` (the last one shorter). */
EndingCelebration celebrate (RecordingShowHost& host, float until, float dt = 1.0f / 60.0f,
                             const StagePicture& picture = storedPicture())
{
    // The finale argument is 0 here.
    EndingCelebration show;
    show.start (1, false, 0, host);
    // The last frame is cut to land exactly on until, so with dt 0.5 and until 12 the timer
    // reaches 12.0; it stops early if the show ends first.
    while (show.state().active && show.state().timer < until)
        show.update (std::min (dt, until - show.state().timer), picture, host);
    return show;
}

bool sameParticles (const std::vector<ShowParticle>& a, const std::vector<ShowParticle>& b)
{
    // Sizes are compared first, so std::equal only walks ranges of equal length.
    return a.size() == b.size()
        && std::equal (a.begin(), a.end(), b.begin(), [] (const ShowParticle& p, const ShowParticle& q)
                       { return std::memcmp (&p, &q, sizeof (ShowParticle)) == 0; }); // bit for bit
}
} // namespace

//==============================================================================
TEST (EndingCelebrationTimeline, MarksAndCuesComeInOrderHoweverTheFramesFall)
{
    // The chime and event 16 at 2.1 s, three arpeggios, blips at 7.2, 7.5 and 7.75 s, the burst
    // and event 20 at 11.2 s, the noise hits at 11.3 s.
    const std::vector<std::string> expected { "notes 1:2093", "event 16",     "notes 2:494",  "notes 2:622",
                                              "notes 2:784",  "notes 0:1760", "notes 0:1760", "notes 0:1760",
                                              "notes 2:392",  "event 20",     "notes 3:440" };
    // From a 60th of a second up to one 12 s frame that crosses every mark at once.
    for (const float dt : { 1.0f / 60.0f, 0.1f, 0.5f, 12.0f })
    {
        RecordingShowHost host;
        celebrate (host, 12.0f, dt);
        auto wanted = expected;
        // Index 7 is the third "notes 0:1760", the 7.75 s blip.
        if (dt > 1.0f)
            wanted.erase (wanted.begin() + 7); // one frame over 7.5 and 7.75 s blips once
        EXPECT_EQ (host.log, wanted) << "frames of " << dt << " s";
    }
    RecordingShowHost host;
    // Stopped at 7.4 s, between the 7.2 and 7.5 s blips.
    auto show = celebrate (host, 7.4f);
    host.log.clear();
    // One 0.4 s frame runs to 7.8 s over both the 7.5 and 7.75 s blips, and only one is logged.
    show.update (0.4f, storedPicture(), host);
    EXPECT_EQ (host.log, (std::vector<std::string> { "notes 0:1760" }));

    // Without sound the timeline, its events and its burst still run.
    RecordingShowHost quiet;
    quiet.soundAllowed = false;
    // Stopped at 11.25 s, just after the 11.2 s burst, when every particle is still alive.
    EXPECT_EQ (celebrate (quiet, 11.25f).state().particles.size(), 738u);
    EXPECT_EQ (quiet.log, (std::vector<std::string> { "event 16", "event 20" }));
}

TEST (EndingCelebrationTimeline, ItsNotesReachTheChipAtTheirMarks)
{
    // The notes go onto a chip that plays along, as the overlay queues them; each is read back
    // as the chip keeps it, its start on the chip's clock.
    struct ChipHost final : ShowHost
    {
        morva::BimsyApu apu;
        ChipLog chipLog;
        std::vector<std::pair<int, morva::ApuEvent>> events;

        bool isSoundAllowed() const override { return true; }
        // Each note is queued on the chip and then read back as the last event stored for its
        // voice, so the checks see its start on the chip's clock rather than the show's.
        void queueNotes (const SceneNotes& notes, bool) override
        {
            for (const auto& note : notes)
            {
                apu.queueEvent (note.voice, note.event, note.delay);
                events.emplace_back (note.voice, apu.getQueuedEvents (note.voice).back());
            }
        }
        void playCue (ShowCue, int) override {}
        ChipControl& chip() override { return chipLog; }
        void sendGameEvent (int, float) override {}
    } host;
    host.apu.setSampleRate (44100.0);
    // 735 samples at 44100 Hz are 1/60 s, the same length as each show frame, so the chip's clock
    // keeps pace with the show.
    std::vector<float> left (735), right (735);
    float* out[] { left.data(), right.data() };

    EndingCelebration show;
    show.start (1, false, 0, host);
    while (show.state().active && show.state().timer < 11.5f)
    {
        show.update (1.0f / 60.0f, storedPicture(), host);
        host.apu.renderBlock (out, 2, 735); // 1/60 s
    }

    struct Expected
    {
        int voice;
        double start, frequency;
        float noiseRate;
    };
    std::vector<Expected> expected;
    // A tone is an expected event with noise rate 1.0.
    const auto tone = [&expected] (int voice, double start, double hz) { expected.push_back ({ voice, start, hz, 1.0f }); };
    constexpr double chime[] { 2093, 2637, 3136, 4186 }, arpeggio[] { 493.88, 622.25, 739.99, 987.77, 1244.51, 1479.98 };
    for (int i = 0; i < 4; ++i)
        tone (1, 2.12 + 0.05 * i, chime[i]);
    tone (0, 2.32, 6279);
    // A noise hit on voice 3 at 440 Hz with a 0.9 rate, queued with the chime.
    expected.push_back ({ 3, 2.12, 440, 0.9f });
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 6; ++i)
            tone (2, 2.62 + 0.7 * k + 0.07 * i, arpeggio[i] * std::pow (2.0, 4.0 * k / 12.0));
    for (const double mark : { 7.2, 7.5, 7.75 })
    {
        tone (0, mark + 0.02, 1760);
        tone (0, mark + 0.05, 2637);
    }
    tone (2, 11.22, 392);
    tone (2, 11.38, 1568);
    tone (1, 11.38, 3136);
    for (int i = 0; i < 5; ++i)
        expected.push_back ({ 3, 11.34 + 0.05 * i, 440, 2.0f + 0.5f * (float) i });

    // 4 chime notes, one tone, one noise hit, 18 arpeggio notes, 6 blip notes, 3 burst tones and 5
    // noise hits: 38.
    ASSERT_EQ (host.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& [voice, event] = host.events[i];
        EXPECT_EQ (voice, expected[i].voice) << i;
        // Starts may sit up to two frames off their marks.
        EXPECT_NEAR (event.start, expected[i].start, 1.0 / 30.0) << i;
        EXPECT_NEAR (event.frequency, expected[i].frequency, 0.01) << i;
        EXPECT_FLOAT_EQ (event.noiseRate, expected[i].noiseRate) << i;
    }
    // Index 30 is the 392 Hz tone at 11.22 s, after 30 earlier events; 392 x 4 = 1568.
    EXPECT_DOUBLE_EQ (host.events[30].second.glideFrequency, 1568.0) << "the burst glides up two octaves";
}

TEST (EndingCelebrationTimeline, StartingStopsTheMusicAndSetsTheFinale)
{
    struct Case
    {
        int medals;
        bool fromMemories;
        int finale;
    };
    // The third argument of start is the medal count: 7 gives finale 3 and -2 gives 0, so it is
    // held to 0 to 3, and a start from MEMORIES gives 0 whatever the count.
    for (const auto& c : { Case { 3, false, 3 }, Case { 7, false, 3 }, Case { -2, false, 0 }, Case { 2, false, 2 },
                           Case { 3, true, 0 } })
    {
        RecordingShowHost host;
        // Music and beat loop are running first, so the checks show that start stops both.
        host.chipLog.startBgm (0.0);
        host.chipLog.setBeatLoop (true);
        EndingCelebration show;
        show.start (2, c.fromMemories, c.medals, host);
        EXPECT_EQ (show.state().finaleVariant, c.finale) << c.medals << " medals, memories " << c.fromMemories;
        EXPECT_EQ (show.state().variant, 2);
        EXPECT_FALSE (host.chipLog.switches().songPlaying);
        EXPECT_FALSE (host.chipLog.switches().running);
    }
}

TEST (EndingCelebrationTimeline, TheTitleComesBeneathAt0_4AndTheSceneAt13)
{
    RecordingShowHost host;
    EndingCelebration show;
    show.start (2, true, 0, host);
    std::vector<std::pair<float, std::string>> steps;
    for (int i = 0; i < 14 * 60 && show.state().active; ++i)
    {
        const auto step = show.update (1.0f / 60.0f, storedPicture(), host);
        if (step.titleBeneath)
            steps.emplace_back (show.state().timer, "title");
        // The time comes from the frame index, since the record's timer goes back to its default
        // when the show ends.
        if (step.handOver)
            steps.emplace_back ((float) i / 60.0f, "scene " + std::to_string (step.variant) + (step.fromMemories ? " memories" : ""));
    }
    ASSERT_EQ (steps.size(), 2u);
    EXPECT_NEAR (steps[0].first, 0.4f, 1.0f / 60.0f);
    EXPECT_EQ (steps[1].second, "scene 2 memories");
    // Within two frames of 13 s.
    EXPECT_NEAR (steps[1].first, 13.0f, 1.0f / 30.0f);
    EXPECT_FALSE (show.state().active);
    EXPECT_TRUE (show.state().particles.empty()) << "the record is back to its default";
}

TEST (EndingCelebrationTimeline, OnlyAReplaysCloseMarkEndsItAndOnlyFrom0_6Seconds)
{
    RecordingShowHost host;
    EndingCelebration replay, real;
    replay.start (1, true, 0, host);
    real.start (1, false, 0, host);
    replay.update (0.5f, storedPicture(), host);
    real.update (0.5f, storedPicture(), host);
    // 0.5 s in, before the 0.6 s threshold.
    EXPECT_FALSE (replay.isCloseTap (300, 20)) << "too early";
    replay.update (0.1f, storedPicture(), host);
    real.update (0.1f, storedPicture(), host);
    EXPECT_TRUE (replay.isCloseTap (300, 20));
    // Taps from x 278 and down to y 41 fall on the mark; x 277 or y 42 do not.
    EXPECT_TRUE (replay.isCloseTap (278, 41));
    EXPECT_FALSE (replay.isCloseTap (277, 20));
    EXPECT_FALSE (replay.isCloseTap (300, 42));
    EXPECT_FALSE (real.isCloseTap (300, 20)) << "a real ending has no close mark";
}

TEST (EndingCelebrationTimeline, TheBurstIs738ParticlesOfThePicturesColoursAndAlwaysTheSame)
{
    RecordingShowHost host;
    const auto first = celebrate (host, 11.2f);
    const auto& particles = first.state().particles;
    ASSERT_EQ (particles.size(), 738u) << "3 for each of the 256 cells but the 10 sparkle cells";

    std::set<std::uint32_t> pictureColours;
    for (const auto& cell : storedSprites().mapPiecePoints())
        pictureColours.insert (storedPicture().pixel (cell.x, cell.y));
    float latest = 0.0f;
    for (const auto& p : particles)
    {
        EXPECT_TRUE (pictureColours.count (p.colour) == 1);
        // Each life lies in [0.75, 1.3), so the burst is gone by 11.2 + 1.3 s.
        EXPECT_GE (p.life, 0.75f);
        EXPECT_LT (p.life, 1.3f);
        latest = std::max (latest, p.life);
    }
    // From 512 every time: a second run bursts exactly alike; all are gone by 11.2 + 1.3 s.
    RecordingShowHost again;
    EXPECT_TRUE (sameParticles (particles, celebrate (again, 11.2f).state().particles));
    RecordingShowHost later;
    // 0.02 s after the longest life, no particle is left.
    EXPECT_TRUE (celebrate (later, 11.2f + latest + 0.02f).state().particles.empty());

    // The particles fly out from the picture's centre (x 160) and up at first.
    int leftMovingLeft = 0, leftOnes = 0;
    for (const auto& p : particles)
        if (p.x < 100.0f)
        {
            ++leftOnes;
            leftMovingLeft += p.vx < 0.0f ? 1 : 0;
        }
    EXPECT_GT (leftMovingLeft, leftOnes * 9 / 10);
}

TEST (EndingCelebrationTimeline, WithoutStageCellsNothingBurstsAndNothingIsReadOutOfRange)
{
    const std::vector<juce::Point<int>> noCells;
    const juce::Image noImage;
    RecordingShowHost host;
    // An empty picture with no cells: the burst reads no pixels and makes no particles.
    const auto show = celebrate (host, 12.0f, 1.0f / 60.0f, { &noImage, &noCells });
    EXPECT_TRUE (show.state().particles.empty());
    // With the notes dropped, the burst's event 20 is still the last line logged.
    EXPECT_EQ (host.without ("notes").back(), "event 20");

    // The painter skips the rings, the medal and the flash on a last stage that does not exist.
    GameSprites none;
    morva::test::ScreenFixture fixture;
    // Sprites with nothing loaded, so the painter has no stage cells to draw.
    fixture.sprites = &none;
    RecordingShowHost screenHost;
    fixture.story.startEndingCelebration (1, false, 0, screenHost);
    for (const float until : { 0.95f, 2.12f, 3.5f, 6.0f, 11.3f })
    {
        while (fixture.story.getEndingIntro().timer < until)
            fixture.story.updateEndingCelebration (1.0f / 60.0f, { &noImage, &noCells }, screenHost);
        const auto frame = fixture.render();
        // The centre pixel stays the plain ground colour at every moment of the show.
        EXPECT_EQ (frame.getPixelAt (160, 240).getARGB(), 0xff2040dcu) << "the blue ground alone at " << until;
    }
}

TEST (EndingCelebrationTimeline, PictureDropEasesTo60EvenPixels)
{
    struct Case
    {
        float t;
        int drop;
    };
    for (const auto& c : { Case { 0.0f, 0 }, Case { 5.59f, 0 }, Case { 5.6f, 0 }, Case { 5.7f, 22 }, Case { 5.85f, 46 },
                           Case { 6.0f, 58 }, Case { 6.1f, 60 }, Case { 12.0f, 60 } })
        EXPECT_EQ (getEndingPictureDrop (c.t), c.drop) << c.t;

    // Over the ease, the drop must stay even and never fall back from the last value.
    int before = 0;
    for (float t = 5.5f; t < 6.3f; t += 0.005f)
    {
        const int drop = getEndingPictureDrop (t);
        EXPECT_EQ (drop % 2, 0) << t;
        EXPECT_GE (drop, before) << t;
        before = drop;
    }
}

TEST (EndingCelebrationTimeline, SparklesFlickerTheSameWayEveryRun)
{
    // Every 0.12 s from 7.2 s, parts 0 and 1 (worked out apart from the game's code).
    const std::vector<int> part0 { 2, 2, 2, 0, 1, 2, 1, 2, 1, 2, 2, 1, 1, 2, 1, 2, 2, 0, 0, 2, 1, 1, 2, 0, 2, 1, 1, 2, 1, 2, 2, 1, 2 };
    const std::vector<int> part1 { 2, 2, 0, 2, 1, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 1, 2, 1, 2, 2, 0, 2, 2, 0, 0, 2, 2, 2 };
    // Three moments inside each 0.12 s window must give the same state, so the state changes only
    // at window edges.
    for (int n = 0; n < (int) part0.size(); ++n)
        for (const float within : { 0.01f, 0.06f, 0.11f })
        {
            const float t = 7.2f + 0.12f * (float) n + within;
            EXPECT_EQ (getEndingFlickerState (t, 0), part0[(size_t) n]) << t;
            EXPECT_EQ (getEndingFlickerState (t, 1), part1[(size_t) n]) << t;
        }
    for (const float t : { 0.0f, 5.6f, 7.19f })
        EXPECT_EQ (getEndingFlickerState (t, 0), 2) << "full before 7.2 s";
    for (const float t : { 11.2f, 12.0f })
        EXPECT_EQ (getEndingFlickerState (t, 1), 0) << "off from 11.2 s";
}

//==============================================================================
namespace
{
// An entered piece at a point, with every other field at its default.
Piece pieceAt (int id, float x, float y)
{
    Piece p;
    p.id = id;
    p.x = x;
    p.y = y;
    p.entered = true;
    return p;
}

// The color256 scene holding the pages comes second, after another scene.
std::vector<StoryScene> restoreScene (juce::StringArray pages)
{
    StoryScene other, scene;
    other.id = "story10";
    scene.id = "color256";
    scene.pages = std::move (pages);
    return { other, scene };
}

struct RestoreRun
{
    // By default two pages, the first with two lines, and two friends 110 px apart on one row.
    explicit RestoreRun (bool replay, std::vector<StoryScene> script = restoreScene ({ "One\nTwo", "Three" }),
                         std::vector<Piece> pieces = { pieceAt (1, 160, 292), pieceAt (2, 270, 292) })
        : scenes (std::move (script))
    {
        // The log and chip are cleared after start, so checks see only what the updates ask for.
        show.start (replay, scenes, pieces, host);
        host.log.clear();
        host.chipLog.clear();
    }

    /** Frames of dt up to show time `until`; the steps it asked for. */
    std::vector<ColourRestoreStep> runTo (float until, float dt = 1.0f / 60.0f)
    {
        std::vector<ColourRestoreStep> steps;
        while (show.state().active && show.state().timer < until)
        {
            // Each step is cut to land on until; the run stops at the step that finishes the show.
            steps.push_back (show.update (std::min (dt, until - show.state().timer), scenes, 1, host));
            if (steps.back().finish)
                break;
        }
        return steps;
    }

    std::vector<StoryScene> scenes;
    RecordingShowHost host;
    ColourRestoreShow show;
};

// How many recorded chip calls have the given op.
int countOp (const ChipLog& chip, ChipCall::Op op)
{
    int n = 0;
    for (const auto& call : chip.calls())
        n += call.op == op ? 1 : 0;
    return n;
}
} // namespace

TEST (ColourRestoreTimeline, ArrivalsGoNearestFirstFrom5_85sAtLeast0_07sApart)
{
    // An away piece, a merged one and one that has not entered get no arrival, so five of the
    // eight pieces arrive.
    auto away = pieceAt (20, 160, 292);
    away.away = true;
    auto merged = pieceAt (21, 160, 292);
    merged.merged = true;
    auto waiting = pieceAt (22, 160, 292);
    waiting.entered = false;
    const std::vector<Piece> pieces { pieceAt (3, 270, 292), pieceAt (2, 50, 292), pieceAt (9, 160, 281), away, merged,
                                      waiting, pieceAt (5, 160, 292), pieceAt (7, 160, 293) };
    const auto arrivals = makeColourRestoreArrivals (pieces);

    struct Expected
    {
        int id;
        float time;
    };
    // 5 at the centre; 7 one px off, held 0.07 s after it; 9 at 11 px; 2 and 3 both at 110 px,
    // the lower id first.
    const std::vector<Expected> expected { { 5, 5.85f }, { 7, 5.92f }, { 9, 5.99f }, { 2, 6.85f }, { 3, 6.92f } };
    ASSERT_EQ (arrivals.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (arrivals[i].pieceId, expected[i].id) << i;
        EXPECT_NEAR (arrivals[i].time, expected[i].time, 1.0e-4f) << i;
    }
    // No pieces give no arrivals.
    EXPECT_TRUE (makeColourRestoreArrivals ({}).empty());
}

TEST (ColourRestoreTimeline, TheMedalsAreCountedInThreePassesTo765)
{
    struct Case
    {
        float t;
        int n;
    };
    // Three passes of 255 medals, each 0.8 s long: 1.6 to 2.4 s, 2.4 to 3.2 s and 3.2 to 4.0 s;
    // 2.4 s shows 255 + 1 = 256 and 3.2 s shows 510 + 1 = 511.
    for (const auto& c : { Case { 0.0f, 0 }, Case { 1.59f, 0 }, Case { 1.6f, 1 }, Case { 2.0f, 128 }, Case { 2.39f, 252 },
                           Case { 2.4f, 256 }, Case { 2.8f, 383 }, Case { 3.2f, 511 }, Case { 3.6f, 638 },
                           Case { 4.0f, 765 }, Case { 9.0f, 765 } })
        EXPECT_EQ (getRestoreMedalCount (c.t), c.n) << c.t;

    // The count ticks at most every 0.04 s, but the count shown never lags.
    RestoreRun run (false);
    run.runTo (4.1f);
    EXPECT_EQ (run.show.state().countShown, 765);
    int ticks = 0;
    for (const auto& line : run.host.log)
        ticks += line.rfind ("notes 0:", 0) == 0 ? 1 : 0;
    // A tick every third frame is one each 0.05 s, 48 over the 2.4 s; at most one each 0.04 s
    // allows 60, plus one.
    EXPECT_GE (ticks, 45) << "2.4 s of counting in frames of 1/60 s: a tick every third frame";
    EXPECT_LE (ticks, 61) << "never two within 0.04 s";
}

TEST (ColourRestoreTimeline, MarksCuesAndEventsComeInOrder)
{
    // Arrivals at 5.85 and 6.85 s; their tones rise two octaves (523.25 to 2093 Hz); the chime
    // 0.3 s after the last, the window 0.9 s after it, its first page 0.4 s later.
    const std::vector<std::string> expected { "notes 3:440", "event 9",     "cue tap",      "cue tap",    "cue tap",
                                              "cue star 1",  "event 29 1",  "cue star 2",   "event 29 2", "cue star 3",
                                              "event 29 3",  "cue success", "cue bell",     "event 24",   "notes 2:220",
                                              "notes 2:55",  "notes 2:494", "event 23",     "notes 1:523", "notes 1:2093",
                                              "notes 1:1047", "event 28",   "cue sweep",    "cue rise" };
    // Frames of a 60th and of a quarter second must give the same order.
    for (const float dt : { 1.0f / 60.0f, 0.25f })
    {
        RestoreRun run (false);
        run.runTo (8.5f, dt);
        auto log = run.host.log;
        std::erase_if (log, [] (const std::string& line)
                       { return line.rfind ("notes 0:", 0) == 0 || line == "cue noiseTick"; }); // the count, the typing
        EXPECT_EQ (log, expected) << "frames of " << dt << " s";
    }
}

TEST (ColourRestoreTimeline, TheSongFadesOutTrackByTrackAndOnlyTheFirstArrivalStartsTheMainSong)
{
    RestoreRun run (false);
    run.show.update (0.101f, run.scenes, 1, run.host); // t = 0.1
    const auto& volumes = run.host.chipLog.switches().trackVolumes;
    EXPECT_EQ (volumes[1], 7) << "15 - floor(0.1 / 0.2 x 16)";
    EXPECT_EQ (volumes[0], 15);
    EXPECT_EQ (volumes[3], 15);
    // The song is started again so the next run shows that the fade itself stops it.
    run.host.chipLog.startBgm (0.0);
    run.runTo (0.7f);
    // Every track fades to 0 but the third, which is left at 15.
    EXPECT_EQ (volumes, (std::array<int, 4> { 0, 0, 15, 0 }));
    EXPECT_FALSE (run.host.chipLog.switches().songPlaying) << "stopped once faded";

    run.runTo (8.0f);
    // Two friends arrive, yet the main song starts just once.
    EXPECT_EQ (countOp (run.host.chipLog, ChipCall::Op::startMainSongAt), 1);
    EXPECT_EQ (volumes, (std::array<int, 4> { 15, 15, 15, 15 })) << "faded in over the wave";

    // A replay never fades out (the song was stopped at its start) and never marks itself seen.
    RestoreRun replay (true);
    const auto steps = replay.runTo (0.7f);
    // A replay never touches a track's volume.
    EXPECT_EQ (countOp (replay.host.chipLog, ChipCall::Op::setTrackVolume), 0);
    EXPECT_FALSE (replay.show.takeSeenMark());
}

TEST (ColourRestoreTimeline, PagesShowAtMostFourLinesAndTapsTurnThem)
{
    RestoreRun run (false, restoreScene ({ "1\n2\n3\n4\n5", "six" }));
    // Five lines on the first page, but no more than four are shown.
    EXPECT_EQ (run.show.state().maxLines, 4);
    std::vector<ColourRestoreStep> steps = run.runTo (8.25f); // the first page, typed at once
    const auto& r = run.show.state();
    ASSERT_EQ (r.windowStep, 2);
    EXPECT_EQ (r.pageLines, (juce::StringArray { "1", "2", "3", "4" }));
    // One character for each of the four lines shown; line breaks are not counted.
    EXPECT_EQ (r.totalChars, 4);

    run.show.tap (160, 300, run.scenes, run.host); // too soon after it showed: nothing
    EXPECT_EQ (r.pageIndex, 0);
    run.runTo (9.0f);
    run.show.tap (160, 300, run.scenes, run.host);
    EXPECT_EQ (r.pageIndex, 1);
    EXPECT_EQ (r.pageLines, (juce::StringArray { "six" }));
    // The new page is still typing.
    EXPECT_LT (r.typedChars, 3.0f);
    run.show.tap (160, 300, run.scenes, run.host); // completes the typing
    EXPECT_EQ (r.typedChars, 3.0f);
    run.runTo (10.0f);
    // Tapped after the last page is fully typed and shown long enough.
    run.show.tap (160, 300, run.scenes, run.host); // no page left: the window closes
    EXPECT_EQ (r.windowStep, 3);
    steps = run.runTo (11.0f);
    ASSERT_FALSE (steps.empty());
    EXPECT_TRUE (steps.back().finish);
}

TEST (ColourRestoreTimeline, WithoutItsSceneTheWindowClosesAtOnceAndTheShowEnds)
{
    // No scenes and no pieces.
    RestoreRun run (false, {}, {});
    const auto steps = run.runTo (8.0f);
    const auto finish = std::find_if (steps.begin(), steps.end(), [] (const ColourRestoreStep& s) { return s.finish; });
    ASSERT_NE (finish, steps.end());
    // No pieces: the chime at 6.15 s, the window called at 6.75 s, closed at 7.15 s, the end 0.4 s later.
    EXPECT_NEAR ((float) (finish - steps.begin()) / 60.0f, 7.55f, 0.05f);
    // Step 4 is the closed window.
    EXPECT_EQ (run.show.state().windowStep, 4);
}

TEST (ColourRestoreTimeline, AReplayClosesByItsMark)
{
    RestoreRun run (true);
    run.show.tap (300, 20, run.scenes, run.host);
    // A replay ignores the close mark in its first 0.4 s and sets no end time.
    EXPECT_LT (run.show.state().endTime, 0.0f) << "not in the first 0.4 s";
    // A replay's timer starts below zero, so this runs to -1.0 s within the lead-in.
    run.runTo (-1.0f);
    run.show.tap (300, 20, run.scenes, run.host);
    // The tap sets the end to the time it came.
    EXPECT_NEAR (run.show.state().endTime, -1.0f, 0.02f);
    const auto steps = run.runTo (5.0f);
    ASSERT_FALSE (steps.empty());
    EXPECT_TRUE (steps.back().finish);
    // The show finishes 0.45 s after the tap at -1.0 s.
    EXPECT_NEAR (run.show.state().timer, -0.55f, 0.02f);
}

TEST (ColourRestoreTimeline, TheSparksAreTheSameOnEveryRun)
{
    RestoreRun first (false), second (false);
    first.runTo (5.71f);
    second.runTo (5.71f);
    // 28 + 20 + 12 = 60 sparks.
    ASSERT_EQ (first.show.state().sparks.size(), 60u) << "rings of 28, 20 and 12";
    EXPECT_TRUE (sameParticles (first.show.state().sparks, second.show.state().sparks));
    for (const auto& s : first.show.state().sparks)
        EXPECT_LT (s.colour, 7u);
}

TEST (ColourRestoreTimeline, ARestoredFriendHops6Px)
{
    ColourRestoreState state;
    // Piece 4 arrives at 6.0 s; piece 8 has a negative arrival time.
    state.arrivals = { { 4, 6.0f }, { 8, -1.0f } };
    struct Case
    {
        float timer;
        int hop;
    };
    // The hop stays 0 to 6.3 s, peaks at 6 px at 6.45 s, and is back to 0 by 6.61 s.
    for (const auto& c : { Case { 6.2f, 0 }, Case { 6.3f, 0 }, Case { 6.375f, 4 }, Case { 6.45f, 6 }, Case { 6.53f, 4 },
                           Case { 6.61f, 0 } })
    {
        state.timer = c.timer;
        EXPECT_EQ (getColourRestoreHop (state, 4), c.hop) << c.timer;
    }
    EXPECT_EQ (getColourRestoreHop (state, 8), 0) << "a negative time";
    EXPECT_EQ (getColourRestoreHop (state, 5), 0) << "no arrival";
}
