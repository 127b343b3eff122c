// Where the tour's bubble goes: for targets near each edge of the overlay, as a table; and, in
// the editor, every step's bubble in every language inside the overlay and off its target.

#include "GuideFixture.h"

#include "ui/guide/BubblePlacement.h"
#include "ui/guide/GuideTextBlock.h"
#include "ui/guide/TourSteps.h"
#include "ui/guide/TutorialPainter.h"
#include "ui/look/TextFunctions.h"

using morva::test::GuideTest;

namespace
{
// W and H are the overlay size that every placement here is measured against. The expected
// rectangles below all keep an 18-pixel margin from the overlay's edges and an 18-pixel gap from
// the target.
constexpr int W = 980, H = 827;
} // namespace

TEST (BubblePlacement, ForTargetsNearEachEdge)
{
    // Each row gives a target rectangle (empty means there is no target), the bubble's height, and
    // the rectangle that placeBubble must return. The bubble is 430 wide in every row.
    struct Case
    {
        const char* name;
        juce::Rectangle<int> anchor;
        int height;
        juce::Rectangle<int> expected;
    };
    // Worked rows: with no target, x = (980 - 430) / 2 = 275 and y = (827 - 190) / 2 = 318. The
    // top row ends at 64 + 137 = 201, so the bubble starts at 201 + 18 = 219. On the left edge,
    // centring on x 30 would give -185, so x is held at 18. A tall left target ends at 92, so x =
    // 92 + 18 = 110.
    const Case cases[] {
        { "no target: centred", {}, 190, { 275, 318, 430, 190 } },
        { "a row at the top: below it", { 0, 64, 980, 137 }, 150, { 275, 219, 430, 150 } },
        { "a row at the bottom: above it", { 0, 671, 980, 156 }, 150, { 275, 503, 430, 150 } },
        { "near the left edge: held 18 in", { 0, 300, 60, 40 }, 120, { 18, 358, 430, 120 } },
        { "near the right edge: held 18 in", { 930, 300, 50, 40 }, 120, { 532, 358, 430, 120 } },
        { "near the top, tall bubble: below", { 600, 0, 100, 20 }, 300, { 435, 38, 430, 300 } },
        { "no room below or above: at the top margin", { 300, 300, 300, 300 }, 300, { 235, 18, 430, 300 } },
        { "a tall target on the left: to its right", { 22, 87, 70, 725 }, 160, { 110, 369, 430, 160 } },
        { "a tall target on the right: to its left", { 800, 50, 150, 700 }, 160, { 352, 320, 430, 160 } },
        { "a tall target too wide for either side: left margin", { 100, 0, 800, 827 }, 160, { 18, 333, 430, 160 } },
        { "a tall target reaching above the top: held 18 down", { 22, -200, 70, 500 }, 300, { 110, 18, 430, 300 } },
        { "a tall target reaching below the bottom: held 18 up", { 22, 500, 70, 427 }, 300, { 110, 509, 430, 300 } },
    };
    // The case name is streamed into the failure message, so a failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ (morva::guide::placeBubble (c.anchor, c.height, W, H), c.expected) << c.name;
}

TEST (BubblePlacement, HeightFollowsTheBodyWithinItsLimits)
{
    // The pairs fit height = measured + 72, rounded up and held between 96 and 300. For example,
    // 40.2 gives 112.2, which becomes 113; 20 gives 92, which is raised to 96; 400 gives 472,
    // which is cut to 300.
    const std::pair<float, int> cases[] { { 0.0f, 96 }, { 20.0f, 96 }, { 40.2f, 113 }, { 150.0f, 222 }, { 228.0f, 300 }, { 400.0f, 300 } };
    for (const auto& [measured, height] : cases)
        EXPECT_EQ (morva::guide::bubbleHeightFor (false, measured), height) << measured;
    // With the flag set, the height stays at 190 whatever is measured, matching the height of the
    // centred no-target row above.
    EXPECT_EQ (morva::guide::bubbleHeightFor (true, 500.0f), 190) << "no title and no body";
}

