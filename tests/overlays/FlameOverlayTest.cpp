// The flame overlay over a rack that plays real audio: flame dots on busy bands and a strained
// limiter, the fire glyph on the depth fader, lamp glows and blinking AUTO chips, the MONO chip.

#include "OverlayFixture.h"

using morva::test::countPixels;
using morva::test::OverlayTest;

namespace
{
using Flame = MORVAEditor::FlameOverlay;

// Colour classes by hue, so that partly transparent marks over a dark ground count too.
bool isFlameColour (juce::Colour c)
{
    const float r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r > 90.0f && r > 1.15f * g && r > 2.2f * b;
}

bool isHotRed (juce::Colour c)
{
    const float r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r > 90.0f && r > 2.2f * g && r > 2.2f * b;
}

bool isWarmOrange (juce::Colour c)
{
    const float r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r > 90.0f && g > 0.45f * r && g < 0.8f * r && b < 0.4f * r;
}

const juce::Colour ground { 0xff101010 };

/** The overlay painted alone over a flat dark background. */
juce::Image renderOverlay (MORVAEditor& editor)
{
    juce::Image image (juce::Image::ARGB, 980, 827, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (ground);
    editor.getFlameOverlay().paintEntireComponent (g, true);
    return image;
}

} // namespace

TEST_F (OverlayTest, FlamesAutoChipsAndTheMonoChipShowWhatTheRackIsDoing)
{
    // A loud, punchy programme through a deep compressor and a hard-driven limiter.
    setPlain ("depth", 100.0f);
    setPlain ("lim_gain", 16.0f);
    for (const char* id : { "thresh_l", "thresh_m", "thresh_h" })
        setPlain (id, -40.0f);

    // Every AUTO lamp clicked on through the window, and MONO chosen.
    pointer->click (centreOf (editor->getTrimRow().getLamp()));
    pointer->click (centreOf (editor->getCompressorRow().getLamp()));
    pointer->click (centreOf (editor->getToneRow().getLamp()));
    pointer->click (centreOf (editor->getStereoRow().getMonoButton()));
    morva::test::deliverPostedMessages();
    ASSERT_EQ (juce::roundToInt (plain ("trim_mode")), 0) << "AUTO TRIM (SMART)";
    ASSERT_GT (plain ("ul_auto"), 0.5f);
    ASSERT_GT (plain ("eq_auto"), 0.5f);
    ASSERT_LE (plain ("st_width"), -99.9f);

    // Until a 50 ms window of the limiter catches a hit in full.
    auto& pv = processor->published;
    play (6.0, 0.95, 5, [&pv] { return pv.limiterMaxReductionDb.load() >= 7.0f; }, 3.0);

    // AUTO GAIN only now: it would take the drive over and spare the limiter.
    pointer->click (centreOf (editor->getLimiterRow().getLamp()));
    ASSERT_TRUE (processor->published.limAutoOn.load());
    const float busiest = std::max ({ pv.bandActivity[0].load(), pv.bandActivity[1].load(), pv.bandActivity[2].load() });
    EXPECT_GT (busiest, 7.0f) << "the programme keeps at least one band hot";
    EXPECT_GE (pv.limiterMaxReductionDb.load(), 7.0f) << "the limiter works hard";
    editor->timerCallback(); // the flames flare at the new readings

    // The depth fader is at the top: the fire burns and glows.
    editor->getCompressorRow().getDepthFader().setValue (100.0, juce::dontSendNotification);

    moveToChipPhase (true);
    const auto lit = render();
    moveToChipPhase (false);
    const auto dark = render();
    saveArtefact (lit, "flames_auto_chips_on.png");
    saveArtefact (dark, "flames_auto_chips_off.png");

    // Flame dots on the hot band knobs' corner and on the limiter knob.
    int hotBands = 0;
    const juce::Rectangle<int> knobs[] { { 199, 423, 60, 60 }, { 391, 423, 60, 60 }, { 583, 423, 60, 60 } };
    for (size_t k = 0; k < 3; ++k)
        if (pv.bandActivity[k].load() > 7.0f)
        {
            ++hotBands;
            const auto corner = juce::Rectangle<int> (knobs[k].getRight() - 6, knobs[k].getY(), 8, 8);
            EXPECT_GT (countPixels (lit, corner, isHotRed), 10) << "band " << k;
        }
    EXPECT_GT (hotBands, 0);
    EXPECT_GT (countPixels (lit, { 826, 711, 8, 8 }, isFlameColour), 10) << "limiter flame";

    // The fire glyph above the fader's right end.
    const auto fader = editor->getCompressorRow().getDepthFader().getBounds();
    EXPECT_GT (countPixels (lit, { fader.getRight() - 80, fader.getY() - 70, 80, 90 }, isFlameColour), 300);

    // AUTO chips, on the trim knob, the limiter knob, the fader and between the tone knobs:
    // lit in one half of the blink, gone in the other.
    const auto lcdText = ThemePalette::lcdText;
    auto chipInk = [lcdText] (juce::Colour c) { return morva::test::rgbDistance (c, lcdText) < 40; };
    const juce::Point<int> chipCentres[] { { 854, 129 }, { 800, 743 }, fader.getCentre(), { 851, 273 } };
    for (const auto c : chipCentres)
    {
        const auto area = juce::Rectangle<int> (92, 24).withCentre (c);
        EXPECT_GT (countPixels (lit, area, chipInk), countPixels (dark, area, chipInk) + 40) << c.toString();
    }

    // The MONO chip: its dots and text in the badge rectangle.
    EXPECT_GT (countPixels (lit, editor->getLayoutRect ("stMonoBadge"), chipInk), 60);
    EXPECT_GT (countPixels (dark, editor->getLayoutRect ("stMonoBadge"), chipInk), 60) << "the MONO chip does not blink";

    // The lamp glows stay in both halves.
    const auto lamp = editor->getToneRow().getLamp().getBounds().expanded (14);
    auto glowTint = [] (juce::Colour c) { return c.getBrightness() > 0.05f; };
    EXPECT_GT (countPixels (dark, lamp, glowTint), 0);
}

TEST_F (OverlayTest, MonoChipNeedsTheStereoUnitFoldedToMono)
{
    struct Case { float width, focus; bool on; bool shown; };
    const Case cases[] { { -99.9f, 0.1f, true, true }, { -100.0f, 0.0f, true, true }, { -99.9f, 0.2f, true, false },
                         { -99.9f, -0.2f, true, false }, { -99.8f, 0.0f, true, false }, { -100.0f, 0.0f, false, false } };
    const auto badge = editor->getLayoutRect ("stMonoBadge");
    const auto lcdText = ThemePalette::lcdText;
    for (const auto& c : cases)
    {
        setPlain ("st_width", c.width);
        setPlain ("st_focus", c.focus);
        setPlain ("st_on", c.on ? 1.0f : 0.0f);
        const auto image = renderOverlay (*editor);
        const int ink = countPixels (image, badge, [lcdText] (juce::Colour p) { return morva::test::rgbDistance (p, lcdText) < 40; });
        EXPECT_EQ (ink > 60, c.shown) << c.width << " " << c.focus << " " << c.on;
    }
}

TEST_F (OverlayTest, FlameDotsAreHotAboveSevenAndVanishBelowATwentieth)
{
    // The low band's dot sits at (257, 427), on its knob's upper right corner. A new reading
    // flares the flame (a hot one to 1, a warm one to 0.75), which then dies down each tick.
    auto& flames = editor->getFlameOverlay();
    const juce::Rectangle<int> core (255, 425, 5, 5), around (240, 410, 34, 34);
    auto haloWidth = [] (const juce::Image& image)
    {
        int left = 257, right = 257;
        while (left > 240 && image.getPixelAt (left - 1, 427) != ground)
            --left;
        while (right < 274 && image.getPixelAt (right + 1, 427) != ground)
            ++right;
        return (float) (right - left + 1);
    };

    struct Case { float activity; bool hot; float halo; };
    for (const auto& c : { Case { 7.0f, false, 14.0f }, Case { 7.01f, true, 17.5f } })
    {
        SCOPED_TRACE (c.activity);
        processor->published.bandActivity[0].store (c.activity);
        flames.tick();
        const auto image = renderOverlay (*editor);
        EXPECT_NEAR (haloWidth (image), c.halo, 2.0f);
        EXPECT_GT (countPixels (image, core, c.hot ? isHotRed : isWarmOrange), 15);
        EXPECT_EQ (countPixels (image, core, c.hot ? isWarmOrange : isHotRed), 0);
    }

    // A hot flare (0.78 after its tick) shows for 12 ticks (0.051), and is gone at the 13th.
    processor->published.bandActivity[0].store (20.0f);
    auto marked = [] (juce::Colour p) { return morva::test::rgbDistance (p, ground) > 0; };
    for (int i = 0; i < 12; ++i)
        flames.tick();
    EXPECT_GT (countPixels (renderOverlay (*editor), around, marked), 0);
    flames.tick();
    EXPECT_EQ (countPixels (renderOverlay (*editor), around, marked), 0);

    // A folded compressor row shows no band flames.
    editor->applyRackMask (63 & ~8);
    processor->published.bandActivity[0].store (8.0f);
    flames.tick();
    EXPECT_GT (flames.getBandFlame (0), 0.5f);
    EXPECT_EQ (countPixels (renderOverlay (*editor), { 0, 64, 980, 763 }, isHotRed), 0);
}

TEST_F (OverlayTest, TheFireGlyphIsAShapeThatGrowsWithTheDepth)
{
    // The glyph is a path: closed, as tall as a glyph of its size, inside the square the size
    // gives it, whatever fonts the machine has.
    for (float size : { 14.0f, 40.0f, 84.0f })
    {
        const juce::Point<float> centre (300.0f, 200.0f);
        const auto glyph = Flame::makeFireGlyph (centre, size);
        ASSERT_FALSE (glyph.isEmpty());
        const auto box = glyph.getBounds();
        EXPECT_NEAR (box.getHeight(), 0.92f * size, 0.02f * size);
        EXPECT_GT (box.getWidth(), 0.5f * size);
        EXPECT_TRUE (juce::Rectangle<float> (2.0f * size, 2.0f * size).withCentre (centre).contains (box));
        EXPECT_TRUE (glyph.contains (centre)) << "the centre lies inside the flame";
    }

    // Painted: flame colours where the path is, nothing outside it.
    juce::Image image (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        Flame::paintFireGlyph (g, { 100.0f, 100.0f }, 80.0f, 1.0f);
    }
    const auto glyph = Flame::makeFireGlyph ({ 100.0f, 100.0f }, 80.0f);
    int inside = 0, flame = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (glyph.contains ((float) x + 0.5f, (float) y + 0.5f))
            {
                ++inside;
                flame += c.getAlpha() > 200 && c.getRed() > 200 && c.getBlue() < 140 ? 1 : 0;
            }
            else if (! glyph.getBounds().expanded (3.0f).contains ((float) x, (float) y))
            {
                outside += c.getAlpha() > 0 ? 1 : 0;
            }
        }
    EXPECT_GT (inside, 2000);
    EXPECT_GT (flame, inside * 9 / 10);
    EXPECT_EQ (outside, 0);

