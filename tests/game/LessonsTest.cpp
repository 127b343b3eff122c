// The practice lessons played by a scripted finger in an isolated game: lesson 0 to its success,
// the failures of lessons 1 and 2 and their retries; and the lesson guide drawn.

#include "game/BimsyOverlayViews.h"
#include "game/lessons/LessonGuide.h"

#include <gtest/gtest.h>

using morva::BimsyOverlay;
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;

namespace
{
class Lessons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game = std::make_unique<BimsyOverlay> (GameEnvironment::makeIsolated (clock, 5, { "en" }));
        game->setSize (352, 480);
    }

    const morva::game::PlayState& play() const { return game->getPlayState(); }
    const morva::game::LessonState& lesson() const { return play().lesson; }

    void frames (double seconds)
    {
        for (double t = 0.0; t < seconds - 1.0e-9; t += 0.016)
        {
            clock->advanceMs (16.0);
            game->runFrame();
        }
    }

    bool runUntil (BimsyPhase phase, double limit = 30.0)
    {
        for (double t = 0.0; t < limit && play().phase != phase; t += 0.016)
            frames (0.016);
        return play().phase == phase;
    }

    /** The lesson from its request to its play phase. */
    void start (int n)
    {
        game->requestLessonStart (n);
        frames (0.45);
        ASSERT_TRUE (lesson().lessonMode);
        ASSERT_EQ (lesson().lessonNumber, n);
        ASSERT_TRUE (runUntil (BimsyPhase::play));
    }

    /** The lines of a caption of the story, as the lesson shows them. */
    std::vector<std::string> caption (const char* scene, const char* key) const
    {
        std::vector<std::string> lines;
        for (const auto& s : game->getStory().getScenes())
            if (s.id == scene)
                for (const auto& line : juce::StringArray::fromLines (s.captions.at (key)))
                    if (line.isNotEmpty())
                        lines.push_back (line.toStdString());
        return lines;
    }

    /** The guide (its bubble, its heroine, its walls) covers this point of the screen. */
    bool isOnGuide (float x, float y) const { return morva::game::LessonGuide::isPointOnUi (play(), game->getGlyphFont(), x, y); }

    /** Taps a settled friend of a kind (the next friend's when -1); false when none is ready. */
    bool tapFriend (int kind = -1, int skip = 0)
    {
        if (kind < 0)
            kind = play().rescueOrder[(size_t) play().nextTargetIndex];
        for (int wait = 0; wait < 200; ++wait)
        {
            for (const auto& p : play().pieces)
                if (p.alive && p.entered && ! p.merged && ! p.held && ! p.landing && p.kind == kind && p.settleDelay <= 0.0f
                    && skip-- <= 0)
                {
                    game->touchDown (p.x, p.y - 8.0f - p.lift);
                    game->touchUp();
                    return true;
                }
            frames (0.016);
        }
        return false;
    }

    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
    std::unique_ptr<BimsyOverlay> game;
};
} // namespace

