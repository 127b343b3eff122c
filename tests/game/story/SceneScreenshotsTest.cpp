// Pictures for review (artefacts/game/scenes/): story scenes replayed through bimsy_render's
// library at chosen moments (a name card, a duo's page being typed, a gathering's planes, a
// question with its two answers, a question that leads to the map), the name cards and MEMORIES'
// rows in every language with the friends' Latin names, and the menu layers drawn from records
// set by hand (PRACTICE, the stage-code entry, the phone invitation, the QR panel); each with
// the marks it must show.

#include "BimsyRender.h"
#include "../map/MapGame.h"
#include "game/core/CastNames.h"
#include "game/story/SceneSelection.h"

#include "game/BimsyOverlayViews.h"
#include "game/menus/MenuLayers.h"
#include "game/remote/PhonePanels.h"
#include "game/text/PixelText.h"

#include "game/GamePixels.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using morva::test::keepArtefact;
using morva::test::countColour;
using morva::tools::RenderRequest;

// The three ARGB colours most checks count against: the scene background (sky), the light ink of
// names and typed lines, and the red of duo and gathering windows.
constexpr juce::uint32 sky = 0xff3cbcfc, light = 0xfff7f7f7, red = 0xffa80020;

// Renders one frame of a scene at time `at`, with a tap at each of `tapTimes`, and returns the
// first frame. If renderFrames gives no frames, an invalid Image comes back, which is why each
// test asserts isValid() before reading pixels.
juce::Image renderScene (const char* scene, double at, std::vector<double> tapTimes = {}, const char* language = "en")
{
    RenderRequest request;
    request.language = language;
    request.scene = scene;
    request.times = { at };
    for (double t : tapTimes)
        request.taps.push_back ({ t });
    auto frames = morva::tools::renderFrames (request);
    // An empty frame list gives a null image instead of reading front() of an empty vector.
    return frames.empty() ? juce::Image() : frames.front().image;
}

// Every picture of this file goes under game/scenes/ in the artefacts folder, so the names passed
// in are bare file names.
void keep (const juce::Image& image, const juce::String& name)
{
    keepArtefact (image, "game/scenes/" + name);
}

// Counts the pixels of an area that differ from one colour, as the area's size less the matching
// ones. For example, a 64 by 64 box is 4096 pixels, so 3500 sky pixels leave 596. Used to find
// something drawn over a plain background.
int countNot (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour)
{
    return area.getWidth() * area.getHeight() - countColour (image, area, colour);
}

/** A frame drawn by hand with a game's pictures and font. */
class Painted
{
public:
    // A 320 by 480 frame that starts dark grey, so anything the menu drawers paint shows against
    // it. The stage-code test reads pixel (0, 0) as this background.
    Painted()
    {
        image.clear (image.getBounds(), juce::Colours::darkgrey);
    }

    juce::Graphics& graphics() { return g; }
    const morva::BimsyOverlay& game() const { return overlay; }
    const juce::Image& picture() const { return image; }

private:
    // Members are built in declaration order, so the clock exists before the overlay's environment
    // is made from it, and the image exists before the Graphics that draws into it.
    std::shared_ptr<morva::game::ManualGameClock> clock = std::make_shared<morva::game::ManualGameClock>();
    morva::BimsyOverlay overlay { morva::game::GameEnvironment::makeIsolated (clock, 1, { "en" }) };
    juce::Image image { juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType() };
    juce::Graphics g { image };
};
} // namespace

TEST (SceneScreenshots, ANameCard)
{
    // The card is rendered one second into the scene.
    const auto image = renderScene ("chara_kelp", 1.0);
    ASSERT_TRUE (image.isValid());
    keep (image, "name_card.png");
    // The band from y 110, 78 pixels tall, is where the name is drawn at scale 6.
    EXPECT_GT (countColour (image, { 0, 110, 320, 78 }, light), 300) << "the name at scale 6";
    EXPECT_GT (countNot (image, { 96, 236, 128, 128 }, sky), 3000) << "the friend, 128 pixels tall";
    // The bottom 100 rows are 320 x 100 = 32000 pixels, so equality means every one is sky or the
    // 0xffbcbcbc dots, with nothing else below the friend.
    EXPECT_EQ (countColour (image, { 0, 380, 320, 100 }, sky) + countColour (image, { 0, 380, 320, 100 }, 0xffbcbcbc), 32000)
        << "only the sky and its dots below the friend: no window yet";
}

// The five languages the name card and MEMORIES tests loop over.
const char* const everyLanguage[] { "en", "es", "ko", "zh", "ja" };

