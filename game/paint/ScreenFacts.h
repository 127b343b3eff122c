#pragma once

#include "core/PlayRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace morva::game
{

/** What the screens show that is neither play state nor records: the overlay's answers to
    questions that span its parts (the story, the records, the menus), worked out before a
    frame is drawn, so the painters only read. A default set is a fresh game with nothing
    open: what a painter's test starts from. */
struct ScreenFacts
{
    // The title.
    juce::Image titleLogo;              ///< the logo picture of this frame (it flickers); may be null
    bool hasProgress = false;           ///< CONTINUE and MAP
    bool hasMemories = false;           ///< MEMORIES and PRACTICE
    bool practiceOpened = false;        ///< PRACTICE was opened once: no NEW beside it
    bool clearedTenStages = false;      ///< the trophy, world ranks
    bool timeAttackOpened = false;      ///< the trophy stops sparkling
    int titleStartButtonY = 300;        ///< the MEMORIES row
    int practiceItemY = 328;
    int trophyY = 300;                  ///< below the last title item
    std::int64_t countUpScore = 0;      ///< the best score as the title counts it up
    int bestScoreWorldRank = 0;         ///< the best score's place on the world board; 0 none

    // The stage and the play screen.
    juce::String lessonTitle;           ///< the playing lesson's title
    bool lessonAtFirstStep = false;
    bool pageEnding = false;            ///< a stage replayed from a finished map page: a time trial
    bool menuOpen = false;
    int openTargets = 0;                ///< the open friends the King could take now
    /** The lesson's layer over the board (its guide, pointer and bubble); empty when none. */
    std::function<void (juce::Graphics&)> drawLessonOverlay;

    // The results.
    std::vector<ResultButton> resultButtons; ///< empty until the results take taps
    int scoreWorldRank = 0;             ///< the score's place; 0 none
    bool scoreRankLive = false;         ///< on the world board (else the local ranking)
    bool retrySuggested = false;
};

} // namespace morva::game
