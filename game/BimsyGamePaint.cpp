// What the painters are given: the view of the game's records and the overlay's answers that
// span its parts, worked out once per frame; and the menu layers over the screen.

#include "BimsyGame.h"

#include "paint/RoundButton.h"

namespace morva
{
using game::BimsyPhase;

game::GameView BimsyGame::makeView() const
{
    // Gathers the rules' play, part states, phases and progress with the story, art, language and
    // the screen facts into one view for the painters.
    return { rules.play(), rules.parts().king.state(), rules.parts().stageEnd.state(), rules.parts().scoring.state(), rules.parts().fever.state(), rules.parts().results.state(), rules.parts().phases, rules.progress(), story, sprites, glyphs, language, makeScreenFacts() };
}

game::ScreenFacts BimsyGame::makeScreenFacts() const
{
    const auto& play = rules.play();
    const auto& progress = rules.progress();
    // Facts that draw on several parts are worked out once here, so the painters need not ask this
    // class.
    game::ScreenFacts facts;

    facts.hasProgress = hasProgress();
    facts.hasMemories = hasMemories();
    facts.practiceOpened = story.hasSeen (game::seenMarkers::practiceOpened);
    facts.clearedTenStages = hasClearedTenStages();
    facts.timeAttackOpened = progress.rankingOpened;
    facts.titleStartButtonY = getTitleStartButtonY();
    facts.practiceItemY = getPracticeItemY();
    facts.trophyY = getTrophyBounds().getY();
    facts.countUpScore = getCountUpScore();
    // The best score's world rank is looked up only on the title with the score board ready.
    // Otherwise it keeps its default.
    if (play.phase == BimsyPhase::title && isWorldBoardReady (game::scoreBoard))
    {
        bool live = false;
        facts.bestScoreWorldRank = getWorldRank (game::scoreBoard, progress.hiScore, live);
    }

    facts.lessonTitle = getLessonTitle (play.lesson.lessonNumber);
    facts.lessonAtFirstStep = isLessonAtFirstStep();
    facts.menuOpen = isMenuOpen();
    facts.openTargets = rules.parts().scoring.countOpenTargets();

    if (play.phase == BimsyPhase::results)
    {
        // Result buttons are filled only once the results take taps. The score's world rank is
        // computed on every results frame, with scoreRankLive set to the board's readiness.
        if (rules.parts().results.isResultReadyForTap())
            facts.resultButtons = rules.parts().results.getResultButtons();
        facts.scoreWorldRank = getWorldRank (game::scoreBoard, play.score, facts.scoreRankLive);
    }
    return facts;
}

void BimsyGame::drawRoundButton (juce::Graphics& g, const ResultButton& button, bool pressed, bool light, int radius)
{
    game::drawRoundButton (g, button.id, button.x, button.y, pressed, light, radius,
                           { &sprites.smallMarkCells(), rules.play().gameClock });
}

} // namespace morva
