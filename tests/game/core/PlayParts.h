#pragma once

// The parts of the play rules over a play state the test builds by hand: a board with the
// friends, stacks and Kings a case needs, the clocks where the case wants them, and a recording
// host and chip. The parts work on it exactly as GameRules has them do.

#include "RulesHarness.h"

#include "core/BoardGeometry.h"

#include <functional>

namespace morva::game::testing
{

struct PlayParts
{
    explicit PlayParts (std::int64_t seed = 1) : rng (seed)
    {
        play.phase = BimsyPhase::play;
        host.soundOutputOpen = true;
    }

    PlayParts (const PlayParts&) = delete;
    PlayParts& operator= (const PlayParts&) = delete;

    /** The friends to save, in order; one piece each, not on the board yet. */
    void setTargets (const std::vector<int>& kinds)
    {
        play.rescueOrder = kinds;
        play.rescueTargets.clear();
        play.pieces.clear();
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            play.rescueTargets.push_back ({ kinds[i], false, -1.0f, false });
            Piece p;
            p.kind = kinds[i];
            p.targetIndex = (int) i;
            p.id = play.nextPieceId++;
            play.pieces.push_back (p);
        }
        play.nextTargetIndex = 0;
    }

    /** Puts piece i on a cell, standing still and ready to be pressed. */
    Piece& stand (size_t i, int column, int row)
    {
        auto& p = play.pieces[i];
        p.entered = true;
        p.firstWave = true;
        p.onGrid = true;
        p.col = column;
        p.row = row;
        p.x = cellCentreX (column);
        p.y = cellCentreY (row);
        p.waitTimer = 100.0f;
        play.grid[(size_t) cellIndex (column, row)] = p.id;
        return p;
    }

    /** A free stack of n members at the point (the members are stand-ins). */
    PosStack& addStack (size_t members, float x, float y)
    {
        PosStack s;
        s.members.assign (members, 0);
        s.x = x;
        s.y = y;
        s.hopInterval = 100.0f;
        play.posStacks.push_back (s);
        return play.posStacks.back();
    }

    /** A King of this count standing in its place. */
    KingPos& crownKing (int count)
    {
        auto& k = play.kingPos;
        k = KingPos {};
        k.exists = true;
        k.count = count;
        k.reach = getKingReach (count);
        k.x = getKingX (count);
        k.y = 414.0f;
        return k;
    }

    std::int64_t points (const std::function<void()>& act)
    {
        const auto before = play.score;
        act();
        return play.score - before;
    }

    int countEffects (int kind) const
    {
        return (int) std::count_if (play.effects.begin(), play.effects.end(), [kind] (const GameEffect& e) { return e.kind == kind; });
    }

    bool hasText (const std::string& text) const
    {
        return std::any_of (play.effects.begin(), play.effects.end(), [&text] (const GameEffect& e) { return e.text == text; });
    }

    /** Each changes a part's own record as earlier play would have left it: the King's,
        scoring's, FEVER and the star's, the results' count, the stage end's. */
    template <typename Change> void changeKing (Change change) { changeRecord (king, change); }
    template <typename Change> void changeScoring (Change change) { changeRecord (scoring, change); }
    template <typename Change> void changeFever (Change change) { changeRecord (fever, change); }
    template <typename Change> void changeResults (Change change) { changeRecord (results, change); }
    template <typename Change> void changeStageEnd (Change change) { changeRecord (stageEnd, change); }

    template <typename Part, typename Change>
    static void changeRecord (Part& part, Change change)
    {
        auto s = part.state();
        change (s);
        part.restore (s);
    }

    int countEvents (int code) const
    {
        return (int) std::count_if (host.gameEvents.begin(), host.gameEvents.end(), [code] (const auto& e) { return e.first == code; });
    }

    int countCues (GameCue cue) const
    {
        return (int) std::count_if (host.cues.begin(), host.cues.end(), [cue] (const auto& c) { return c.first == cue; });
    }

    PlayState play;
    PhaseState phases;
    ProgressRecords records;
    GameRandom rng;
    RecordingHost host;
    ChipLog chip;
    Board board { play, rng, host };
    PlayContext ctx { play, records, rng, host, chip, board, phases };
    KingQueue queue { ctx };
    FeverAndStar fever { ctx, queue };
    PlayMusic music { ctx, fever };
    Scoring scoring { ctx, music, fever };
    KingPlay king { ctx, queue, scoring, fever };
    PlayTouches touches { ctx, scoring, king, queue, fever };
    BoardPlay boardPlay { ctx, scoring, touches, fever };
    StageEnd stageEnd { ctx, queue, king, scoring, touches };
    ResultsCount results { ctx, queue, king, stageEnd };
};

} // namespace morva::game::testing
