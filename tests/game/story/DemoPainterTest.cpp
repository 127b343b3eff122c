// The demo painter from demo records and scene steps set by hand: the time demo's clock, the heroine's
// walk and hops, the caption bubble's squash and growth, the POS that hops again only in the
// end menu, the drag trail between close stacks, and the fever band on white paper.

#include "../GamePictures.h"
#include "game/paint/DemoGeometry.h"
#include "game/paint/DemoPainter.h"

#include <gtest/gtest.h>

namespace morva::game
{
namespace
{
// Opaque ARGB values compared against getARGB: white paper and the caption bubbles' green.
constexpr juce::uint32 white = 0xffffffff, captionGreen = 0xff007800;

/** A blank frame and the pictures and font of a game. */
class DemoCanvas
{
public:
    // The canvas starts white, so any pixel that is not white is ink.
    DemoCanvas() { clear(); }

    void clear() { image.clear (image.getBounds(), juce::Colours::white); }
    juce::Graphics& graphics() { return g; }
    // Bundles the scene state, the demo record, the game's sprites and font, and the play clock (0
    // unless given) for the painter functions.
    DemoLook look (const ScenePlayState& state, const DemoState& demo, float playClock = 0.0f) const
    {
        return { state, demo, pictures.sprites, pictures.font, playClock };
    }
    const GlyphFont& font() const { return pictures.font; }
    const juce::Image& picture() const { return image; }

    // Counts exact ARGB matches over the half-open area; {0, 0, 320, 480} covers all 153,600
    // pixels.
    int count (juce::Rectangle<int> area, juce::uint32 colour) const
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getARGB() == colour ? 1 : 0;
        return n;
    }

private:
    testing::GamePictures pictures;
    juce::Image image { juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType() };
    // Declared after `image`, so it is built on an existing image. It is reused across draws, with
    // clear() repainting between them.
    juce::Graphics g { image };
};

SceneCaption caption (float time, int placement, juce::StringArray lines, bool moveOnly = false, int before = 0)
{
    SceneCaption c;
    c.time = time;
    c.placement = placement;
    c.lines = std::move (lines);
    c.moveOnly = moveOnly;
    c.placementBefore = before;
    return c;
}
} // namespace

TEST (DemoPainter, TheClockShowsOneDecimalPaddedToFourCharacters)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // One decimal, right-aligned to four characters: 9.5 gives " 9.5", while 20.0 needs no
    // padding.
    for (const auto& c : std::vector<Case> { { 20.0f, "20.0" }, { 9.5f, " 9.5" }, { 3.0f, " 3.0" }, { 12.3f, "12.3" } })
        EXPECT_EQ (formatDemoClock (c.value), juce::String (c.text)) << c.value;

    // However long the try waits, the time demo's clock never reads below 3.0.
    DemoCanvas canvas;
    ScenePlayState play;
    DemoState s;
    // Demo kind 4 is the time demo, drawn at scene step 7.
    s.demoKind = 4;
    play.step = 7;
    s.demoClock = 10.499f;
    s.tryWaitClock = 500.0f;
    drawDemoScene (canvas.graphics(), canvas.look (play, s));
    // Copied because the same canvas is cleared and redrawn next.
    const auto withWait = canvas.picture().createCopy();
    canvas.clear();
    s.tryWaitClock = 20.0f; // 10 - (10.1 + 20 - 2.3) / 2 + 5.4 is below 3 already
    drawDemoScene (canvas.graphics(), canvas.look (play, s));
    // Identical pixels in this band show that both waits draw the same clamped clock.
    for (int y = 10; y < 36; ++y)
        for (int x = 100; x < 220; ++x)
            ASSERT_EQ (canvas.picture().getPixelAt (x, y), withWait.getPixelAt (x, y)) << x << ", " << y;
}

TEST (DemoPainter, TheHeroineWalksToTheMovedBubbleAndHops)
{
    DemoState s;
    s.demoKind = 1;
    s.captionWidth = 100;
    // A title at placement 0 at 0.3 s, a move-only step from placement 0 to 1 at 2.3 s, and "Pair"
    // at placement 1 at 2.7 s.
    s.captions = { caption (0.3f, 0, { "Title" }), caption (2.3f, 1, {}, true, 0), caption (2.7f, 1, { "Pair" }) };
    struct Case
    {
        float t;
        juce::Point<int> at;
    };
    const std::vector<Case> cases {
        { 0.0f, { 92, 206 } },  // before any caption: beside the centred title
        { 1.0f, { 92, 206 } },
        { 2.5f, { 54, 104 } },  // halfway along the walk, lifted 24 px
        { 2.7f, { 16, 50 } },   // at the top
        { 7.82f, { 16, 42 } },  // the top of the hop when the POS lands
    };
    for (const auto& c : cases)
        EXPECT_EQ (getDemoLumoPosition (s, c.t), c.at) << c.t;

    // Replayed demos skip the walk and place her at once.
    s.replayed = true;
    EXPECT_EQ (getDemoLumoPosition (s, 2.0f), juce::Point<int> (16, 50)) << "replayed: where the last caption stands";
}

