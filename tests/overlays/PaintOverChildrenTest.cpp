// What the editor paints over its widgets, driven by real audio and the synthetic pointer: hover
// tips, the compare veil with its banner, and the memory buttons' confirmation bubbles.

#include "OverlayFixture.h"

using morva::test::countNear;
using morva::test::countPixels;
using morva::test::OverlayTest;

namespace
{
const juce::Colour tipFill { 0xFF0D0D10 }, tipInk { 0xFFE9E6DF }, bannerInk { 0xFFFFA040 }, deleteInk { 0xFFE8A37E };

float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2, ++n)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return (float) (sum / n);
}

int countChanged (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}

/** The horizontal extent of the pixels near a colour in a strip. */
juce::Range<int> extentOf (const juce::Image& image, juce::Rectangle<int> strip, juce::Colour colour)
{
    int lo = strip.getRight(), hi = strip.getX() - 1;
    for (int y = strip.getY(); y < strip.getBottom(); ++y)
        for (int x = strip.getX(); x < strip.getRight(); ++x)
            if (morva::test::rgbDistance (image.getPixelAt (x, y), colour) <= 30)
            {
                lo = std::min (lo, x);
                hi = std::max (hi, x);
            }
    return { lo, hi + 1 };
}
} // namespace

TEST_F (OverlayTest, HoverTipsFollowThePointerAfterAPause)
{
    play (1.0, 0.7);
    editor->timerCallback();

    // The pointer rests on the limiter's AUTO lamp, a widget of its own: its moves reach the
    // hover help through the pointer tracker, though the editor's own handler never sees them.
    pointer->moveTo (centreOf (editor->getLimiterRow().getLamp()));
    ASSERT_TRUE (editor->getPointerTracker().isInside());
    ASSERT_EQ (editor->getHoverHelp().getHoveredId(), 10);
    EXPECT_EQ (editor->getHoverHelp().getShownId(), -1) << "no tip before the pause";

    advance (250.0);
    editor->getHoverHelp().tick();
    EXPECT_EQ (editor->getHoverHelp().getShownId(), -1);
    advance (50.0);
    editor->getHoverHelp().tick();
    ASSERT_EQ (editor->getHoverHelp().getShownId(), 10);
    EXPECT_EQ (editor->getHoverHelp().getText(), juce::String ("AUTO PILOT (click to toggle)"));

    const auto shot = render();
    saveArtefact (shot, "hover_tip.png");
    const auto spot = editor->getHoverHelp().getArea();
    const auto above = juce::Rectangle<int> (spot.getCentreX() - 60, spot.getY() - 27, 120, 20);
    EXPECT_GT (countNear (shot, above, tipFill, 12), 400) << "the tip's body above the lamp";
    EXPECT_GT (countNear (shot, above, tipInk, 60), 20) << "its text";

    // Once a tip has shown, the next item's tip follows at once.
    pointer->moveTo (centreOf (editor->getTrimRow().getLamp()));
    EXPECT_EQ (editor->getHoverHelp().getHoveredId(), 9);
    EXPECT_EQ (editor->getHoverHelp().getShownId(), 9);

    // Leaving every item keeps the warm state for 800 ms.
    pointer->moveTo ({ 500.0f, 600.0f });
    EXPECT_EQ (editor->getHoverHelp().getHoveredId(), -1);
    EXPECT_TRUE (editor->getHoverHelp().isWarm());
    advance (800.0);
    editor->getHoverHelp().tick();
    EXPECT_TRUE (editor->getHoverHelp().isWarm());
    advance (1.0);
    editor->getHoverHelp().tick();
    EXPECT_FALSE (editor->getHoverHelp().isWarm());
}

