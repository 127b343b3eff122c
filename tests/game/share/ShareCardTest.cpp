// The friends-saved share card: the look an opening takes, the taps its timers let through, its
// numbers and date, the camera saving through a game into a temporary pictures folder, and the
// pictures of its three looks for review (artefacts/game/share_card_*.png).

#include "game/ScreenFixture.h"

#include "game/ClockedGame.h"

#include "game/BimsyOverlayViews.h"
#include "game/core/GameNumbers.h"
#include "game/share/ShareCard.h"
#include "game/share/ShareCardPainter.h"

#include "support/Artefacts.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
using morva::test::ClockedGame;
using morva::test::keepArtefact;
using morva::test::countColour;

void keep (const juce::Image& image, const juce::String& name)
{
    // Every picture goes under "game/" in the artefacts.
    keepArtefact (image, "game/" + name);
}

/** A game on the title with the map open, its pictures going into `pictures`. */
class CardGame : public ClockedGame
{
public:
    explicit CardGame (juce::File pictures = {}) : ClockedGame (16.0)
    {
        auto env = GameEnvironment::makeIsolated (clock, 9, { "en" });
        // Set before start so the game is created with this folder.
        env.picturesFolder = std::move (pictures);
        start (std::move (env));
        // 200 frames bring the game to the title before the map is opened.
        frames (200);
        game->openMap();
        frames (2);
    }

    const ShareCardState& card() const { return game->getShareCard(); }


private:
};

ShareCardState cardOf (int variant)
{
    ShareCardState s;
    s.open = true;
    s.clock = 2.0f;
    s.variant = variant;
    // The same rule the game keeps, as checked in the test below: layout 2 only for variant 2,
    // line art only for variant 3.
    s.layout = variant == 2 ? 2 : 1;
    s.lineArt = variant == 3;
    return s;
}

ShareCardLook lookOf (const ShareCardState& card, const GlyphFont& glyphs)
{
    // Fixed numbers, values and a date string, so the three pictures stay the same from run to
    // run.
    ShareCardLook look { card, morva::test::storedSprites(), glyphs, 1, { 12, 0, 3456, 7, 120000, 1, 99, 5 },
                         1234567, 311, 140, "2026.12.12", 2.0f, false, false };
    return look;
}
} // namespace

TEST (ShareCard, AVariantNeverFollowsItself)
{
    // Any value of the generator, after each variant: never the same one again.
    for (int previous : { 1, 2, 3 })
        for (float u = 0.0f; u < 1.0f; u += 1.0f / 512.0f)
        {
            const int v = ShareCard::chooseVariant (previous, u);
            EXPECT_NE (v, previous) << u;
            EXPECT_GE (v, 1);
            EXPECT_LE (v, 3);
        }
    EXPECT_EQ (ShareCard::chooseVariant (3, 0.9999999f), 2) << "the top of the range still chooses";

    // The first opening may show any of the three, the line-art card less often (0.6 of 2.6).
    int counts[4] {};
    for (int i = 0; i < 2600; ++i)
        ++counts[ShareCard::chooseVariant (-1, ((float) i + 0.5f) / 2600.0f)];
    EXPECT_EQ (counts[1], 1000);
    EXPECT_EQ (counts[2], 1000);
    EXPECT_EQ (counts[3], 600);

    // Through the map's friends button, with the system's generator.
    CardGame game;
    int last = -1;
    for (int opening = 0; opening < 30; ++opening)
    {
        // (160, 390) is the map's friends button, and (300, 20) below is the card's close button.
        game.tap (160.0f, 390.0f);
        ASSERT_TRUE (game.card().open) << opening;
        EXPECT_NE (game.card().variant, last);
        EXPECT_EQ (game.card().layout, game.card().variant == 2 ? 2 : 1);
        EXPECT_EQ (game.card().lineArt, game.card().variant == 3);
        last = game.card().variant;
        // 30 frames let the card's hold on taps run out before the next tap.
        game.frames (30);
        game.tap (300.0f, 20.0f);
        EXPECT_FALSE (game.card().open);
        game.frames (30);
    }
}

