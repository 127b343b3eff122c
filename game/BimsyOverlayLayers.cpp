// The layers over the play field, in their fixed order, and the scene screen among them.

#include "BimsyOverlay.h"

#include "menus/MenuLayers.h"
#include "menus/MenuPainters.h"
#include "paint/DemoPainter.h"
#include "paint/ScenePainter.h"

namespace morva
{
using game::BimsyPhase;

// The layers paint one over another in this order, so a later one covers an earlier one: map,
// ranking result, practice list, scene, phone invitation, the phone's QR panel, and the pause menu
// last, over everything.
void BimsyOverlay::paintMenuScreens (juce::Graphics& g)
{
    paintMapLayer (g);
    // MEMORIES comes with its gallery.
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

void BimsyOverlay::paintMapLayer (juce::Graphics& g)
{
    // The map is drawn only on the title phase and only while the stage map is open.
    if (rules.play().phase != BimsyPhase::title || ! stageMap.state().open)
        return;
    // The map goes down first so the stage popup lands on top of it. The popup needs a stage
    // selection of 0 or more and no running scene or roulette.
    paintMap (g);
    // The share card over the map comes with the card.
    if (stageMap.state().selection >= 0 && ! story.getScenePlay().active && ! roulette.state().active)
        paintStagePopupLayer (g, true);
}

void BimsyOverlay::paintRankingLayer (juce::Graphics& g)
{
    const auto& view = rankingView.state();
    // The time-attack result needs the title phase, an open ranking view with its result open, and
    // the name entry closed. The white fill hides every layer painted before it.
    if (rules.play().phase == BimsyPhase::title && view.open && view.result.open && ! view.nameEntryOpen)
    {
        g.fillAll (juce::Colours::white);
        drawTimeAttackResult (g);
    }
}

void BimsyOverlay::paintPracticeLayer (juce::Graphics& g)
{
    const auto& play = rules.play();
    if (play.phase != BimsyPhase::title || ! play.practiceMenuOpen)
        return;
    juce::StringArray titles;
    for (int lesson : getUnlockedLessons())
        titles.add (getLessonTitle (lesson));
    // The back button counts as held only while lesson button 6 is pressed and the pointer is
    // inside the 64 by 64 square x 32..96, y 408..472. For example, a press at (40, 420) draws it
    // held, and (100, 420) does not.
    const bool backHeld = play.lessonButtonPressed == 6 && play.pointerDown && play.pointerX >= 32.0f && play.pointerX < 96.0f
                       && play.pointerY >= 408.0f && play.pointerY < 472.0f;
    game::drawPracticeList (g, sprites, glyphs, titles, backHeld);
}

void BimsyOverlay::paintSceneLayer (juce::Graphics& g)
{
    const auto& scene = story.getScenePlay();
    if (! scene.active)
        return;
    // The scene's stage popup is passed !fromMemories, so a scene replayed from the gallery gets
    // the other form of the popup.
    paintScene (g);
    // The share card over a roulette scene's map comes with the card.
    if (scene.stagePopupOpen && makeMapGeometry().isStage (stageMap.state().selection))
        paintStagePopupLayer (g, ! scene.fromMemories);
}

void BimsyOverlay::paintScene (juce::Graphics& g)
{
    const auto& state = story.getScenePlay();
    // The map and demo painters go in as callbacks so the scene painter can draw them inside its
    // own layers. The last member is left default.
    game::SceneLook look { state, story.findScene (state.sceneIndex), sprites, glyphs, language, rules.play().gameClock,
                           getDialogueWindowY(), isShareCardShowing(), [this] (juce::Graphics& mapG) { paintMap (mapG); },
                           [this] (juce::Graphics& demoG) { drawDemoScene (demoG); }, {} };
    game::paintScene (g, look);
}

void BimsyOverlay::drawDemoScene (juce::Graphics& g)
{
    game::drawDemoScene (g, { story.getScenePlay(), sprites, glyphs, rules.play().gameClock });
}

void BimsyOverlay::paintPauseLayer (juce::Graphics& g)
{
    if (! isMenuOpen())
        return;
    game::drawPauseMenu (g, getMenuButtons(), pauseMenu.getPressed(), rules.play().timeAttack, nowMs());
    // The vibration switch is drawn only when a host has set onGameEvent. It shows pressed while
    // the pressed row is vibrationRow.
    if (onGameEvent != nullptr)
        drawVibrationSwitch (g, pauseMenu.getPressed() == game::PauseMenu::vibrationRow);
    // The lesson overlay is drawn after the pause menu, so it stays on top.
    drawLessonOverlay (g, true);
}

} // namespace morva
