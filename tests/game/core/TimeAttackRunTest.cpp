// A scripted player runs time attack's ten stages from their fixed seeds on 16 ms frames. What
// each stage scored and how long it took is compared with a golden file, so any change to the
// play rules that changes a game shows up here and is reviewed.
//
// The golden file is tests/game/core/golden/time_attack_stages_1_to_10.txt. To regenerate it
// after a deliberate change to the rules, run
//     MORVA_UPDATE_GOLDEN=1 ctest --test-dir build -R 'TimeAttackRun\.'
// then read the diff: every changed figure must follow from the change (the per-stage score is
// the sum of the deliveries' points, merges, star and bonuses the run's events give).

#include "RulesHarness.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

using namespace morva::game;
using morva::game::testing::RulesHarness;

namespace
{
std::string goldenPath() { return morva::test::pathFromEnvironment ("MORVA_GAME_GOLDEN_DIR") + "/time_attack_stages_1_to_10.txt"; }

bool isPressable (const Piece& p) noexcept
{
    return p.alive && p.entered && ! p.held && ! p.merged && ! p.landing && p.settleDelay <= 0.0f;
}

/** A player with a steady hand and a fixed pace: every 0.192 s it takes the star when one
    bounces; charges a King that has friends to gulp and lets it go; in FEVER carries
    one stack onto another; joins two friends that no near target wants into a POS stack; and
    otherwise taps the friend the next target wants, except during a FEVER that will crown a
    King when it ends. The first chaser it meets it taps once, to see what it is (it bites:
    the player never taps one again). */
class ScriptedPlayer
{
public:
    explicit ScriptedPlayer (RulesHarness& harness) : h (harness) {}

    void act()
    {
        const auto& play = h.play();
        if (play.phase != BimsyPhase::play)
        {
            letGo();
            return;
        }
        if (gesture != Gesture::none)
        {
            continueGesture();
            return;
        }
        if (++frames % 12 != 0 || play.gulpTimer > 0.0f || (play.superBonusShow && play.bonusShowTimer > 0.0f))
            return;
        if (const auto& star = h.rules.parts().fever.state().star; star.active && play.bonusShowTimer <= 0.0f)
            h.tap (star.x, star.baseY - star.height);
        else if (tapFirstChaser())
            return;
        else if (! startKingCharge() && ! startStackCarry() && ! startMerge() && ! isWaitingForAKing())
            deliver();
    }

private:
    enum class Gesture
    {
        none,
        charge,
        carryPiece,
        carryStack
    };

    std::optional<size_t> findPiece (int kind, int except) const
    {
        const auto& pieces = h.play().pieces;
        for (size_t i = 0; i < pieces.size(); ++i)
            if ((int) i != except && pieces[i].kind == kind && isPressable (pieces[i]))
                return i;
        return std::nullopt;
    }

    bool isWantedSoon (int kind) const
    {
        const auto& play = h.play();
        for (size_t i = (size_t) play.nextTargetIndex; i < play.rescueTargets.size() && i < (size_t) play.nextTargetIndex + 4; ++i)
            if (play.rescueTargets[i].kind == kind)
                return true;
        return false;
    }

    /** A stack big enough to be crowned waits for the FEVER to end, and a new King lands: the
        player leaves the friends to it. */
    bool isWaitingForAKing() const
    {
        const auto& play = h.play();
        const auto& k = play.kingPos;
        if (k.exists)
            return ! k.gulped && k.hopT >= 0.0f;
        return h.rules.parts().fever.running()
            && std::any_of (play.posStacks.begin(), play.posStacks.end(), [] (const PosStack& s) { return s.members.size() >= 4; });
    }

    bool tapFirstChaser()
    {
        if (triedChaser)
            return false;
        for (const auto& c : h.play().chasers)
            if (c.chaserAppearTimer >= 0.55f && c.chaserStateTimer < 0.0f)
            {
                triedChaser = true;
                h.tap (c.x, c.y - 8.0f);
                return true;
            }
        return false;
    }