TEST (ShareCard, TapsWaitForTheCardsTimers)
{
    struct Case { const char* what; float clock, transition, capture; int x, y; ShareCard::Tap expected; };
    const Case cases[] {
        { "camera, ready", 0.3f, 0.0f, -1.0f, 300, 60, ShareCard::Tap::capture },
        { "camera before the photo has its colours", 0.2f, 0.0f, -1.0f, 300, 60, ShareCard::Tap::nothing },
        { "camera during the transition", 0.3f, 0.1f, -1.0f, 300, 60, ShareCard::Tap::nothing },
        { "camera while a capture is pending", 0.5f, 0.0f, 0.2f, 300, 60, ShareCard::Tap::nothing },
        { "close, ready", 0.0f, 0.0f, -1.0f, 281, 39, ShareCard::Tap::close },
        { "close during the transition", 2.0f, 0.2f, -1.0f, 300, 10, ShareCard::Tap::nothing },
        { "left of the buttons", 2.0f, 0.0f, -1.0f, 279, 10, ShareCard::Tap::nothing },
        { "below the camera", 2.0f, 0.0f, -1.0f, 300, 80, ShareCard::Tap::nothing },
    };
    for (const auto& c : cases)
    {
        ShareCard card;
        // Every case starts from a freshly opened card with only its own timers set.
        card.open (0.5f);
        card.advance (c.clock, true);                       // the clock runs...
        card.holdTaps (c.transition);                       // ...with this much transition left
        if (c.capture >= 0.0f)
        {
            // The hold is cleared so the camera tap goes through, and the capture then runs for
            // c.capture seconds.
            card.holdTaps (0.0f);
            ASSERT_EQ (card.tap (300, 60), ShareCard::Tap::capture) << c.what;
            card.advance (c.capture, true);
        }
        // Going by the cases, the camera at (300, 60) wants 0.3 s on the clock and no transition
        // or pending capture. The close button starts at x 280, so (279, 10) hits nothing.
        EXPECT_EQ (card.tap (c.x, c.y), c.expected) << c.what;
    }

    // Through a game: the friends button opens the card; 0.4 s hold every tap.
    CardGame game;
    game.tap (160.0f, 390.0f);
    // Tapped at once after opening, the camera is too early and nothing starts.
    game.tap (300.0f, 60.0f);
    EXPECT_LT (game.card().captureTimer, 0.0f) << "too soon";
    game.tap (300.0f, 20.0f);
    EXPECT_TRUE (game.card().open) << "close waits for the transition";
    // 30 frames pass the transition, so the same close tap now closes.
    game.frames (30);
    game.tap (300.0f, 20.0f);
    EXPECT_FALSE (game.card().open);
    game.tap (160.0f, 390.0f);
    EXPECT_FALSE (game.card().open) << "closing holds the friends button for 0.4 s";
}

