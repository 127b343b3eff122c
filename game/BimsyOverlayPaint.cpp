// What the painters are given: the view of the game's records and the overlay's answers that
// span its parts, worked out once per frame; and the menu layers over the screen.

#include "BimsyOverlay.h"

#include "paint/RoundButton.h"

namespace morva
{
using game::BimsyPhase;

game::GameView BimsyOverlay::makeView() const
{
    // The painters read play and progress through the rules and the rest through the overlay's
    // parts, together with the facts worked out just below.
    return { rules.play(), rules.progress(), story, sprites, glyphs, language, makeScreenFacts() };
}

game::ScreenFacts BimsyOverlay::makeScreenFacts() const
{
    const auto& play = rules.play();
    const auto& progress = rules.progress();
    game::ScreenFacts facts;

    facts.hasProgress = hasProgress();
    facts.hasMemories = hasMemories();
    facts.practiceOpened = story.hasSeen ("practice_opened");
    const bool storyTen = story.hasSeen ("story10");
    // The first ten stages count as cleared once story10 has been seen, or when each of the first
    // ten stageStars entries is above 0. For example, stars {1, 2, 0, ...} give false unless
    // story10 has been seen. stageStars needs at least ten entries.
    facts.clearedTenStages = storyTen || std::all_of (progress.stageStars.begin(), progress.stageStars.begin() + 10,
                                                      [] (std::int8_t stars) { return stars > 0; });
    facts.titleStartButtonY = getTitleStartButtonY();
    // The practice item moves down to y 356 once story10 has been seen or the first lap has a
    // star, and otherwise sits at 328.
    facts.practiceItemY = storyTen || rules.hasFirstLapStar() ? 356 : 328;
    facts.countUpScore = getCountUpScore();

    // lessonNumber counts from 0, so lesson 0 is titled "LESSON 1".
    facts.lessonTitle = "LESSON " + juce::String (play.lesson.lessonNumber + 1);
    facts.lessonAtFirstStep = play.lesson.lessonMode && play.lesson.lessonStep <= 0;
    facts.menuOpen = isMenuOpen();
    facts.openTargets = rules.countOpenTargets();

    // Result buttons are filled in only on the results phase once a tap is accepted; otherwise
    // they stay default.
    if (play.phase == BimsyPhase::results && rules.isResultReadyForTap())
        facts.resultButtons = rules.getResultButtons();
    return facts;
}

void BimsyOverlay::paintMenuScreens (juce::Graphics& g)
{
    paintPhoneLayers (g);
}

void BimsyOverlay::drawRoundButton (juce::Graphics& g, const ResultButton& button, bool pressed)
{
    // The button's id and position come from the ResultButton, and the small mark cells and the
    // game clock go with them to the painter.
    game::drawRoundButton (g, button.id, button.x, button.y, pressed, false, 14,
                           { &sprites.smallMarkCells(), rules.play().gameClock });
}

} // namespace morva
