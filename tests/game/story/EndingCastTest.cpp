// The ending scene's players from records set by hand: who shows when, where they stand and
// walk, who hops, the rainbow climbing a grey player, and the props each shows.

#include "../ScreenFixture.h"

#include "game/paint/EndingCast.h"
#include "game/paint/EndingProps.h"
#include "game/paint/EndingScenePainter.h"
#include "game/paint/RoundButton.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
using S = EndingSceneState;

/** A scene on a dialogue page with everyone coloured. */
S dialogueScene (float t)
{
    S s;
    s.active = true;
    s.clock = t;
    s.pageState = S::dialogue;
    s.pageIndex = 1;
    // Every slot gets its colours back at 2 s, well before the 25 s these tests use, so no player
    // is drawn grey.
    s.colourReturnTime.fill (2.0f);
    return s;
}

// Draws onto a transparent 320 by 480 ARGB image. The glyph font is built once and shared by every
// call; language 1 and scale 1 are the defaults.
juce::Image draw (const S& scene, std::function<void (juce::Graphics&, const EndingLook&)> paint, int language = 1)
{
    static const GlyphFont glyphs;
    juce::Image image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g, EndingLook { scene, test::storedSprites(), glyphs, language, 1.0f });
    return image;
}

int countIn (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::uint32)> pred)
{
    // The area is clipped to the image, so a window partly above the top counts only its rows that
    // lie on the image.
    int n = 0;
    for (int y = std::max (0, area.getY()); y < std::min (480, area.getBottom()); ++y)
        for (int x = std::max (0, area.getX()); x < std::min (320, area.getRight()); ++x)
            n += pred (image.getPixelAt (x, y).getARGB()) ? 1 : 0;
    return n;
}

bool isRainbow (juce::uint32 c)
{
    // An exact match against the rainbow colour list, alpha included.
    return std::find (rainbowColours.begin(), rainbowColours.end(), c) != rainbowColours.end();
}
} // namespace

TEST (EndingCast, PlayersBlinkInAfterTheFirstFrames)
{
    struct Case
    {
        float t;
        bool visible;
    };
    // With only the clock set, every slot stays hidden up to 0.75 s and shows from 0.77 s on.
    const Case cases[] { { 0.45f, false }, { 0.59f, false }, { 0.75f, false }, { 0.77f, true }, { 0.9f, true }, { 3.0f, true } };
    for (const auto& c : cases)
    {
        S s;
        s.clock = c.t;
        for (int slot = 0; slot < S::slotCount; ++slot)
            EXPECT_EQ (getEndingCastPose (s, slot).visible, c.visible) << c.t << " slot " << slot;
    }
}

TEST (EndingCast, TheParadeRouteLoopsRoundTheField)
{
    struct Case
    {
        float t, x, y;
        int facing;
        bool on;
    };
    // The route is off at 0.1 s and at 8.8 s, both times at (20, 296) facing 0. Between those
    // times it runs through (30, 316), (155, 336), (292, 348), (155, 360) and (30, 328).
    const Case cases[] { { 0.1f, 20, 296, 0, false }, { 0.4f, 30, 316, 3, true }, { 2.4f, 155, 336, 3, true },
                         { 4.5f, 292, 348, 0, true },  { 6.5f, 155, 360, 2, true }, { 8.5f, 30, 328, 2, true },
                         { 8.8f, 20, 296, 0, false } };
    for (const auto& c : cases)
    {
        const auto r = getEndingRoutePoint (c.t);
        EXPECT_NEAR (r.x, c.x, 0.01f) << c.t;
        EXPECT_NEAR (r.y, c.y, 0.01f) << c.t;
        EXPECT_EQ (r.facing, c.facing) << c.t;
        EXPECT_EQ (r.onRoute, c.on) << c.t;
    }
}