TEST (ShareCard, CappedNumbersWithCommasAndTheDate)
{
    struct Case { std::int64_t value, cap; const char* text; };
    const Case cases[] {
        { 0, 9999999, "0" },           { -5, 9999999, "0" },
        { 999, 9999999, "999" },       { 1000, 9999999, "1,000" },
        { 1234567, 9999999, "1,234,567" }, { 10000000, 9999999, "9,999,999" },
        { 123456, 99999, "99,999" },   { 1000000, 999999, "999,999" },
        { INT64_MAX, 9999999, "9,999,999" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatWithCommasCapped (c.value, c.cap), c.text) << c.value;

    // Month 11 is December, written as "12" with a dot between parts.
    EXPECT_EQ (formatShareDate (juce::Time (2026, 11, 12, 0, 0, 0, 0, true)), "2026.12.12");
    EXPECT_EQ (formatShareDate (juce::Time (2027, 0, 5, 23, 59, 59, 0, true)), "2027.01.05") << "local time, not UTC";
}

TEST (ShareCard, TheCameraSavesThePictureAndShowsTheToast)
{
    // A fresh path; saving through the game makes the folder itself.
    const auto pictures = juce::File::createTempFile ("bimsy_card_pictures");
    {
        CardGame game (pictures);
        game.tap (160.0f, 390.0f);
        game.frames (30);
        game.tap (300.0f, 60.0f);
        EXPECT_GE (game.card().captureTimer, 0.0f);
        // Eight frames are enough for the capture to save and the toast to start.
        game.frames (8);
        EXPECT_GE (game.card().toastTimer, 0.0f) << "saved";
        const auto saved = pictures.getChildFile ("Bimsy").findChildFiles (juce::File::findFiles, false, "Bimsy_*.png");
        // Exactly one file, so a single camera tap saves once.
        ASSERT_EQ (saved.size(), 1);
        const auto image = juce::ImageFileFormat::loadFrom (saved[0]);
        EXPECT_EQ (image.getWidth(), 960);
        EXPECT_EQ (image.getHeight(), 1440);
        // 130 more frames outlast the toast; the camera is ready again after it.
        game.frames (130);
        EXPECT_LT (game.card().toastTimer, 0.0f) << "the toast goes after 1.8 s";
        EXPECT_LT (game.card().captureTimer, 0.0f) << "the camera is ready again";
    }
    {
        // Into a folder that cannot be made: no toast, and the camera works again.
        const auto blocker = pictures.getChildFile ("blocker");
        ASSERT_TRUE (blocker.replaceWithText ("x"));
        CardGame game (blocker);
        game.tap (160.0f, 390.0f);
        game.frames (30);
        game.tap (300.0f, 60.0f);
        // The failed save closes neither the card nor the camera.
        game.frames (30);
        EXPECT_LT (game.card().toastTimer, 0.0f);
        EXPECT_TRUE (game.card().open);
        game.tap (300.0f, 60.0f);
        EXPECT_GE (game.card().captureTimer, 0.0f);
    }
    pictures.deleteRecursively();
}

TEST (ShareCard, TheThreeLooks)
{
    GlyphFont glyphs;
    struct Case { int variant; const char* name; };
    for (const auto& c : { Case { 1, "share_card_1.png" }, Case { 2, "share_card_2.png" }, Case { 3, "share_card_3.png" } })
    {
        auto card = cardOf (c.variant);
        if (c.variant == 2)
            card.toastTimer = 0.5f; // "Saved" shows on the screen, never in the picture
        const auto look = lookOf (card, glyphs);
        juce::Image frame (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
        {
            juce::Graphics g (frame);
            drawShareCard (g, look);
        }
        keep (frame, c.name);
        // The saved picture is 960 wide, three times the 320-pixel frame, with no alpha channel.
        const auto picture = renderShareCardImage (look);
        keep (picture, (juce::String ("saved_") + c.name).toRawUTF8());
        EXPECT_EQ (picture.getWidth(), 960);
        EXPECT_FALSE (picture.hasAlphaChannel());

        if (c.variant == 2)
        {
            EXPECT_GT (countColour (frame, { 0, 0, 320, 4 }, 0xffc8321e), 600) << "the list card's red frame";
            EXPECT_GT (countColour (frame, { 240, 180, 70, 250 }, 0xffc8321e), 100) << "the counts in red";
            EXPECT_GT (countColour (frame, { 16, 180, 36, 250 }, 0xfff3ead2), 10);
            EXPECT_GT (countColour (frame, { 80, 420, 160, 48 }, 0xfff7f7f7), 50) << "the toast";
            // The toast's area on the frame, three times enlarged, has none of its colour in the
            // picture.
            EXPECT_EQ (countColour (picture, { 240, 1260, 480, 144 }, 0xfff7f7f7), 0) << "no toast in the picture";
        }
        else
        {
            EXPECT_GT (countColour (frame, { 20, 250, 280, 30 }, 0xffd02828), 400) << "the big total";
            EXPECT_GT (countColour (frame, { 240, 204, 80, 12 }, 0xffff8a24), 20) << "the date";
        }
        EXPECT_GT (countColour (frame, { 288, 48, 24, 18 }, 0xff111111), 30) << "the camera";
        const auto red = c.variant == 2 ? 0xffc8321eu : 0xffd02828u;
        // The total's row in the frame: y 150 on the list card and y 250 on the others.
        const int totalY = c.variant == 2 ? 150 : 250;
        // The picture's band starts at three times that row and is 84 = 3 x 28 high. Each frame
        // pixel becomes 3 x 3, so the count is nine times: for y 250 the band runs from 750 to
        // 834.
        EXPECT_EQ (countColour (picture, { 0, 3 * totalY, 960, 84 }, red), 9 * countColour (frame, { 0, totalY, 320, 28 }, red))
            << "the card three times enlarged, pixel for pixel";
        // The corner where the buttons stand, at three times frame scale, must hold none of their
        // dark colour.
        EXPECT_EQ (countColour (picture, { 864, 144, 72, 72 }, 0xff111111), 0) << "no buttons in the saved picture";
    }
}

TEST (ShareCard, TheLineArtCardNeverShowsTheColourPhoto)
{
    GlyphFont glyphs;
    const auto& sprites = morva::test::storedSprites();
    auto card = cardOf (3);
    for (const float t : { 0.05f, 0.2f, 0.3f, 5.0f })
    {
        card.clock = t;
        auto look = lookOf (card, glyphs);
        const auto shown = getShownSharePhoto (look);
        // Before 0.1 s no photo shows. After that the line-art card always shows background 1, and
        // so does a capture at every time.
        if (t < 0.1f)
            EXPECT_FALSE (shown.isValid());
        else
            EXPECT_TRUE (shown == sprites.shareBackground (1)) << t;
        look.capturing = true;
        EXPECT_TRUE (getShownSharePhoto (look) == sprites.shareBackground (1));
    }
    auto colour = cardOf (1);
    colour.clock = 0.3f;
    // The colour card shows background 0 instead.
    EXPECT_TRUE (getShownSharePhoto (lookOf (colour, glyphs)) == sprites.shareBackground (0));

    ShareCard line;
    // A variant never follows itself, so opening again goes on until the line-art card comes.
    while (line.state().variant != 3)
        line.open (0.95f);
    bool chimed = false, blipped = false;
    // 40 steps of 0.016 s cover 0.64 s, past the 0.24 s point where the other looks chime.
    for (int i = 0; i < 40; ++i)
    {
        const auto step = line.advance (0.016f, true);
        chimed = chimed || step.chime;
        blipped = blipped || step.blip;
    }
    EXPECT_TRUE (blipped);
    EXPECT_FALSE (chimed) << "no chime at 0.24 s for line art";
}

} // namespace morva::game::testing

namespace morva::game::testing
{
TEST (ShareCard, TheWindowPaintsThePhotoAndCornerAtItsOwnResolution)
{
    CardGame game;
    // A window at least twice the frame's size, so device pixels are finer than frame pixels.
    game->setSize (704, 960);
    game.tap (160.0f, 390.0f);
    game.frames (30);
    // Layout 2 is the list card, which has no photo; close it and open again.
    if (game.card().layout != 1)
    {
        // The next look after the list card is a photo card.
        game.tap (300.0f, 20.0f);
        game.frames (30);
        game.tap (160.0f, 390.0f);
        game.frames (30);
    }
    ASSERT_TRUE (game->isShareCardShowing());
    ASSERT_EQ (game.card().layout, 1);

    const auto shot = game->createComponentSnapshot (game->getLocalBounds(), true, 1.0f);
    keep (shot, "share_card_window.png");
    const auto screen = game->getScreenRect();
    ASSERT_GE (screen.getWidth(), 640);
    // Device pixels per frame pixel, at least 2 given the width checked just above.
    const float s = (float) screen.getWidth() / 320.0f;
    // The camera's dark cells at device pixels, where the frame's 2 x 2 grid puts them.
    const auto camera = juce::Rectangle<float> (288.0f, 48.0f, 24.0f, 18.0f) * s + screen.getPosition().toFloat();
    EXPECT_GT (countColour (shot, camera.toNearestInt(), 0xff111111), 60);

    // The photo from its full-size picture, not the frame's 320-pixel copy stretched: along a
    // row of its band the device pixels differ from the frame pixel under them.
    const auto& frame = game->getFrameImage();
    // Frame row 150 lies in the photo band, at its device height.
    const int y = screen.getY() + (int) (150.0f * s);
    int differing = 0, total = 0;
    for (int x = screen.getX(); x < screen.getRight(); ++x, ++total)
    {
        // The frame column under device pixel x, kept within 0..319 at the right edge.
        const auto fx = juce::jlimit (0, 319, (int) ((float) (x - screen.getX()) / s));
        differing += shot.getPixelAt (x, y) != frame.getPixelAt (fx, 150) ? 1 : 0;
    }
    // Over an eighth of the row must differ: a stretched 320-pixel copy would match its frame
    // pixel nearly everywhere.
    EXPECT_GT (differing, total / 8) << differing << " of " << total;
}
} // namespace morva::game::testing