TEST_F (Lessons, LessonZeroTeachesTheOrderAndSucceeds)
{
    EXPECT_EQ (game->getRules().parts().lessons.getUnlockedLessons(), std::vector<int> { 0 }) << "no tip scene seen yet";
    EXPECT_FALSE (caption ("learn", "title_order").empty()) << "the practice list names the lesson";
    start (0);
    EXPECT_EQ (lesson().lessonStep, 0);
    EXPECT_EQ (lesson().lessonLines, caption ("learn", "order_try"));
    EXPECT_EQ (lesson().lessonPointer, 1);

    ASSERT_TRUE (tapFriend());
    EXPECT_EQ (lesson().lessonStep, 2);
    EXPECT_EQ (lesson().lessonLines, caption ("learn", "order_ok"));

    while (play().nextTargetIndex < (int) play().rescueTargets.size() && play().phase == BimsyPhase::play)
        ASSERT_TRUE (tapFriend());
    ASSERT_TRUE (runUntil (BimsyPhase::clear, 2.0));
    EXPECT_EQ (lesson().lessonStep, 90);
    EXPECT_EQ (lesson().lessonLines, caption ("learn", "good"));
    EXPECT_EQ (lesson().lessonBubblePlace, 3);
    EXPECT_TRUE (game->getRules().parts().lessons.getResultButtons().empty()) << "the buttons wait 0.8 s";
    frames (0.85);
    ASSERT_EQ (game->getRules().parts().lessons.getResultButtons().size(), 2u) << "back and again: no next lesson unlocked";
    EXPECT_EQ (game->getProgress().hiScore, 0) << "lessons record nothing";

    // Back: the title with the practice list.
    const auto back = game->getRules().parts().lessons.getResultButtons()[0];
    game->touchDown ((float) back.x, (float) back.y);
    game->touchUp();
    EXPECT_EQ (play().phase, BimsyPhase::title);
    EXPECT_TRUE (game->getRules().parts().phases.practiceMenuOpen);
    EXPECT_FALSE (lesson().lessonMode);
}

TEST_F (Lessons, LessonOneFailsWhenNoPairIsLeftAndStartsAgain)
{
    start (1);
    // Friends 2, 2, 3, 3: delivering without a merge while a like pair is left only reminds...
    ASSERT_TRUE (tapFriend());
    EXPECT_EQ (lesson().lessonStep, 3);
    EXPECT_EQ (lesson().lessonLines, caption ("learn", "pos_tap"));
    ASSERT_TRUE (tapFriend());
    ASSERT_TRUE (tapFriend());
    // ...once no pair is left to merge the try fails.
    EXPECT_EQ (lesson().lessonStep, 91);
    EXPECT_EQ (lesson().lessonLines, caption ("learn", "again"));
    EXPECT_TRUE (lesson().lessonFreeMode);

    frames (1.4);
    EXPECT_LT (game->getRules().parts().lessons.menuState().lessonStartTimer, 0.0f) << "not before 1.5 s";
    frames (0.15);
    EXPECT_GE (game->getRules().parts().lessons.menuState().lessonStartTimer, 0.0f) << "1.5 s after the failure the lesson is asked again";
    frames (0.45);
    EXPECT_EQ (lesson().lessonNumber, 1);
    EXPECT_LT (lesson().lessonRetryTimer, 0.0f);
    EXPECT_EQ (play().phase, BimsyPhase::intro);
}

TEST_F (Lessons, LessonTwoFailsWhenTheChainCanNoLongerReachFive)
{
    start (2);
    EXPECT_EQ (lesson().lessonLines, caption ("tip_chain", "tap"));
    ASSERT_TRUE (tapFriend());
    ASSERT_TRUE (tapFriend());
    EXPECT_NE (lesson().lessonStep, 91) << "a chain of two with five friends left can still make five";

    // Five seconds later the chain is broken: five friends left cannot make a chain of five
    // with one to spare.
    frames (5.2);
    EXPECT_EQ (lesson().lessonStep, 91);
    EXPECT_EQ (lesson().lessonLines, caption ("learn", "chain_cut"));
    frames (1.55);
    EXPECT_GE (game->getRules().parts().lessons.menuState().lessonStartTimer, 0.0f);
}

TEST_F (Lessons, TheGuidesBubbleAndHeroineTakeNoBoardPresses)
{
    start (0);
    ASSERT_TRUE (lesson().lessonBubbleShown);
    const int lines = (int) lesson().lessonLines.size();
    const float top = 456.0f - 40.0f * (float) lines;
    EXPECT_TRUE (isOnGuide (60.0f, top + 5.0f)) << "the bubble";
    EXPECT_TRUE (isOnGuide (30.0f, 440.0f)) << "the heroine";
    EXPECT_TRUE (isOnGuide (160.0f, 7 * 32 + 140.0f)) << "the walled rows";
    EXPECT_FALSE (isOnGuide (160.0f, 200.0f));
}