TEST (EndingCast, TheCastRegroupsIntoTwoGroupsAroundTheSpot)
{
    // Before 19.7 s the homes step 40 px from 20 to 300.
    const float before[] { 20, 60, 100, 140, 180, 220, 260, 300 };
    // From 20.2 s four slots stand 32 px apart from 20 to 116 and four from 204 to 300, leaving 88
    // px free around x 160.
    const float after[] { 20, 52, 84, 116, 204, 236, 268, 300 };
    for (int slot = 0; slot < 8; ++slot)
    {
        EXPECT_FLOAT_EQ (getEndingSlotHome (slot, 19.7f).x, before[slot]);
        // The closest homes after regrouping, 116 and 204, lie 44 px from 160, past the 40 px the
        // next check needs.
        EXPECT_FLOAT_EQ (getEndingSlotHome (slot, 20.2f).x, after[slot]);
        // Nobody stands on the spot's column once regrouped.
        EXPECT_GT (std::abs (getEndingSlotHome (slot, 21.0f).x - 160.0f), 40.0f);
    }
    // The heroine's home is the spot's column, high up at y 96.
    EXPECT_EQ (getEndingSlotHome (S::heroineSlot, 21.0f), juce::Point<float> (160.0f, 96.0f));
}

TEST (EndingCast, OnlyARealSpeakerWalksToTheSpot)
{
    // Both everyone and -1 count as no single speaker, so every slot stays at its home x on y 296.
    for (const int speaker : { S::everyone, -1 })
    {
        auto s = dialogueScene (25.0f);
        s.speakerSlot = speaker;
        s.speakerTime = 2.0f;
        for (int slot = 0; slot < 8; ++slot)
        {
            const auto pose = getEndingCastPose (s, slot);
            EXPECT_EQ (pose.x, getEndingSlotHome (slot, 25.0f).x) << speaker << " slot " << slot;
            EXPECT_EQ (pose.y, 296.0f);
        }
    }
    auto s = dialogueScene (25.0f);
    s.speakerSlot = 3;
    s.speakerTime = 2.0f;
    // Slot 3 as speaker stands on the spot at (160, 316) instead.
    const auto tesk = getEndingCastPose (s, 3);
    EXPECT_EQ (tesk.x, 160.0f);
    EXPECT_EQ (tesk.y, 316.0f);
}

TEST (EndingCast, PidgeSleepsThroughTheCheersUntilHeHasSpoken)
{
    auto s = dialogueScene (25.0f);
    s.speakerSlot = 3;
    // Everyone else hops here, but slot 1 stays still until hasSpoken[1] is set.
    s.speakerTime = 0.45f + 0.18f; // the speaker has just arrived: everyone jumps
    EXPECT_GT (getEndingCastPose (s, 0).hop, 5.0f);
    EXPECT_EQ (getEndingCastPose (s, 1).hop, 0.0f) << "pidge before he has spoken";
    s.hasSpoken[1] = true;
    EXPECT_GT (getEndingCastPose (s, 1).hop, 5.0f);
}

TEST (EndingCast, AGreyPlayerFillsWithTheRainbowDropByDrop)
{
    // Draws slot 2 alone at 3.5 s with the given drops landed and colour return time, then counts
    // rainbow pixels in area.
    const auto rainbowIn = [] (int drops, float colourTime, juce::Rectangle<int> area)
    {
        S s;
        s.clock = 3.5f;
        s.dropsLanded[2] = drops;
        s.colourReturnTime[2] = colourTime;
        const auto pose = getEndingCastPose (s, 2);
        const auto image = draw (s, [&] (juce::Graphics& g, const EndingLook& look) { drawEndingCastMember (g, look, 2, pose); });
        return countIn (image, area, isRainbow);
    };
    // The sprite box spans x 84 to 116 and y 264 to 296. upper is its top 20 rows, so two drops
    // must stay within the lowest 12 rows.
    const juce::Rectangle<int> sprite (84, 264, 32, 32), upper (84, 264, 32, 20);
    EXPECT_EQ (rainbowIn (0, 0.0f, sprite), 0) << "no drop yet";
    const int two = rainbowIn (2, 0.0f, sprite);
    EXPECT_GT (two, 0) << "two drops: the lowest six rows";
    EXPECT_EQ (rainbowIn (2, 0.0f, upper), 0);
    // A colour time of 4 s lies after the 3.5 s clock, so the player is still grey. At 3 s it has
    // its colours back and shows no rainbow.
    const int five = rainbowIn (5, 4.0f, sprite);
    EXPECT_GT (five, two) << "all five drops, colours still to come: the whole figure";
    EXPECT_GT (rainbowIn (5, 4.0f, upper), 0);
    EXPECT_EQ (rainbowIn (5, 3.0f, sprite), 0) << "coloured: no rainbow";
}