    void deliver()
    {
        const auto& play = h.play();
        if (const auto p = findPiece (play.rescueOrder[(size_t) play.nextTargetIndex], -1); p.has_value())
        {
            const auto& piece = play.pieces[*p];
            h.tap (piece.x, piece.y - 8.0f - piece.lift);
        }
    }

    bool startKingCharge()
    {
        const auto& play = h.play();
        const auto& k = play.kingPos;
        if (! k.exists || k.gulped || k.hopT >= 0.0f || h.rules.parts().fever.running() || play.bonusShowTimer > 0.0f
            || h.rules.parts().scoring.countOpenTargets() < 1)
            return false;
        h.touchDown (k.x, k.y - 20.0f);
        if (! play.kingHeld)
        {
            h.touchUp();
            return false;
        }
        gesture = Gesture::charge;
        gestureFrames = 0;
        return true;
    }

    bool startStackCarry()
    {
        const auto& play = h.play();
        if (! h.rules.parts().fever.running() || play.posStacks.size() < 2)
            return false;
        const auto& s = play.posStacks.front();
        h.touchDown (s.x, s.y - s.lift);
        if (play.pressedStack != 0)
        {
            h.touchUp();
            return false;
        }
        gesture = Gesture::carryStack;
        gestureFrames = 0;
        return true;
    }

    bool startMerge()
    {
        const auto& pieces = h.play().pieces;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            if (! isPressable (pieces[i]) || isWantedSoon (pieces[i].kind))
                continue;
            if (const auto other = findPiece (pieces[i].kind, (int) i); other.has_value())
            {
                h.touchDown (pieces[i].x, pieces[i].y - 8.0f);
                gesture = Gesture::carryPiece;
                partner = *other;
                gestureFrames = 0;
                return true;
            }
        }
        return false;
    }

    void continueGesture()
    {
        const auto& play = h.play();
        ++gestureFrames;
        switch (gesture)
        {
            case Gesture::charge:
                // Held until the charge has every friend it can reach, or 3 s.
                if (h.rules.parts().scoring.countOpenTargets() <= play.chargeCount || gestureFrames > 188)
                    letGo();
                return;
            case Gesture::carryStack:
                if ((play.heldStack < 0 && gestureFrames > 30) || gestureFrames > 120 || play.posStacks.size() < 2)
                    letGo();
                else
                    moveFingerTowards (play.posStacks.back().x, play.posStacks.back().y + 8.0f);
                return;
            case Gesture::carryPiece:
            {
                const auto& target = play.pieces[partner];
                if ((play.heldPiece < 0 && gestureFrames > 30) || gestureFrames > 90 || ! target.alive || target.merged)
                    letGo();
                else
                    moveFingerTowards (target.x, target.y + 8.0f);
                return;
            }
            case Gesture::none:
                return;
        }
    }

    /** The finger moves at most 12 pixels a frame. */
    void moveFingerTowards (float x, float y)
    {
        const auto& play = h.play();
        const float dx = x - play.pointerX, dy = y - play.pointerY;
        const float d = std::hypot (dx, dy);
        if (d > 0.0f)
            h.touchDrag (play.pointerX + dx / d * std::min (d, 12.0f), play.pointerY + dy / d * std::min (d, 12.0f));
    }

    void letGo()
    {
        if (gesture == Gesture::none)
            return;
        gesture = Gesture::none;
        h.touchUp();
    }

    RulesHarness& h;
    int frames = 0;
    Gesture gesture = Gesture::none;
    size_t partner = 0;
    int gestureFrames = 0;
    bool triedChaser = false;
};

/** What the chasers did in a stage, read from the board and the texts they leave. */
struct ChaserTally
{
    int came = 0, carried = 0, bitten = 0, knocked = 0;
    std::set<int> seen;