TEST_F (OverlayTest, HoverItemsFollowTheLayout)
{
    auto find = [this] (int id)
    {
        for (const auto& item : editor->getHoverHelp().collectItems())
            if (item.id == id)
                return item;
        return HoverHelp::Item {};
    };

    // Each target covers its element where it stands, inside the window.
    const auto& folding = editor->getRowFolding();
    EXPECT_TRUE (find (13).area.contains (folding.placeInRack (LimiterRow::getReductionMeterArea()))) << "GR meter";
    EXPECT_TRUE (find (15).area.contains (folding.placeInRack (LimiterRow::getOutputCaptionArea()))) << "OUT caption";
    EXPECT_EQ (find (8).area, editor->getFooter().getSettingsButtonBounds()) << "settings";
    for (const auto& item : editor->getHoverHelp().collectItems())
        EXPECT_TRUE (editor->getLocalBounds().contains (item.area)) << item.id;
    EXPECT_EQ (find (7).text, juce::String ("HOW TO MORVA"));
    const auto items = editor->getHoverHelp().collectItems();
    const auto scope = editor->getStereoRow().getScope().getBounds();
    EXPECT_TRUE (std::any_of (items.begin(), items.end(), [scope] (const auto& item) { return item.id == 5 && item.area == scope; }))
        << "the scope shares id 5 with the limiter's tab";
    EXPECT_EQ (find (40).text, juce::String ("Click to compare with the original at the same loudness"));

    // A folded limiter row: its items are empty and match no point.
    editor->applyRackMask (63 & ~32);
    EXPECT_TRUE (find (13).area.isEmpty());
    EXPECT_TRUE (find (15).area.isEmpty());

    // The help tip needs the help button shown, which fades out with a row folded.
    EXPECT_EQ (find (7).text, juce::String ("HOW TO MORVA")) << "still fading";
    for (int i = 0; i < 6; ++i)
        editor->timerCallback();
    EXPECT_EQ (find (7).id, -1);

    // In Korean.
    settings().getChildFile ("language.txt").replaceWithText ("ko");
    EXPECT_EQ (find (8).text, juce::String::fromUTF8 ("스킨 바꾸기"));

    // Nothing while the tour runs.
    editor->startTutorial (false);
    EXPECT_TRUE (editor->getHoverHelp().collectItems().empty());
}

TEST_F (OverlayTest, TipsGoBelowTheHeaderTopAndStayInsideTheWindow)
{
    auto& hover = editor->getHoverHelp();
    // The pointer rests on a target; the hover help follows the point the editor's pointer
    // tracker saw (over a child widget the editor's own mouse handler hears nothing).
    auto showTipOver = [this, &hover] (juce::Rectangle<int> target)
    {
        pointer->moveTo (window->getLocalPoint (editor.get(), target.getCentre()).toFloat());
        hover.pointerMoved (editor->getPointerTracker().getPosition());
        advance (300.0);
        editor->timerCallback();
        EXPECT_GE (hover.getShownId(), 0);
        return render();
    };

    // The compare badge, in the header's top strip: the tip below it, its arrow pointing up.
    const auto badge = editor->getCompareBadge().getHitBounds();
    auto shot = showTipOver (badge);
    EXPECT_GT (countNear (shot, { badge.getCentreX() - 20, badge.getBottom() + 7, 40, 20 }, tipFill, 12), 200);
    EXPECT_GT (countNear (shot, { badge.getCentreX() - 2, badge.getBottom() + 3, 4, 3 }, tipFill, 30), 2) << "arrow above the tip";

    // A lamp further down: the tip above it.
    const auto lamp = editor->getTrimRow().getLamp().getBounds();
    shot = showTipOver (lamp);
    EXPECT_GT (countNear (shot, { lamp.getCentreX() - 20, lamp.getCentreY() - 7 - 27, 40, 20 }, tipFill, 12), 200);

    // The first row tab, near the left edge: the tip starts at x 4, its arrow under the tab's
    // centre (x 21, more than 8 pixels inside the tip).
    pointer->moveTo ({ 500.0f, 600.0f });
    advance (801.0);
    editor->timerCallback();
    const auto plainShot = render();
    const auto tab = editor->getFooter().getRowTabBounds (0);
    ASSERT_EQ (tab.getCentreX(), 21);
    shot = showTipOver (tab);
    const int tipTop = tab.getY() - 27;
    auto changed = [&] (juce::Rectangle<int> area) { return countChanged (shot, plainShot, area); };
    EXPECT_EQ (changed ({ 0, tipTop - 2, 4, 26 }), 0) << "nothing left of x 4";
    EXPECT_GT (changed ({ 4, tipTop, 4, 12 }), 40) << "the tip from x 4";
    EXPECT_GT (changed ({ 19, tipTop + 21, 5, 3 }), 3) << "the arrow at x 21";
    EXPECT_EQ (changed ({ 4, tipTop + 21, 9, 4 }), 0) << "no arrow left of it";
}