TEST_F (GuideTest, EveryStepsBubbleStaysInsideTheRackAndOffItsTarget)
{
    // The tour is checked in 5 languages and 10 steps. The tour is restarted for each language so
    // that its texts are rebuilt in that language.
    for (int language = 0; language < 5; ++language)
    {
        setLanguage (language);
        auto& tour = startTour();
        auto drive = driver();
        for (int step = 0; step < 10; ++step)
        {
            drive.goToStep (step);
            render();
            // 3400 ms of simulated time is driven before the bubble is read.
            drive.tickFor (3400.0); // the animated steps let their bubble show by then
            for (bool comment : { false, true })
            {
                // A step without a visible comment toggle is checked only with the comment off.
                if (comment && ! tour.getCommentToggle().isVisible())
                    continue;
                // Setting the state with dontSendNotification changes only what is drawn; the
                // following render() is what lets the scene lay the bubble out again.
                tour.getCommentToggle().setToggleState (comment, juce::dontSendNotification);
                render();
                const auto bubble = tour.getScene().getBubble();
                SCOPED_TRACE ("language " + std::to_string (language) + " step " + std::to_string (step) + (comment ? " comment" : ""));
                ASSERT_FALSE (bubble.isEmpty());
                // The allowed area is the overlay shrunk by the 18-pixel margin on every side: 18,
                // 18, 944, 791.
                EXPECT_TRUE (juce::Rectangle<int> (18, 18, W - 36, H - 36).contains (bubble)) << bubble.toString();
                // When the step has no anchor, the spotlight is used as the target instead, so
                // steps of both kinds are checked for overlap.
                const auto target = tour.getScene().getAnchor().isEmpty() ? tour.getScene().getSpotlight() : tour.getScene().getAnchor();
                EXPECT_FALSE (bubble.intersects (target)) << bubble.toString() << " over " << target.toString();
            }
        }
        // Escape closes the tour, and the posted messages are delivered before the next language
        // starts its own tour.
        tour.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        morva::test::deliverPostedMessages();
    }
}

TEST (BubblePlacement, EveryTitleStaysOnItsLineLeftOfTheCommentToggle)
{
    // The title has a one-line box above the body: a second line would run into the body, and
    // the comment toggle sits in the bubble's top-right corner. Long titles get a smaller font
    // instead; titles that fit keep the full 16 pixels.
    constexpr int bubbleWidth = 430;
    // This measures the title as it will be displayed (after guideDisplayText) in the bold sans
    // font, using the glyphs' bounding box rather than a font metric.
    const auto glyphWidth = [] (const juce::String& text, float height)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (morva::look::sansFont (height, true), morva::guide::guideDisplayText (text), 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    };

    for (int language = 0; language < 5; ++language)
        for (const auto& step : morva::makeTourSteps (language))
        {
            SCOPED_TRACE (step.title);
            const bool toggle = step.comment.isNotEmpty();
            // The available width is the bubble width minus 40, minus 28 more when a toggle is
            // present: 390 without a toggle and 362 with one.
            const float room = (float) (bubbleWidth - 40 - (toggle ? 28 : 0));
            const float font = morva::TutorialPainter::bubbleTitleFont (step.title, bubbleWidth, toggle);
            EXPECT_GE (font, 11.0f) << "still readable";
            // A half-pixel tolerance absorbs rounding in the measured glyph width.
            EXPECT_LE (glyphWidth (step.title, font), room + 0.5f);
            // Only titles that fit at 16 with 8 pixels to spare must keep 16. Titles within the
            // last 8 pixels may be either shrunk or not.
            if (glyphWidth (step.title, 16.0f) < room - 8.0f)
            {
                EXPECT_FLOAT_EQ (font, 16.0f);
            }
        }
}