    // On the fader: none below 18 % of the range, transparent at 18 %, growing from 35 %, and
    // over the cap where the fader draws it (found by its pixels, against the top of the range
    // where no cap is drawn: the top itself has no cap to find).
    auto& depthFader = editor->getCompressorRow().getDepthFader();
    depthFader.setValue (100.0, juce::dontSendNotification);
    const auto noCap = renderWithoutFlames();
    struct Case { double depth; bool visible; bool capDrawn; };
    const Case cases[] { { 17.9, false, true }, { 18.0, false, true }, { 30.0, true, true }, { 60.0, true, true }, { 100.0, true, false } };
    int lastInk = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.depth) + " %");
        depthFader.setValue (c.depth, juce::dontSendNotification);
        const auto over = renderOverlay (*editor);
        const auto fader = depthFader.getBounds();
        const juce::Rectangle<int> above { fader.getX(), fader.getY() - 80, fader.getWidth() + 20, 80 + fader.getHeight() };
        const int ink = countPixels (over, above, isFlameColour);
        EXPECT_EQ (ink > 0, c.visible);
        if (c.capDrawn)
        {
            const auto cap = morva::test::findDrawnCap (renderWithoutFlames(), noCap, fader);
            ASSERT_TRUE (cap.has_value()) << "no cap found on the fader";
            if (c.visible)
            {
                double sum = 0.0;
                for (int y = above.getY(); y < above.getBottom(); ++y)
                    for (int x = above.getX(); x < above.getRight(); ++x)
                        sum += isFlameColour (over.getPixelAt (x, y)) ? x + 0.5 : 0.0;
                EXPECT_NEAR (sum / juce::jmax (1, ink), cap->centreX, 2.0) << "the fire beside the cap";
            }
        }
        if (c.depth >= 60.0)
        {
            EXPECT_GT (ink, lastInk);
        }
        lastInk = ink;
    }
}