    /** After a frame: chasers new on the board, and the texts of this frame (aged one step). */
    void count (const PlayState& play, float dt)
    {
        for (const auto& c : play.chasers)
            if (seen.insert (c.id).second)
                ++came;
        for (const auto& e : play.effects)
        {
            if (e.kind != GameEffect::risingText || e.age > dt + 1.0e-4f)
                continue;
            carried += e.text == "-3.0" ? 1 : 0; // a friend carried off: 3 s of the time
            bitten += e.text == "-100" ? 1 : 0;  // a chaser tapped: 100 points and the chain
            knocked += e.text == "150" ? 1 : 0;  // a chaser a stack knocked out: 150 points
        }
    }
};

/** One line per cleared stage, then the run. */
std::string playTimeAttack()
{
    RulesHarness h (1);
    h.host.soundOutputOpen = true;
    ScriptedPlayer player (h);
    std::ostringstream out;
    out << "stage friends stageScore score clearTime timeLeft maxChain misses stacks kings chasers carried bitten knocked\n";

    h.rules.startTimeAttack();
    auto lastPhase = h.play().phase;
    ChaserTally chasers;
    for (int frame = 0; frame < 60 * 60 * 10 && h.host.timeAttackEnds.empty(); ++frame)
    {
        player.act();
        h.frame();
        const auto& p = h.play();
        chasers.count (p, 0.016f);
        if (p.phase == BimsyPhase::clear && lastPhase != BimsyPhase::clear)
        {
            char line[200];
            std::snprintf (line, sizeof (line), "%d %zu %lld %lld %.2f %.2f %d %d %zu %zu %d %d %d %d\n", p.stageNumber,
                           p.rescueTargets.size(), (long long) p.stageScore, (long long) p.score, (double) p.clearClock,
                           (double) p.timeLeft, h.rules.parts().scoring.state().maxChain, h.rules.parts().touches.state().missCount, p.posStacks.size(), h.rules.parts().stageEnd.state().kingCounts.size(), chasers.came,
                           chasers.carried, chasers.bitten, chasers.knocked);
            out << line;
            chasers = {};
        }
        lastPhase = p.phase;
    }

    const auto& run = h.host.lastRun;
    char line[120];
    std::snprintf (line, sizeof (line), "run cleared %d stage %d time %.2f hundredths %lld\n", run.cleared ? 1 : 0, run.stageReached,
                   (double) run.time, (long long) run.hundredths);
    out << line;
    return out.str();
}
} // namespace

TEST (TimeAttackRun, TenStagesFromTheirSeedsMatchTheGoldenRecord)
{
    const auto record = playTimeAttack();
    EXPECT_EQ (playTimeAttack(), record) << "the same seeds and the same finger give the same run";

    if (std::getenv ("MORVA_UPDATE_GOLDEN") != nullptr)
    {
        std::ofstream (goldenPath(), std::ios::binary) << record;
        GTEST_SKIP() << "wrote " << goldenPath();
    }

    std::ifstream in (goldenPath(), std::ios::binary);
    ASSERT_TRUE (in.good()) << goldenPath();
    const std::string golden ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    EXPECT_EQ (record, golden);
    EXPECT_NE (record.find ("run cleared 1 stage 10"), std::string::npos) << "the player clears all ten stages";

    // Chasers come, carry friends off, bite the finger that taps one and fall to stacks.
    std::istringstream lines (record);
    std::string line;
    std::getline (lines, line);
    int came = 0, carried = 0, bitten = 0, knocked = 0;
    while (std::getline (lines, line) && line.rfind ("run", 0) != 0)
    {
        std::istringstream fields (line);
        std::string skip;
        for (int i = 0; i < 10; ++i)
            fields >> skip;
        int c = 0, k = 0, b = 0, n = 0;
        fields >> c >> k >> b >> n;
        came += c;
        carried += k;
        bitten += b;
        knocked += n;
    }
    EXPECT_GT (came, 0);
    EXPECT_GT (carried, 0);
    EXPECT_GT (bitten, 0);
    EXPECT_GT (knocked, 0);
}
