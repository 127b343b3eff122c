#include "ScreenTour.h"

#include "game/BimsyOverlayViews.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace morva::tools
{
namespace
{
using game::BimsyPhase;
using game::GameRules;
using game::PlayState;

constexpr double frameMs = 16.0;
constexpr int framesPerSequence = 3;
constexpr float sequenceStep = 0.1f;

bool isPressable (const game::Piece& p) noexcept
{
    return p.alive && p.entered && ! p.held && ! p.merged && ! p.away && ! p.landing && p.settleDelay <= 0.0f;
}

int countOpen (const PlayState& play) noexcept
{
    return (int) std::count_if (play.rescueTargets.begin(), play.rescueTargets.end(),
                                [] (const game::RescueTarget& t) { return ! t.saved && ! t.flagged; });
}

/** A steady finger at a fixed pace (every 0.192 s): it takes the star, charges a King that has
    friends to take and lets it go, carries a stack onto another in FEVER, joins two friends no
    near target wants, else taps the friend the next target wants, but not while a FEVER with a
    stack of four or more is about to crown a King, nor while a King lands. On the results it
    waits for the buttons and presses NEXT. */
class Finger
{
public:
    explicit Finger (BimsyOverlay& game) : overlay (game) {}

    bool playing = true; ///< false: it leaves the board alone (and lets the time run out)

    void act()
    {
        const auto& play = overlay.getPlayState();
        if (play.phase == BimsyPhase::results)
            return pressNextWhenReady (play);
        if (play.phase != BimsyPhase::play || ! playing)
            return letGo();
        if (holding)
            return keepHolding (play);
        if (++frames % 12 != 0 || play.gulpTimer > 0.0f || play.bonusShowTimer > 0.0f)
            return;
        if (const auto& star = fever().star; star.active)
        {
            if (! isOnPauseButton (star.x, star.baseY - star.height))
                tap (star.x, star.baseY - star.height);
        }
        else if (! chargeKing (play) && ! carryStack (play) && ! joinFriends (play) && ! isWaitingForAKing (play))
            deliver (play);
    }

private:
    const game::FeverState& fever() const { return overlay.getRules().parts().fever.state(); }

    /** The top middle of the play screen opens the pause menu. */
    static bool isOnPauseButton (float x, float y) noexcept
    {
        return x >= 124.0f && x < 220.0f && y < 44.0f;
    }

    void tap (float x, float y)
    {
        overlay.touchDown (x, y);
        overlay.touchUp();
    }

    void pressNextWhenReady (const PlayState& play)
    {
        letGo();
        const auto& r = overlay.getRules().parts().results.state();
        if (r.step != game::ResultsState::final || r.readyClock < 0.6f || play.timeUp)
            return;
        tap (240.0f, 390.0f);
    }

    bool chargeKing (const PlayState& play)
    {
        const auto& k = play.kingPos;
        if (! k.exists || k.gulped || k.hopT >= 0.0f || fever().feverTimer > 0.0f || countOpen (play) < 1)
            return false;
        hold (k.x, k.y - 20.0f, Hold::king);
        if (! overlay.getPlayState().kingHeld)
            letGo();
        return holding.has_value();
    }

    bool carryStack (const PlayState& play)
    {
        if (fever().feverTimer <= 0.0f || play.posStacks.size() < 2)
            return false;
        const auto& s = play.posStacks.front();
        hold (s.x, s.y - s.lift, Hold::stack);
        if (overlay.getPlayState().pressedStack != 0)
            letGo();
        return holding.has_value();
    }

    /** Saving the last friends now would end the stage before the King it is making. */
    bool isWaitingForAKing (const PlayState& play) const
    {
        const auto& k = play.kingPos;
        if (k.exists)
            return ! k.gulped && k.hopT >= 0.0f;
        return fever().feverTimer > 0.0f
            && std::any_of (play.posStacks.begin(), play.posStacks.end(), [] (const game::PosStack& s) { return s.members.size() >= 4; });
    }

    bool isWantedSoon (const PlayState& play, int kind) const
    {
        const auto first = (size_t) std::max (0, play.nextTargetIndex);
        for (size_t i = first; i < play.rescueTargets.size() && i < first + 4; ++i)
            if (play.rescueTargets[i].kind == kind)
                return true;
        return false;
    }

    bool joinFriends (const PlayState& play)
    {
        const auto& pieces = play.pieces;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            // From stage 5 it builds stacks for FEVER to join into a King.
            const bool hoard = play.stageNumber >= 5 && play.posStacks.size() < 4;
            if (! isPressable (pieces[i]) || (! hoard && isWantedSoon (play, pieces[i].kind)))
                continue;
            for (size_t j = 0; j < pieces.size(); ++j)
                if (j != i && pieces[j].kind == pieces[i].kind && isPressable (pieces[j]))
                {
                    partner = j;
                    hold (pieces[i].x, pieces[i].y - 8.0f, Hold::piece);
                    return true;
                }
        }
        return false;
    }

    void deliver (const PlayState& play)
    {
        if (play.nextTargetIndex < 0 || play.nextTargetIndex >= (int) play.rescueTargets.size())
            return;
        const int kind = play.rescueTargets[(size_t) play.nextTargetIndex].kind;
        for (const auto& p : play.pieces)
            if (p.kind == kind && isPressable (p))
                return tap (p.x, p.y - 8.0f);
    }

    enum class Hold { king, stack, piece };

    void hold (float x, float y, Hold what)
    {
        if (isOnPauseButton (x, y))
            return;
        overlay.touchDown (x, y);
        holding = what;
        heldFrames = 0;
    }

    void keepHolding (const PlayState& play)
    {
        ++heldFrames;
        switch (*holding)
        {
            case Hold::king:
                // Held 0.75 s at least: a charge full at once is still seen held for its frames.
                if ((play.chargeCount >= countOpen (play) && heldFrames >= 47) || heldFrames > 188)
                    letGo();
                return;
            case Hold::stack:
                if ((play.heldStack < 0 && heldFrames > 30) || heldFrames > 120 || play.posStacks.size() < 2)
                    letGo();
                else
                    moveTowards (play, play.posStacks.back().x, play.posStacks.back().y + 8.0f);
                return;
            case Hold::piece:
            {
                const auto& target = play.pieces[partner];
                if ((play.heldPiece < 0 && heldFrames > 30) || heldFrames > 90 || ! target.alive || target.merged)
                    letGo();
                else
                    moveTowards (play, target.x, target.y + 8.0f);
                return;
            }
        }
    }

    /** The finger moves at most 12 pixels a frame. */
    void moveTowards (const PlayState& play, float x, float y)
    {
        const float dx = x - play.pointerX, dy = y - play.pointerY;
        if (const float d = std::hypot (dx, dy); d > 0.0f)
            overlay.touchDrag (play.pointerX + dx / d * std::min (d, 12.0f), play.pointerY + dy / d * std::min (d, 12.0f));
    }

    void letGo()
    {
        if (! holding)
            return;
        holding.reset();
        overlay.touchUp();
    }

    BimsyOverlay& overlay;
    int frames = 0, heldFrames = 0;
    std::optional<Hold> holding;
    size_t partner = 0;
};

/** A moment worth a sequence of frames: the first frame it holds starts it. */
struct Moment
{
    const char* name;
    std::function<bool (const GameRules&)> holds;
    int captured = -1; ///< frames taken so far; -1 before it began
    float nextAt = 0.0f;
    bool titleAlone = false; ///< only while the title shows nothing over it (the map closed)
};

bool inPlay (const PlayState& p) noexcept
{
    return p.phase == BimsyPhase::play && ! (p.superBonusShow && p.bonusShowTimer > 0.0f);
}

std::vector<Moment> tourMoments()
{
    return {
        { "01_title_no_progress", [] (const GameRules& r) { const auto& p = r.play(); return p.phase == BimsyPhase::title && p.phaseClock >= 2.95f; } },
        { "02_stage_intro", [] (const GameRules& r) { const auto& p = r.play();
              return p.phase == BimsyPhase::intro && ! r.parts().phases.introCues.empty() && p.phaseClock >= r.parts().phases.introCues.front().start + 0.1f; } },
        { "03_deal", [] (const GameRules& r) { const auto& p = r.play(); return p.phase == BimsyPhase::deal && p.phaseClock >= 0.2f; } },
        { "04_play", [] (const GameRules& r) { const auto& p = r.play(); return inPlay (p) && p.stageClock >= 1.0f && r.parts().fever.state().feverTimer <= 0.0f; } },
        { "05_clear", [] (const GameRules& r) { const auto& p = r.play(); return p.phase == BimsyPhase::clear && p.phaseClock >= 0.3f; } },
        { "06_results", [] (const GameRules& r) { const auto& p = r.play(); return p.phase == BimsyPhase::results && r.parts().results.state().readyClock > 0.0f && ! p.timeUp; } },
        { "07_fever_on", [] (const GameRules& r) { const auto& f = r.parts().fever.state(); return inPlay (r.play()) && f.feverTimer > 0.0f && f.feverTimer < f.feverLength - 0.5f; } },
        { "08_stacks", [] (const GameRules& r) { const auto& p = r.play(); return inPlay (p) && p.posStacks.size() >= 3; } },
        { "09_king_charged", [] (const GameRules& r) { const auto& p = r.play(); return inPlay (p) && p.kingHeld && p.chargeCount >= 1 && r.parts().king.state().chargeHoldTime >= 0.3f; } },
        { "10_time_up", [] (const GameRules& r) { const auto& p = r.play(); return p.phase == BimsyPhase::timeUp && p.phaseClock >= 0.1f; } },
        { "11_game_over_code", [] (const GameRules& r) { const auto& p = r.play(); return p.phase == BimsyPhase::results && r.parts().results.state().codeShown; } },
        { "12_title_progress", [] (const GameRules& r) { const auto& p = r.play();
              return p.phase == BimsyPhase::title && r.parts().results.state().codeSeen && p.phaseClock >= 3.0f; }, -1, 0.0f, true },
        { "13_chaser", [] (const GameRules& r) { const auto& p = r.play();
              return inPlay (p) && r.parts().fever.state().feverTimer <= 0.0f && std::any_of (p.chasers.begin(), p.chasers.end(), [] (const game::Piece& c) {
                         return c.alive && c.chaserAppearTimer >= 0.3f; }); } },
    };
}

class Tour
{
public:
    Tour (std::int64_t seed, const juce::String& language)
        : clock (std::make_shared<game::ManualGameClock>()),
          overlay (game::GameEnvironment::makeIsolated (clock, seed, { language })),
          finger (overlay),
          moments (tourMoments())
    {
    }

    TourResult run()
    {
        // The finger plays until every moment of play was seen, for at most playFrames; then
        // the time runs out, and the game over and the way back to the title take the rest.
        for (frame = 0; frame < playFrames + 60 * 60 * 3 && ! allDone(); ++frame)
        {
            if (overlay.getStory().getScenePlay().active)
                readScene();
            else
            {
                steer();
                finger.act();
            }
            clock->advanceMs (frameMs);
            overlay.runFrame();
            capture();
        }
        for (const auto& m : moments)
            if (m.captured < framesPerSequence)
                result.missed.add (m.name);
        return std::move (result);
    }

private:
    const PlayState& play() const { return overlay.getPlayState(); }

    bool reached (const char* name) const
    {
        const auto m = std::find_if (moments.begin(), moments.end(), [name] (const Moment& x) { return juce::String (x.name) == name; });
        return m != moments.end() && m->captured >= 0;
    }

    bool allDone() const
    {
        return std::all_of (moments.begin(), moments.end(), [] (const Moment& m) { return m.captured >= framesPerSequence; });
    }

    /** The title's taps, and when the finger stops: at the next stage's intro once every moment
        of play was seen (or its frames are spent), so that the time runs out. After the game
        over it goes back to the title. */
    void steer()
    {
        const auto& p = play();
        const auto& results = overlay.getRules().parts().results.state();
        if (p.phase == BimsyPhase::title && p.phaseClock >= 3.5f && ! reached ("02_stage_intro"))
            tapAt (160.0f, 272.0f);
        const bool seenPlay = reached ("07_fever_on") && reached ("08_stacks") && reached ("09_king_charged")
                           && reached ("13_chaser");
        if ((seenPlay || frame >= playFrames) && p.phase == BimsyPhase::intro)
            finger.playing = false;
        if (p.phase == BimsyPhase::results && p.timeUp && reached ("11_game_over_code") && ! results.codeShown
            && results.readyClock > 0.5f)
            tapAt (120.0f, 390.0f); // TITLE
        else if (p.phase == BimsyPhase::results && results.codeShown && codeFramesDone())
            tapAt (160.0f, 240.0f); // puts the code away
        else if (p.phase == BimsyPhase::title && results.codeSeen && overlay.getStageMap().state().open)
            tapAt (80.0f, 390.0f); // the map opens over the title of a game with progress: back
    }

    /** The story's scenes between the stages are read at a steady pace: a tap every 0.1 s,
        the left answer to a question. */
    void readScene()
    {
        const auto& scene = overlay.getStory().getScenePlay();
        const auto& demo = overlay.getStory().getSceneDemo();
        if (++sceneFrames % 6 != 0)
            return;
        const auto* record = overlay.getStory().findScene (scene.sceneIndex);
        if (scene.stagePopupOpen)
            tapAt (10.0f, 10.0f); // beside the popup of the stage a roulette opened: it closes
        else if (scene.rouletteMode == 2)
            tapAt (160.0f, (float) overlay.getDialogueWindowY() + 60.0f); // the done pages over the map
        else if (demo.demoKind == 4 && scene.step == 7 && demo.demoClock >= 10.1f)
            tapAt (160.0f, 20.0f); // the time demo waits for a tap on its clock
        else if (demo.demoKind >= 1 && scene.step == 8)
            tapAt (160.0f, 470.0f); // the demo's end menu, clear of "again"
        else if (scene.step == 4 && record != nullptr && record->quitMode == 3)
            tapAt (160.0f, 430.0f);
        else if (scene.step == 4)
            tapAt (80.0f, 50.0f);
        else
            tapAt (160.0f, 240.0f);
    }

    bool codeFramesDone() const
    {
        const auto m = std::find_if (moments.begin(), moments.end(), [] (const Moment& x) { return juce::String (x.name) == "11_game_over_code"; });
        return m->captured >= framesPerSequence;
    }

    void tapAt (float x, float y)
    {
        overlay.touchDown (x, y);
        overlay.touchUp();
    }

    void capture()
    {
        const auto& p = play();
        const float now = p.gameClock;
        for (auto& m : moments)
        {
            if (m.captured >= framesPerSequence)
                continue;
            if (! m.holds (overlay.getRules()) || (m.titleAlone && overlay.getStageMap().state().open))
            {
                // A sequence shows its moment throughout, or it starts again next time.
                if (m.captured > 0)
                    dropFrames (m);
                continue;
            }
            if (m.captured < 0)
            {
                m.captured = 0;
                m.nextAt = now;
            }
            if (now + 1.0e-4f < m.nextAt)
                continue;
            overlay.renderScreen();
            result.frames.push_back ({ juce::String (m.name) + "_" + juce::String (m.captured), overlay.getFrameImage().createCopy() });
            ++m.captured;
            m.nextAt = now + sequenceStep;
        }
    }

    void dropFrames (Moment& m)
    {
        const auto prefix = juce::String (m.name) + "_";
        auto& frames = result.frames;
        frames.erase (std::remove_if (frames.begin(), frames.end(), [&] (const TourFrame& f) { return f.name.startsWith (prefix); }),
                      frames.end());
        m.captured = -1;
    }

    /** Ten minutes of play: enough for every seed tried to show each moment. */
    static constexpr int playFrames = 60 * 60 * 10;

    std::shared_ptr<game::ManualGameClock> clock;
    BimsyOverlay overlay;
    Finger finger;
    int frame = 0, sceneFrames = 0;
    std::vector<Moment> moments;
    TourResult result;
};
} // namespace

TourResult renderScreenTour (std::int64_t seed, const juce::String& language)
{
    return Tour (seed, language).run();
}

} // namespace morva::tools