TEST (EndingProps, TeskHoldsUpTheLoafOnlyOnHisBreadPage)
{
    struct Case
    {
        int speaker;
        const char* fx;
        bool loafAbove, bunAside;
    };
    // Slot 3 as speaker on a bread page lifts the loaf. With another speaker, the bread page gives
    // slot 3 a bun at its side instead, and no fx gives neither.
    const Case cases[] { { 3, "bread", true, false }, { 3, "", false, false }, { 0, "bread", false, true } };
    for (const auto& c : cases)
    {
        auto s = dialogueScene (25.0f);
        s.speakerSlot = c.speaker;
        s.speakerTime = 2.0f;
        s.pageTime = 2.0f;
        s.pageFx = c.fx;
        const auto pose = getEndingCastPose (s, 3);
        const auto image = draw (s, [&] (juce::Graphics& g, const EndingLook& look) { drawEndingCastProps (g, look, 3, pose); });
        // Feet y is pose y minus hop, snapped even. The loaf window is 46 to 36 px above it and
        // the bun window 18 to 10 px above.
        const int fy = snapEven (pose.y - pose.hop);
        const auto dough = [] (juce::uint32 pixel) { return pixel == 0xffd88000; };
        EXPECT_EQ (countIn (image, { 0, fy - 46, 320, 10 }, dough) > 0, c.loafAbove) << c.speaker << " " << c.fx;
        EXPECT_EQ (countIn (image, { 0, fy - 18, 320, 8 }, dough) > 0, c.bunAside) << c.speaker << " " << c.fx;
    }
}

TEST (EndingProps, NoPropForAGreyPlayerOrAfterTheThankYou)
{
    for (const bool grey : { true, false })
    {
        auto s = dialogueScene (25.0f);
        // Grey: no slot ever gets its colours. Coloured: the thank-you came at 24 s, before the 25
        // s clock.
        if (grey)
            s.colourReturnTime.fill (0.0f);
        else
            s.thankYouTime = 24.0f;
        for (int slot = 0; slot < 8; ++slot)
        {
            const auto pose = getEndingCastPose (s, slot);
            const auto image = draw (s, [&] (juce::Graphics& g, const EndingLook& look) { drawEndingCastProps (g, look, slot, pose); });
            // Any pixel with nonzero alpha counts, so the image must stay fully transparent.
            EXPECT_EQ (countIn (image, image.getBounds(), [] (juce::uint32 c) { return (c >> 24) != 0; }), 0) << grey << " " << slot;
        }
    }
}

TEST (EndingProps, PidgesLettersShowWhileHeSleeps)
{
    struct Case
    {
        int state, speaker;
        bool spoken, letters;
    };
    // Letters show in the parade and while another player speaks before slot 1 has spoken; they
    // show neither when slot 1 speaks nor after it has spoken.
    const Case cases[] { { S::parade, -1, false, true }, { S::dialogue, 0, false, true }, { S::dialogue, 1, false, false },
                         { S::dialogue, 0, true, false } };
    for (const auto& c : cases)
    {
        // The parade case sits at 15 s, the dialogue cases at 25 s.
        auto s = dialogueScene (c.state == S::parade ? 15.0f : 25.0f);
        s.pageState = c.state;
        s.speakerSlot = c.speaker;
        s.speakerTime = 2.0f;
        s.hasSpoken[1] = c.spoken;
        const auto pose = getEndingCastPose (s, 1);
        const auto image = draw (s, [&] (juce::Graphics& g, const EndingLook& look) { drawEndingCastProps (g, look, 1, pose); });
        EXPECT_EQ (countIn (image, image.getBounds(), [] (juce::uint32 pixel) { return pixel == 0xfff7f7f7; }) > 0, c.letters)
            << c.state << " " << c.speaker << " " << c.spoken;
    }
}

TEST (EndingProps, TheBiteWordSpeaksThePlayersLanguage)
{
    // UTF-8 byte strings indexed by language 0 to 4; languages 1 and 4 expect the same plain word.
    const char* const words[] { "\xe3\x82\x82\xe3\x81\x90", "mogu", "\xe5\x90\xa7\xe5\x94\xa7", "\xeb\x83\xa0", "mogu" };
    for (int language = 0; language < 5; ++language)
        EXPECT_EQ (getEndingBiteWord (language), juce::String (juce::CharPointer_UTF8 (words[language]))) << language;
}

} // namespace morva::game::testing