TEST (DemoPainter, ACaptionPopsInWithASquashOrGrowsOutOfTheOneItExtends)
{
    DemoCanvas canvas;
    ScenePlayState play;
    DemoState s;
    s.demoKind = 2;
    s.demoBg = 1; // white, also in the fever
    play.step = 7;
    s.captions = { caption (2.7f, 2, { "One" }), caption (5.6f, 2, { "One", "Two" }), caption (7.4f, 2, { "Other" }) };
    const auto box = [&] (int i) { return getCaptionBounds (canvas.font(), s.captions[(size_t) i], 0); };
    // Redraws only the captions at demo clock t and returns the smallest rectangle holding every
    // caption-green pixel, or an empty rectangle if there is none.
    auto greenBounds = [&] (float t) {
        canvas.clear();
        s.demoClock = t;
        drawDemoCaptions (canvas.graphics(), canvas.look (play, s));
        juce::Rectangle<int> r;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 320; ++x)
                if (canvas.picture().getPixelAt (x, y).getARGB() == captionGreen)
                    r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
        return r;
    };

    // The bubble at 2.8 s is taken as settled; the first frame after 2.7 s is 32 px wider, and at
    // 2.75 s it is 16 px wider.
    EXPECT_EQ (greenBounds (2.71f).getWidth(), greenBounds (2.8f).getWidth() + 32) << "the first frame squashed wide";
    EXPECT_EQ (greenBounds (2.75f).getWidth(), greenBounds (2.8f).getWidth() + 16) << "the second frame half way";
    const auto grown = greenBounds (5.61f);
    EXPECT_GT (grown.getHeight(), box (0).getHeight() - 8) << "it grows from the one-line bubble";
    EXPECT_LT (grown.getHeight(), box (1).getHeight() - 4) << "half way to the two-line bubble";
    // A caption with new lines gets the same 32 px squash as the first one.
    EXPECT_EQ (greenBounds (7.41f).getWidth(), box (2).getWidth() + 32) << "other lines pop in anew";

    s.demoBg = 2;
    // With demoBg 2, no pixel is caption green at all.
    EXPECT_TRUE (greenBounds (3.0f).isEmpty()) << "dark demos show their lines without bubbles";
}

TEST (DemoPainter, APosHopsAgainOnlyInTheEndMenu)
{
    DemoCanvas canvas;
    ScenePlayState play;
    DemoState s;
    s.demoKind = 1;
    s.demoClock = 10.5f;
    s.endClock = 1.2f + 0.2f; // inside a hop of the first POS (rest 1.2 s)
    // Returns the first row with any non-white pixel in columns 180 to 243, or -1 if there is
    // none.
    auto inkTop = [&] (int step) {
        canvas.clear();
        play.step = step;
        drawDemoHopPos (canvas.graphics(), canvas.look (play, s), 212.0f, 244.0f, 7.7f, 200.0f, 1.2f);
        for (int y = 0; y < 480; ++y)
            for (int x = 180; x < 244; ++x)
                if (canvas.picture().getPixelAt (x, y).getARGB() != white)
                    return y;
        return -1;
    };
    const int standing = inkTop (7);
    // Something must be drawn below row 0 for the higher-hop comparisons to mean anything.
    ASSERT_GT (standing, 0);
    // At steps 8 and 6, the ink starts more than 10 px higher than when standing at step 7.
    EXPECT_LT (inkTop (8), standing - 10) << "the end menu";
    EXPECT_LT (inkTop (6), standing - 10) << "the closing";
}

TEST (DemoPainter, ADragTrailBetweenCloseStacksDrawsNothing)
{
    DemoCanvas canvas;
    for (float clock : { 0.0f, 0.1f, 0.2f })
    {
        canvas.clear();
        // Stacks 5 px and 4 px apart draw nothing at each clock, while stacks 40 px apart on one
        // row leave ink.
        drawDragTrail (canvas.graphics(), clock, 100.0f, 100.0f, 105.0f, 104.0f, 1);
        EXPECT_EQ (canvas.count ({ 0, 0, 320, 480 }, white), 320 * 480) << clock;
        drawDragTrail (canvas.graphics(), clock, 100.0f, 100.0f, 140.0f, 100.0f, 1);
        EXPECT_LT (canvas.count ({ 0, 0, 320, 480 }, white), 320 * 480) << clock;
    }
}

TEST (DemoPainter, TheFeverBandShowsOnWhitePaperToo)
{
    DemoCanvas canvas;
    ScenePlayState play;
    DemoState s;
    s.demoKind = 2;
    s.demoBg = 1;
    play.step = 7;
    s.demoClock = 7.0f;
    // Play clock 1.0 is passed here, with demoClock 7.0 and white paper.
    drawDemoScene (canvas.graphics(), canvas.look (play, s, 1.0f));
    // The bottom-left corner stays white, so the paper is not darkened in the fever.
    EXPECT_EQ (canvas.picture().getPixelAt (4, 470).getARGB(), white);
    const auto band = canvas.picture().getPixelAt (4, 100);
    EXPECT_NE (band.getARGB(), white);
    // The band is fully opaque, not a tint over the paper.
    EXPECT_EQ (band.getAlpha(), 255);
    // 9.75 s of fever left: 312 px wide.
    EXPECT_NE (canvas.picture().getPixelAt (310, 100).getARGB(), white);
    // Column 314 lies past the band's 312 px width.
    EXPECT_EQ (canvas.picture().getPixelAt (314, 100).getARGB(), white);
}

} // namespace morva::game
