#pragma once

/*  The game's records and state in one header: what the rules core, the story and the
    painters share. Include this rather than the parts.

    - core/PlayRecords.h: BimsyPhase, Piece, RescueTarget, PosStack, DustPuff, KingPos,
      GameEffect, LessonState (plain C++, written by the rules core);
    - core/PlayState.h: PlayState and ProgressRecords (owned by GameRules);
    - apu/BimsyApu.h: ApuEvent and the chip with its MusicTagGuard;
    - story/StoryRecords.h: StoryScene, SceneCaption, ScenePlayState, DemoState,
      EndingIntroState, ColourRestoreState, EndingSceneState (owned by GameStory).
*/

#include "apu/BimsyApu.h"
#include "core/PlayRecords.h"
#include "core/PlayState.h"
#include "paint/ScreenFacts.h"
#include "story/StoryRecords.h"

namespace morva::game
{

class GameSprites;
class GameStory;
class GlyphFont;

/** Everything a painter may read, and nothing it may change. The overlay builds one per
    frame; a painter's test builds one from records it filled by hand. */
struct GameView
{
    const PlayState& play;
    const KingPlayState& king;
    const StageEndState& stageEnd;
    const ScoringState& scoring;
    const FeverState& fever;
    const ResultsState& results;
    const PhaseState& phases;
    const ProgressRecords& progress;
    const GameStory& story;
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    int language; ///< 0 ja, 1 en, 2 zh, 3 ko, 4 es
    ScreenFacts facts {};
};

} // namespace morva::game
