// The layers over the play field, in their fixed order, and the scene screen among them.

#include "BimsyGame.h"

#include "menus/MenuLayers.h"
#include "menus/MenuPainters.h"
#include "menus/RankingPainter.h"
#include "paint/DemoPainter.h"
#include "paint/ScenePainter.h"

namespace morva
{
using game::BimsyPhase;

// The call order is the painting order: later layers cover earlier ones, so the pause menu ends up
// over everything, phone layers included.
void BimsyGame::paintMenuScreens (juce::Graphics& g)
{
    paintMapLayer (g);
    paintMemoriesLayer (g);
    paintRankingLayer (g);
    paintPracticeLayer (g);
    paintSceneLayer (g);
    // The title's stage-code entry (game::drawStageCodeEntry) shows once the title takes codes.
    game::drawPhoneInvitation (g, sprites, glyphs,
                               { (int) remoteOffer.getState(), remoteOffer.getClock(), remoteOffer.getHighlight(),
                                 rules.play().gameClock, language });
    paintPhoneLayers (g);
    paintPauseLayer (g);
}

void BimsyGame::paintMapLayer (juce::Graphics& g)
{
    // The map paints only on the title with the map open.
    if (rules.play().phase != BimsyPhase::title || ! stageMap.state().open)
        return;
    paintMap (g);
    // The stage popup shows for a selection, but not while a scene or the roulette runs; from here
    // its play button is always shown.
    if (stageMap.state().selection >= 0 && ! story.getScenePlay().active && ! roulette.state().active)
        paintStagePopupLayer (g, true);
    // The share card is drawn over the map and any popup.
    if (isShareCardShowing())
        drawShareCard (g);
}

void BimsyGame::paintMemoriesLayer (juce::Graphics& g)
{
    if (rules.play().phase == BimsyPhase::title && memories.state().open)
        paintMemories (g);
}

void BimsyGame::paintRankingLayer (juce::Graphics& g)
{
    const auto& view = rankingView.state();
    if (rules.play().phase != BimsyPhase::title || ! view.open)
        return;
    // The white fill covers whatever the earlier layers drew, so the ranking screen replaces them.
    g.fillAll (juce::Colours::white);
    // Name entry wins over the time attack result, which wins over the table.
    if (view.nameEntryOpen)
        game::drawNameEntry (g, sprites, glyphs, makeRankingLook());
    else if (view.result.open)
        drawTimeAttackResult (g);
    else
        game::drawRankingTable (g, sprites, glyphs, makeRankingLook());
}

game::RankingLook BimsyGame::makeRankingLook() const
{
    const auto& view = rankingView.state();
    const auto& play = rules.play();
    const auto& progress = rules.progress();
    // Defaults for every field; the rows, the self index (starting at -1) and the rest are filled
    // below.
    game::RankingLook look { view, {}, -1, {}, 0, false, false, false, 0.0f, 0.0f, false, 0.0f, 0.0f, 1 };
    const int board = view.page;
    // The time board lists best time attack results, any other page high scores; buildRankingList
    // writes the player's row into look.selfIndex.
    look.rows = buildRankingList (board, board == game::timeBoard ? progress.bestTimeAttack : progress.hiScore, look.selfIndex);
    look.ownName = progress.ownName;
    look.topCastKind = getTopCastKind();
    look.worldReady = isWorldBoardReady (board);
    look.busy = isRankingBusy();
    // World board controls need both hooks set and stay off while suspended.
    look.worldHooks = onWorldConnect != nullptr && onWorldFetch != nullptr && ! suspended;
    look.playClock = play.gameClock;
    look.phaseClock = play.phaseClock;
    look.pointerDown = play.pointerDown;
    look.pointerX = play.pointerX;
    look.pointerY = play.pointerY;
    look.language = language;
    return look;
}

void BimsyGame::paintPracticeLayer (juce::Graphics& g)
{
    const auto& play = rules.play();
    if (play.phase != BimsyPhase::title || ! rules.parts().phases.practiceMenuOpen)
        return;
    juce::StringArray titles;
    for (int lesson : getUnlockedLessons())
        titles.add (getLessonTitle (lesson));
    // The back button looks pressed only while button 6 was pressed and the pointer is still down
    // inside the 64 by 64 box from (32, 408) to (96, 472).
    const bool backHeld = rules.parts().lessons.menuState().lessonButtonPressed == 6 && play.pointerDown && play.pointerX >= 32.0f && play.pointerX < 96.0f
                       && play.pointerY >= 408.0f && play.pointerY < 472.0f;
    game::drawPracticeList (g, sprites, glyphs, titles, backHeld);
}

void BimsyGame::paintSceneLayer (juce::Graphics& g)
{
    const auto& scene = story.getScenePlay();
    if (! scene.active)
        return;
    paintScene (g);
    // At the friends step the scene painter draws the card itself.
    if (isShareCardShowing() && scene.rouletteMode == 2 && scene.step != 12)
        drawShareCard (g);
    // The popup is drawn only for a selection that is a real stage cell, and its play button is
    // hidden for replays from MEMORIES.
    if (scene.stagePopupOpen && makeMapGeometry().isStage (stageMap.state().selection))
        paintStagePopupLayer (g, ! scene.fromMemories);
}

void BimsyGame::paintScene (juce::Graphics& g)
{
    const auto& state = story.getScenePlay();
    // The three callbacks let the scene painter draw the map, the demo board and the share card
    // through this game's own painters, at the point it chooses.
    game::SceneLook look { state, story.getSceneDemo(), story.findScene (state.sceneIndex), sprites, glyphs, language, rules.play().gameClock,
                           getDialogueWindowY(), isShareCardShowing(), [this] (juce::Graphics& mapG) { paintMap (mapG); },
                           [this] (juce::Graphics& demoG) { drawDemoScene (demoG); },
                           [this] (juce::Graphics& cardG) { drawShareCard (cardG); } };
    game::paintScene (g, look);
}

void BimsyGame::drawDemoScene (juce::Graphics& g)
{
    game::drawDemoScene (g, { story.getScenePlay(), story.getSceneDemo(), sprites, glyphs, rules.play().gameClock });
}

void BimsyGame::paintPauseLayer (juce::Graphics& g)
{
    if (! isMenuOpen())
        return;
    game::drawPauseMenu (g, getMenuButtons(), pauseMenu.getPressed(), rules.play().timeAttack, nowMs());
    // The vibration switch appears only when a game event handler is attached, and looks pressed
    // while its row is pressed.
    if (onGameEvent != nullptr)
        drawVibrationSwitch (g, pauseMenu.getPressed() == game::PauseMenu::vibrationRow);
    // The lesson overlay is drawn last, over the pause menu.
    drawLessonOverlay (g, true);
}

} // namespace morva