/** The pixels of one colour in an area, as a set of points. */
std::set<std::pair<int, int>> pixelsOf (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour)
{
    // Returns the positions themselves and not a count, so two images can be compared pixel by
    // pixel for the same ink in the same places.
    std::set<std::pair<int, int>> out;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getARGB() == colour)
                out.insert ({ x, y });
    return out;
}

TEST (SceneScreenshots, ANameCardShowsTheFriendsLatinNameInEveryLanguage)
{
    // The name the English texts use, drawn by the built-in glyphs where the card puts it.
    Painted expected;
    const juce::String name ("Kelp");
    const auto& font = expected.game().getGlyphFont();
    const int width = morva::game::getPixelTextWidth (font, name, 6, morva::game::GlyphChoice::builtInOnly);
    // Halving, dividing by two and doubling rounds the centred left edge down to an even number.
    // For example, a width of 150 gives (320 - 150) / 4 * 2 = 84. The draw call is given that edge
    // plus half the width.
    const int left = (320 - width) / 4 * 2;
    morva::game::drawPixelText (expected.graphics(), font, name, left + width / 2, 110, light, 6,
                                morva::game::GlyphChoice::builtInOnly);
    // The band, y 100 to 196, holds the whole scale-6 name drawn at y 110 with a margin around it.
    const juce::Rectangle<int> band { 0, 100, 320, 96 };
    const auto nameInk = pixelsOf (expected.picture(), band, light);
    // Guards the reference: if nothing were drawn, an empty set would equal an empty card and the
    // loop would pass for nothing.
    ASSERT_GT (nameInk.size(), 300u);

    for (const auto* language : everyLanguage)
    {
        SCOPED_TRACE (language);
        const auto image = renderScene ("chara_kelp", 1.0, {}, language);
        ASSERT_TRUE (image.isValid());
        keep (image, juce::String ("name_card_") + language + ".png");
        // Exact set equality: in every language the card must show the Latin "Kelp" in the very
        // same pixels, and no other light pixel in the band.
        EXPECT_EQ (pixelsOf (image, band, light), nameInk) << "\"Kelp\" and nothing else on the card";
    }
}

TEST (SceneScreenshots, MemoriesRowsNameTheFriendsInLatinLettersInEveryLanguage)
{
    morva::test::MapRecords records;
    // Four chara_ introductions are among the seen keys, with a story scene, a roulette key and a
    // duo, so the count at the end can check that only the introductions are taken.
    records.seen = { "story10", "map_roulette", "chara_kelp", "chara_pidge", "chara_zarra", "duo_zarra_kelp", "chara_quib" };
    for (const auto* language : everyLanguage)
    {
        SCOPED_TRACE (language);
        morva::test::MapGame game (records, 7, language);
        game->openMemories();
        // The game is advanced 20 frames before rendering.
        game.frames (20);
        const auto image = game.render();
        keep (image, juce::String ("memories_") + language + ".png");

        int intros = 0;
        for (const int index : game->getStory().getMemoryScenes())
        {
            const auto* scene = game->getStory().findScene (index);
            ASSERT_NE (scene, nullptr);
            if (! morva::game::isCastIntro (*scene))
                continue;
            ++intros;
            // The id after the first underscore, so "chara_kelp" gives "kelp".
            const auto id = scene->id.fromFirstOccurrenceOf ("_", false, false);
            int kind = 0;
            // Linear search of castIds for that id, giving the cast index that getCastDisplayName
            // takes.
            while (kind < morva::game::castKindCount && id != morva::game::castIds[(size_t) kind])
                ++kind;
            // The English texts call a friend by its id with a capital.
            const auto latin = id.substring (0, 1).toUpperCase() + id.substring (1);
            // Both the row's title and the cast's display name must be the capitalised id, e.g.
            // "kelp" gives "Kelp", whatever the language.
            EXPECT_EQ (morva::game::getMemoryTitle (*scene), latin) << scene->id;
            EXPECT_EQ (juce::String (morva::game::getCastDisplayName (kind)), latin);
        }
        // Counted over every language: only the four chara_ records count as introductions.
        EXPECT_EQ (intros, 4) << "the four introductions seen";
    }
}

TEST (SceneScreenshots, ADuosPageBeingTyped)
{
    // At 1.52 s the first line is still being typed. By 2.2 s it is complete, which gives the full
    // count to compare against.
    const auto typing = renderScene ("duo_zarra_kelp", 1.52);
    const auto typed = renderScene ("duo_zarra_kelp", 2.2);
    ASSERT_TRUE (typing.isValid() && typed.isValid());
    keep (typing, "duo_typing.png");
    EXPECT_EQ (typing.getPixelAt (60, 300).getARGB(), red) << "a duo's window is red";
    const juce::Rectangle<int> firstLine { 40, 180, 244, 26 };
    // Light pixels of the first line in each frame. A smaller non-zero count while typing shows
    // part of the line has appeared.
    const int shown = countColour (typing, firstLine, light), all = countColour (typed, firstLine, light);
    EXPECT_GT (shown, 0);
    EXPECT_LT (shown, all) << "part of the line is typed";
    // Each 64-pixel box is centred on the given x: 64 + 32 = 96 and 192 + 32 = 224.
    EXPECT_GT (countNot (typing, { 64, 48, 64, 64 }, sky), 500) << "the speaker at x 96";
    EXPECT_GT (countNot (typing, { 192, 48, 64, 64 }, sky), 500) << "the partner at x 224";
}

