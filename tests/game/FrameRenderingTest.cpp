// The frame: the palette fade, the fades laid over a finished frame, the effects list, the
// blurred backdrop, and the overlay composing it all headless.

#include "GamePixels.h"

#include "game/BimsyOverlay.h"
#include "game/paint/EffectsPainter.h"
#include "game/paint/FrameLayers.h"
#include "game/paint/PaletteFade.h"
#include "game/sprites/GameSprites.h"
#include "game/sprites/NamedImages.h"
#include "game/text/UiText.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::test::Canvas;
using morva::test::inkBounds;

namespace
{
// Opaque black in ARGB. It is the shade white reaches at level 4 in the cases below, and the shade
// every nearly black colour gets at any level.
constexpr juce::uint32 black = 0xff000000u;

// Makes a 4 x 2 software image of one format, cleared to one colour. Every pixel is the same, so
// reading pixel (3, 1) stands for the whole image.
juce::Image filled (juce::Image::PixelFormat format, juce::Colour colour)
{
    juce::Image image (format, 4, 2, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

// Each case pairs an ARGB colour and a level with the shade paletteShade must return. White steps
// f8f8f8, bcbcbc, 7c7c7c, then black at 4, and any level past 4 stays black.
TEST (PaletteFade, ShadesByLevel)
{
    struct Case { juce::uint32 colour; int level; juce::uint32 shade; };
    const Case cases[] {
        // White is the lightest entry, fcfcfc; each level is a row down.
        { 0xffffffff, 0, 0xffffffff }, { 0xffffffff, 1, 0xfff8f8f8 }, { 0xffffffff, 2, 0xffbcbcbc },
        { 0xffffffff, 3, 0xff7c7c7c }, { 0xffffffff, 4, black }, { 0xffffffff, 9, black },
        // Level 0 and below leave everything, alpha too.
        { 0x80123456, 0, 0x80123456 }, { 0x00ffffff, -2, 0x00ffffff },
        // Any fade is opaque, whatever the alpha was.
        { 0x00ffffff, 1, 0xfff8f8f8 }, { 0x40ffffff, 2, 0xffbcbcbc },
        // Nearly black (brightest channel under 0.1) is black at every level.
        { 0xff191919, 1, black }, { 0xff001900, 1, black }, { 0xff1a0000, 4, black },
        // A colour of the darkest row is black a level down; the lightest row shows as the
        // darkest at level 3.
        { 0xff0000fc, 1, black }, { 0xffa4e4fc, 3, 0xff0000fc }, { 0xff3cbcfc, 1, 0xff0078f8 },
        // Equally near two entries: the lower index wins (7c7c7c over bcbcbc, f8f8f8 over fcfcfc).
        { 0xff9c9c9c, 1, black }, { 0xfffafafa, 1, 0xffbcbcbc },
    };
    // On failure the colour prints in hex, then std::dec switches the stream back so the level
    // prints in decimal.
    for (const auto& c : cases)
        EXPECT_EQ (paletteShade (c.colour, c.level), c.shade) << std::hex << c.colour << " at " << std::dec << c.level;
}

TEST (PaletteFade, FadedCopiesInEveryPixelFormat)
{
    struct Case { const char* what; juce::Image::PixelFormat format; juce::Colour colour; int level; juce::uint32 argb; };
    // The single-channel case expects opaque ffffffff at level 1, unlike the f8f8f8 an ARGB white
    // gets. Transparent ARGB comes out black, not white.
    const Case cases[] {
        { "ARGB white", juce::Image::ARGB, juce::Colours::white, 1, 0xfff8f8f8 },
        { "ARGB transparent is black", juce::Image::ARGB, juce::Colours::transparentBlack, 2, black },
        { "RGB white", juce::Image::RGB, juce::Colours::white, 2, 0xffbcbcbc },
        { "RGB level 4", juce::Image::RGB, juce::Colour (0xff3cbcfc), 4, black },
        { "single channel: opaque", juce::Image::SingleChannel, juce::Colours::white.withAlpha ((juce::uint8) 40), 1, 0xffffffff },
        { "level 0 copies", juce::Image::ARGB, juce::Colour (0xff3cbcfc), 0, 0xff3cbcfc },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto source = filled (c.format, c.colour);
        // The pixel is read before fading so the last check can show the copy did not write into
        // the source.
        const auto before = source.getPixelAt (3, 1);
        const auto copy = makePaletteFadedCopy (source, c.level);
        ASSERT_TRUE (copy.isValid());
        EXPECT_EQ (copy.getFormat(), c.format);
        EXPECT_EQ (copy.getBounds(), source.getBounds());
        EXPECT_EQ (copy.getPixelAt (3, 1).getARGB(), c.argb);
        EXPECT_EQ (source.getPixelAt (3, 1), before) << "the source stays";
    }
    // An empty juce::Image in gives an invalid image out.
    EXPECT_FALSE (makePaletteFadedCopy (juce::Image(), 1).isValid());
}

TEST (FrameFades, LevelsStepEveryTenthOfASecond)
{
    struct Case { const char* what; FrameFadeState state; int ending, screen; };
    // Read from the cases, the state holds four things: whether the ending fade runs, its time,
    // the screen fade's time (negative means none was asked), and whether a panel is open. A level
    // starts at 1 and adds one per 0.1 s. For example, a screen fade at 0.25 s gives 1 + 2 = 3,
    // and screen levels cap at 4. The ending drops to 0 once it is past black.
    const Case cases[] {
        { "none", { false, 0.0f, -1.0f, false }, 0, 0 },
        { "ending starts", { true, 0.0f, -1.0f, false }, 1, 0 },
        { "ending 0.15", { true, 0.15f, -1.0f, false }, 2, 0 },
        { "ending at exactly 0.3 is black", { true, 0.3f, -1.0f, false }, 4, 0 },
        { "ending at 0.4 hands over", { true, 0.4f, -1.0f, false }, 0, 0 },
        { "ending not running", { false, 0.1f, -1.0f, false }, 0, 0 },
        { "screen fade just asked", { false, 0.0f, 0.0f, false }, 0, 1 },
        { "screen fade 0.05", { false, 0.0f, 0.05f, false }, 0, 1 },
        { "screen fade 0.25", { false, 0.0f, 0.25f, false }, 0, 3 },
        { "screen fade stays black", { false, 0.0f, 2.0f, false }, 0, 4 },
        { "a panel stops both", { true, 0.0f, 0.2f, true }, 0, 0 },
        { "both at once", { true, 0.1f, 0.0f, false }, 2, 1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (getEndingFadeLevel (c.state), c.ending) << c.what;
        EXPECT_EQ (getScreenFadeLevel (c.state), c.screen) << c.what;
    }

    // Both fades in one frame: ending first, then the screen fade on top of it.
    auto frame = filled (juce::Image::ARGB, juce::Colours::white);
    // The ending fade starts at level 1 and the screen fade is at 0.05 s, also level 1, so both
    // are applied to the same white frame.
    drawFrameFades (frame, { true, 0.0f, 0.05f, false });
    // White is shaded once by the ending (to f8f8f8) and again by the screen fade, landing on
    // bcbcbc. A single level-1 fade gives only f8f8f8.
    EXPECT_EQ (frame.getPixelAt (0, 0).getARGB(), 0xffbcbcbcu);

    auto covered = filled (juce::Image::ARGB, juce::Colours::white);
    // An open panel makes both levels 0, so times that would give black leave the white frame as
    // it was.
    drawFrameFades (covered, { true, 0.3f, 0.3f, true });
    EXPECT_EQ (covered.getPixelAt (0, 0).getARGB(), 0xffffffffu);
}

TEST (FrameFades, DrawnOverTheTarget)
{
    const auto source = filled (juce::Image::ARGB, juce::Colours::white);
    Canvas target (4, 2);
    drawPaletteFaded (target.g, source, 0);
    // Level 0 draws nothing at all, so the target gets no unfaded copy of the source either.
    EXPECT_TRUE (inkBounds (target.image).isEmpty()) << "level 0 draws nothing";
    drawPaletteFaded (target.g, source, 3);
    // At level 3, white drawn over the empty target shows as 7c7c7c, the same shade paletteShade
    // gives it.
    EXPECT_EQ (target.image.getPixelAt (3, 1).getARGB(), 0xff7c7c7cu);
}

TEST (FrameFades, BlurredBackdropSoftensWhatIsThere)
{
    Canvas canvas;
    canvas.g.fillAll (juce::Colours::white);
    canvas.g.setColour (juce::Colours::black);
    // The canvas's first 160 columns are black and the rest white, so x 160 is the first white
    // column, right on the edge.
    canvas.g.fillRect (0, 0, 160, 480);
    drawBlurredBackdrop (canvas.g, canvas.image);

    const auto edge = canvas.image.getPixelAt (160, 240);
    EXPECT_GT (edge.getBrightness(), 0.15f);
    EXPECT_LT (edge.getBrightness(), 0.85f) << "the hard edge became a ramp";
    // Pixels 150 columns from the edge keep their exact value, so the blur reaches less far than
    // that.
    EXPECT_EQ (canvas.image.getPixelAt (10, 240).getBrightness(), 0.0f) << "far from the edge it stays";
    EXPECT_EQ (canvas.image.getPixelAt (310, 240).getBrightness(), 1.0f);
}

// Loads the game's sprites and an English glyph font once for the whole suite. Teardown releases
// the font before the sprites whose typeface it was built from.
class EffectsPainting : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sprites = std::make_unique<GameSprites>();
        sprites->load();
        font = std::make_unique<GlyphFont> (english, GlyphRasteriser::forStoredTypeface (sprites->pixelTypeface()));
    }
    static void TearDownTestSuite()
    {
        font.reset();
        sprites.reset();
    }

    // Draws one effect alone on a fresh canvas, so inkBounds of the result covers just that
    // effect. The snapped and fever flags go straight to drawEffects.
    static juce::Image paint (const GameEffect& effect, bool snapped, bool fever = false)
    {
        Canvas canvas;
        drawEffects (canvas.g, { effect }, snapped, { *sprites, *font, fever });
        return canvas.image;
    }

    // Sets only the fields these cases vary. Kind is a plain int, so a kind with no drawing (9)
    // can be tried too.
    static GameEffect make (int kind, const char* text, float x, float y, float age, float life)
    {
        GameEffect e;
        e.kind = kind;
        e.text = text;
        e.x = x;
        e.y = y;
        e.age = age;
        e.life = life;
        return e;
    }

    static inline std::unique_ptr<GameSprites> sprites;
    static inline std::unique_ptr<GlyphFont> font;
};

TEST_F (EffectsPainting, WhereEachKindIsDrawn)
{
    const std::string wide (30, 'A'); // 30 x 12 - 2 = 358 pixels at scale 2: drawn at scale 1, 179 pixels
    struct Case { const char* what; GameEffect effect; bool snapped; juce::Rectangle<int> ink; };
    // An empty expected rectangle means nothing is drawn. Worked from the cases: at half its life
    // tiny text has risen 8 of its 16 px (y 50 to 42), and snapping moves it from x 98 to 100. A
    // banner made at y 0 is drawn at y 168.
    const Case cases[] {
        { "a star before its delay is invisible", [] { auto e = make (0, "", 100, 100, 0.1f, 1.0f); e.delay = 0.2f; return e; }(), false, {} },
        { "red cross at its start", make (2, "", 100, 100, 0.0f, 1.0f), false, { 96, 96, 8, 8 } },
        { "red cross grows", make (2, "", 100, 100, 0.5f, 1.0f), false, { 88, 88, 25, 25 } },
        { "tiny text", make (1, "1", 102, 50, 0.0f, 1.0f), false, { 98, 50, 6, 10 } },
        { "tiny text snapped", make (1, "1", 102, 50, 0.0f, 1.0f), true, { 100, 50, 6, 10 } },
        { "tiny text rises 16 px over its life", make (1, "1", 102, 50, 0.5f, 1.0f), false, { 98, 42, 6, 10 } },
        { "time text", make (3, "A", 0, 0, 0.0f, 1.0f), false, { 154, 36, 10, 14 } },
        { "time text snapped", make (3, "A", 0, 0, 0.0f, 1.0f), true, { 156, 36, 10, 14 } },
        { "banner at its y", make (4, "A", 0, 100, 0.0f, 1.0f), false, { 154, 100, 10, 14 } },
        { "banner made at y 0", make (4, "A", 0, 0, 0.0f, 1.0f), false, { 154, 168, 10, 14 } },
        { "popup centred on the even grid", make (5, "A", 101, 101, 0.0f, 1.0f), false, { 96, 108, 10, 18 } },
        { "popup too wide for the screen at double size", make (5, wide.c_str(), 160, 100, 0.0f, 1.0f), false, { 71, 103, 179, 9 } },
        { "popup held off the right edge", make (5, "AA", 318, 100, 0.0f, 1.0f), false, { 294, 106, 22, 18 } },
        { "popup blinks off in its last fifth", make (5, "A", 100, 100, 0.85f, 1.0f), false, {} },
        { "and on again, risen", make (5, "A", 100, 100, 0.875f, 1.0f), false, { 94, 96, 10, 18 } },
        { "unknown kinds are skipped", make (9, "A", 100, 100, 0.0f, 1.0f), false, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (inkBounds (paint (c.effect, c.snapped)), c.ink) << c.what;
}

TEST_F (EffectsPainting, TheSuperKingPopupStaysOnScreenInEveryLanguageAndPlace)
{
    // The crowning popup is made 70 px above wherever the carried stack is, so anywhere from
    // the screen's left end to its right: its text stays whole 4 px inside the screen, and so
    // would a text that grew past the screen's width.
    for (const int language : { japanese, english, chinese, korean, spanish })
    {
        // A font is built per language, because row 13's text and the glyphs it needs change with
        // the language.
        const GlyphFont glyphs (language, GlyphRasteriser::forStoredTypeface (sprites->pixelTypeface()));
        // Row 13 is tried once and doubled, each at x values from far off the left to far off the
        // right.
        for (const auto& text : { getUiText (13, language).toStdString(), (getUiText (13, language) + getUiText (13, language)).toStdString() })
        {
            for (const float x : { -1000.0f, 0.0f, 24.0f, 160.0f, 296.0f, 320.0f, 1000.0f })
            {
                GameEffect e;
                e.kind = GameEffect::popupText;
                e.text = text;
                e.x = x;
                e.y = 200.0f;
                e.life = 1.6f;
                e.colour = 0xff111111;
                Canvas canvas;
                drawEffects (canvas.g, { e }, false, { *sprites, glyphs, false });
                const auto ink = inkBounds (canvas.image);
                EXPECT_GE (ink.getX(), 4) << language << " at " << x;
                EXPECT_LE (ink.getRight(), 316) << language << " at " << x;
                // A width over 100 px shows the text was drawn whole, not cut to a sliver that
                // would pass the edge checks.
                EXPECT_GT (ink.getWidth(), 100) << language << " at " << x << ": the whole text";
            }
        }
    }
}

TEST_F (EffectsPainting, FadingColoursAndStars)
{
    auto popup = make (5, "A", 100, 100, 0.0f, 1.0f);
    popup.colour = 0xff3050a0;
    EXPECT_EQ (paint (popup, false).getPixelAt (94, 108).getARGB(), 0xff3050a0u);
    // The popup is drawn in its own colour. With fever set, the same pixel turns f2f2f2 instead.
    EXPECT_EQ (paint (popup, false, true).getPixelAt (94, 108).getARGB(), 0xfff2f2f2u) << "light in the fever";

    auto text = make (1, "1", 102, 50, 0.5f, 1.0f);
    text.colour = 0xff000000;
    // Tiny text fades with age: at half its life a black pixel's alpha is about 128 of 255.
    EXPECT_NEAR (paint (text, false).getPixelAt (100, 42).getAlpha(), 128, 2) << "half its life, half its opacity";

    auto cross = make (2, "", 100, 100, 0.75f, 1.0f);
    // Three quarters through its life, the cross is drawn at about a quarter opacity, 64.
    EXPECT_NEAR (paint (cross, false).getPixelAt (90, 100).getAlpha(), 64, 2);

    auto star = make (0, "", 100, 100, 0.0f, 1.0f);
    star.variant = 1;
    const auto drawn = inkBounds (paint (star, false));
    // Variant 1 of the star stays within 14 px of its centre each way, yet spans more than 14 px.
    EXPECT_TRUE (juce::Rectangle<int> (86, 86, 28, 28).contains (drawn)) << drawn.toString();
    EXPECT_GT (drawn.getWidth(), 14);
}

TEST (OverlayFrame, RendersPaperAndEffectsHeadless)
{
    const auto clock = std::make_shared<ManualGameClock>();
    // The manual clock is never advanced in this test, so the renders differ only by what the test
    // changes between them.
    morva::BimsyOverlay overlay (GameEnvironment::makeIsolated (clock, 3, { "ja" }));

    overlay.renderScreen();
    const auto& frame = overlay.getFrameImage();
    ASSERT_EQ (frame.getBounds(), juce::Rectangle<int> (0, 0, 320, 480));
    EXPECT_TRUE (inkBounds (frame, juce::Colours::white).isEmpty()) << "the title's paper: its logo still lies below the screen";

    // The effects go over the play screens.
    overlay.setPhase (4);
    overlay.renderScreen();
    const auto before = overlay.getFrameImage().createCopy();
    overlay.addPopupText (overlay.getUiText (13), 160.0f, 200.0f, 0xff111111, 1.6f);
    overlay.renderScreen();
    const auto popup = morva::test::diffBounds (before, overlay.getFrameImage());
    const int width = overlay.getPixelTextWidth (overlay.getUiText (13), 2);
    EXPECT_GT (width, 100);
    // The popup must lie centred on x 160, with a pixel of slack each side, in the 26 px below y
    // 200. Its width is measured at scale 2 with getPixelTextWidth.
    EXPECT_TRUE (juce::Rectangle<int> (160 - width / 2 - 1, 200, width + 2, 26).contains (popup)) << popup.toString();
    EXPECT_GE (popup.getWidth(), width - 10) << "glyphs leave a column or so clear at their sides";

    // The faded frame is the frame at that level.
    const auto faded = overlay.makePaletteFadedFrame (2);
    // Level 2 puts bcbcbc in the top-left corner, the same value paletteShade gives white at that
    // level.
    EXPECT_EQ (faded.getPixelAt (0, 0).getARGB(), 0xffbcbcbcu);
}