TEST_F (OverlayTest, TheCompareVeilAndBannerShowWhileTheOriginalPlays)
{
    play (1.5, 0.7);
    editor->timerCallback();
    const auto before = render();

    // Engaged on the unprocessed side, as a click on the badge leaves it, without the fade.
    processor->toggleCompare();
    play (0.5, 0.7);
    editor->updateCompareAnimation (false);
    const auto veiled = render();
    saveArtefact (veiled, "compare_veil_banner.png");

    const juce::Rectangle<int> rack (0, 120, 980, 600), header (0, 0, 980, 60);
    EXPECT_LT (meanBrightness (veiled, rack), 0.75f * meanBrightness (before, rack)) << "the rack is dimmed";
    EXPECT_NEAR (meanBrightness (veiled, header), meanBrightness (before, header), 0.02f) << "the header is not";

    const auto pill = extentOf (veiled, { 0, 71, 980, 22 }, bannerInk);
    ASSERT_FALSE (pill.isEmpty());
    EXPECT_NEAR ((pill.getStart() + pill.getEnd()) / 2.0f, 490.0f, 1.0f) << "centred on x 490";
    EXPECT_GT (pill.getLength(), 300);

    // The veil fades in over 150 ms: below a level of 0.002 (0.2 ms in) nothing shows, at 0.01
    // (1.5 ms in) the rack is dimmed.
    processor->published.compareOn.store (false);
    editor->updateCompareAnimation (false);
    processor->toggleCompare();
    editor->updateCompareAnimation (true);
    advance (0.2);
    const auto faint = render();
    EXPECT_EQ (countNear (faint, { 0, 71, 980, 22 }, bannerInk, 30), countNear (before, { 0, 71, 980, 22 }, bannerInk, 30));
    advance (1.3);
    EXPECT_LT (meanBrightness (render(), rack), meanBrightness (faint, rack));
}

TEST_F (OverlayTest, MemoryButtonsAskBeforeSavingOrDeleting)
{
    settings().getChildFile ("s2_user.txt").replaceWithText ("-\r\n20.00,30.00,2,MINE\r\n");
    editor->getStereoRow().getMemories().load();
    editor->setStereoMemoryPage (true);
    play (1.0, 0.7);
    editor->timerCallback();

    // A first click on an empty slot asks to save.
    pointer->click (centreOf (editor->getStereoRow().getMemories().getButton (0)));
    ASSERT_EQ (editor->getStereoRow().getMemories().getArmedSlot(), 0);
    auto shot = render();
    saveArtefact (shot, "slot_prompt_save.png");
    const auto slot0 = editor->getStereoRow().getMemories().getButton (0).getBounds();
    EXPECT_GT (countNear (shot, slot0, tipFill, 12), 300);
    EXPECT_GT (countNear (shot, slot0, tipInk, 60), 15);

    // A right press on a filled one asks to delete.
    pointer->click (centreOf (editor->getStereoRow().getMemories().getButton (1)), true);
    ASSERT_EQ (editor->getStereoRow().getMemories().getArmedSlot(), 1);
    ASSERT_EQ (editor->getStereoRow().getMemories().getArmedClicks(), 2);
    shot = render();
    saveArtefact (shot, "slot_prompt_delete.png");
    EXPECT_GT (countNear (shot, editor->getStereoRow().getMemories().getButton (1).getBounds(), deleteInk, 40), 15);

    // Still there within its 4 s; gone after them, and the slot is no longer armed.
    advance (2000.0);
    render();
    EXPECT_EQ (editor->getStereoRow().getMemories().getArmedSlot(), 1);
    advance (2001.0);
    shot = render();
    EXPECT_EQ (editor->getStereoRow().getMemories().getArmedSlot(), -1);
    EXPECT_EQ (countNear (shot, editor->getStereoRow().getMemories().getButton (1).getBounds(), deleteInk, 40), 0);
}