TEST (SceneScreenshots, AGatheringsPaperPlanes)
{
    // Three taps, at 3.0, 4.5 and 6.0 s, before the frame at 6.5 s.
    const auto image = renderScene ("gather_all", 6.5, { 3.0, 4.5, 6.0 });
    ASSERT_TRUE (image.isValid());
    keep (image, "gathering_planes.png");
    EXPECT_EQ (image.getPixelAt (60, 400).getARGB(), red) << "the low window of a gathering";
    // Something other than red must be drawn in the strip across the window at y 200.
    EXPECT_EQ (countNot (image, { 36, 200, 248, 16 }, red) > 0, true);
    // The top 136 rows must hold light pixels: the planes.
    EXPECT_GT (countColour (image, { 0, 0, 320, 136 }, light), 40) << "planes in the air";
}

TEST (SceneScreenshots, AQuestionWithItsTwoAnswers)
{
    // The frame is rendered at 8.0 s after taps at 3.5, 5.0 and 6.5 s.
    const auto image = renderScene ("story10", 8.0, { 3.5, 5.0, 6.5 });
    ASSERT_TRUE (image.isValid());
    keep (image, "question_two_answers.png");
    // The two answer buttons have their left edges at x 24 and x 180.
    for (const int x : { 24, 180 })
    {
        EXPECT_EQ (image.getPixelAt (x, 74).getARGB(), 0xff000000) << "a black answer bubble at " << x;
        EXPECT_GT (countColour (image, { x, 36, 120, 30 }, light), 40) << "its text";
    }
    // A point between the two buttons and below them is still background.
    EXPECT_EQ (image.getPixelAt (160, 100).getARGB(), sky) << "between and below the buttons";
}

TEST (SceneScreenshots, AQuestionThatLeadsToTheMapHasOneButton)
{
    // The frame is rendered at 4.5 s after taps at 1.5 and 3.0 s.
    const auto image = renderScene ("story20", 4.5, { 1.5, 3.0 });
    ASSERT_TRUE (image.isValid());
    keep (image, "question_to_map.png");
    EXPECT_EQ (image.getPixelAt (100, 450).getARGB(), 0xff000000) << "the one button at the bottom";
    EXPECT_GT (countColour (image, { 100, 412, 120, 30 }, light), 60) << "\"To Map\"";
    EXPECT_EQ (image.getPixelAt (30, 50).getARGB(), sky) << "no buttons at the top";
}

TEST (SceneScreenshots, ThePracticeList)
{
    Painted p;
    // The third title is longer than a bubble, so it exercises the cut.
    const juce::StringArray titles { "Rescue order", "Make a POS", "An unusually long lesson title that cannot fit" };
    morva::game::drawPracticeList (p.graphics(), p.game().getSprites(), p.game().getGlyphFont(), titles, false);
    keep (p.picture(), "practice.png");
    EXPECT_EQ (p.picture().getPixelAt (50, 80).getARGB(), 0xff007800) << "a green bubble";
    // White at y 300 means no fourth bubble is drawn there.
    EXPECT_EQ (p.picture().getPixelAt (50, 300).getARGB(), 0xffffffff) << "only three lessons";
    // The outer 40 columns on each side, beside the third bubble, must hold no light ink, so the
    // long title does not run past its bubble.
    EXPECT_EQ (countColour (p.picture(), { 0, 170, 40, 40 }, light) + countColour (p.picture(), { 280, 170, 40, 40 }, light), 0)
        << "the long title is cut to its bubble";

    const auto& font = p.game().getGlyphFont();
    // fitPracticeTitle must give the longest cut: it fits in 240 pixels at scale 2, and one more
    // character would not.
    const auto cut = morva::game::fitPracticeTitle (font, titles[2]);
    EXPECT_LE (morva::game::getPixelTextWidth (font, cut, 2), 240);
    EXPECT_GT (morva::game::getPixelTextWidth (font, cut + "x", 2), 240);
    // A title that already fits comes back unchanged.
    EXPECT_EQ (morva::game::fitPracticeTitle (font, juce::String::repeatedString ("W", 1)), "W");
}

TEST (SceneScreenshots, TheStageCodeEntryTurnsOkGreenWithTheFifthFriend)
{
    // Four friends entered against five, to show the OK colour appears only with the fifth.
    for (int entered : { 4, 5 })
    {
        Painted p;
        morva::game::StageCodeEntryState entry;
        entry.open = true;
        entry.entered = entered;
        for (int i = 0; i < entered; ++i)
            entry.symbols[(size_t) i] = (i * 3) % 8;
        entry.textClock = 0.5f;
        morva::game::drawStageCodeEntry (p.graphics(), p.game().getSprites(), p.game().getGlyphFont(), entry, 1.0f);
        if (entered == 5)
            keep (p.picture(), "stage_code_entry.png");
        // The green 0xff1a9e46 may appear in the OK area only when five are entered.
        EXPECT_EQ (countColour (p.picture(), { 220, 380, 50, 20 }, 0xff1a9e46) > 0, entered == 5) << entered;
        // Slots are 36 pixels apart from x 71, so the fourth is at 71 + 108 = 179. The colour of
        // pixel (0, 0) serves as the background it is compared with.
        EXPECT_GT (countNot (p.picture(), { 71 + 36 * 3, 190, 32, 32 }, p.picture().getPixelAt (0, 0).getARGB()), 100)
            << "the fourth slot holds a friend";
    }
}

TEST (SceneScreenshots, ThePhoneInvitation)
{
    Painted p;
    morva::game::drawPhoneInvitation (p.graphics(), p.game().getSprites(), p.game().getGlyphFont(), { 2, 0.2f, 1, 0.0f, 1 });
    keep (p.picture(), "phone_invitation.png");
    EXPECT_EQ (p.picture().getPixelAt (30, 300).getARGB(), 0xff000000) << "the black frame";
    // Four lines of text, each 26 pixels tall, starting at y 140, 180, 220 and 260.
    for (const int y : { 140, 180, 220, 260 })
        EXPECT_GT (countColour (p.picture(), { 16, y, 288, 26 }, light), 40) << "a line at " << y;
    // The 12 by 16 box at x 176 beside No must hold a mark, and the same box at x 52 beside Yes
    // must not.
    EXPECT_GT (countNot (p.picture(), { 176, 268, 12, 16 }, 0xff000000), 10) << "the mark beside No";
    EXPECT_EQ (countNot (p.picture(), { 52, 268, 12, 16 }, 0xff000000), 0) << "none beside Yes";

    Painted flash;
    // A second record, drawn on a fresh frame, checks the first look of the invitation.
    morva::game::drawPhoneInvitation (flash.graphics(), flash.game().getSprites(), flash.game().getGlyphFont(), { 1, 0.0f, 0, 0.0f, 1 });
    EXPECT_EQ (countNot (flash.picture(), { 16, 136, 288, 164 }, 0xff000000), 0) << "it opens on a flat black frame";
}

TEST (SceneScreenshots, AQrCodeOf25ModulesHasSixPixelCellsCentredOnTheCard)
{
    Painted p;
    morva::game::QrModules modules (25, std::vector<bool> (25, false));
    for (int i = 0; i < 25; ++i)
        modules[(size_t) i][(size_t) i] = modules[0][(size_t) i] = true;
    morva::game::PhonePanels::paintQrPanel (p.graphics(), modules, "http://192.168.1.20:45789/0123456789abcdef0123456789abcdef/",
                                            p.game().getUiText (22), p.game().getUiText (23));
    keep (p.picture(), "qr_panel_25.png");
    // 150 pixels on the 320-pixel screen: (320 - 150) / 2 = 85, rounded down to the even 84.
    const auto& image = p.picture();
    const int left = 84;
    // Pixel (84, 126) is the top-left corner of cell (0, 0).
    EXPECT_EQ (image.getPixelAt (left, 126), juce::Colours::black) << "the first cell's corner";
    EXPECT_EQ (image.getPixelAt (left - 1, 126), juce::Colours::white);
    // Row 0 is all dark, so its last cell ends at 84 + 149 = 233. Its sixth row of pixels is y
    // 131.
    EXPECT_EQ (image.getPixelAt (left + 150 - 1, 126 + 5), juce::Colours::black) << "25 cells of 6 make 150";
    EXPECT_EQ (image.getPixelAt (left + 150, 126), juce::Colours::white);
    // Cell (1, 1) of the diagonal starts at (90, 132). The pixel to its left belongs to cell (1,
    // 0), which is light.
    EXPECT_EQ (image.getPixelAt (left + 6, 126 + 6), juce::Colours::black) << "the diagonal's second cell";
    EXPECT_EQ (image.getPixelAt (left + 5, 126 + 6), juce::Colours::white);
}
