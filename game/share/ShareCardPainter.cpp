/*
 * Paints a shareable 320 x 480 card in one of two layouts, a photo card or a list card, picked by
 * the card's layout number. The same card is used in three ways. drawShareCard paints it whole.
 * paintShareCardOnScreen redraws the photo and logo at the screen's scale and puts the corner
 * controls and toast on a kept overlay. renderShareCardImage paints the card, enlarges it three
 * times and redraws the photo and logo from their full-size pictures. The capturing and logoApart
 * flags in ShareCardLook decide which parts each pass draws, so one set of helpers serves all
 * three. Most positions are kept on a 2-pixel grid.
 */
#include "ShareCardPainter.h"

#include "core/CastNames.h"
#include "core/GameNumbers.h"
#include "paint/PixelDrawing.h"
#include "paint/PixelFonts.h"
#include "paint/RoundButton.h"
#include "paint/TimeCurves.h"
#include "sprites/GameSprites.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <cmath>

namespace morva::game
{
namespace
{
// Packed as 0xAARRGGBB for juce::Colour; each has a full alpha byte, so every colour is opaque.
constexpr juce::uint32 ink = 0xff111111, light = 0xfff7f7f7, dateOrange = 0xffff8a24, tagGrey = 0xff888888,
                       listPaper = 0xfff3ead2, listRed = 0xffc8321e, listRule = 0xffb8ab8a, photoRed = 0xffd02828,
                       glint = 0xfff8b800;
// The photo band is 204 pixels tall on the 320-wide card and 612 (204 x 3) in the saved picture;
// photoWidth x photoHeight caps the region of the source photo that is used.
constexpr int photoWidth = 1280, photoHeight = 816, photoBand = 204;
// Row numbers passed to getUiText together with the look's language.
constexpr int titleRow = 25, counterWordRow = 26, savedRow = 27;

using DigitRows = std::array<const char*, 14>;
// Ten big digits of 10 x 14 cells, each cell 2 x 2 pixels.
constexpr std::array<DigitRows, 10> bigDigitFont { {
    { "..######..", ".########.", "##......##", "##......##", "##......##", "##......##", "##......##",
      "##......##", "##......##", "##......##", "##......##", "##......##", ".########.", "..######.." },
    { "....##....", "..####....", ".#####....", "....##....", "....##....", "....##....", "....##....",
      "....##....", "....##....", "....##....", "....##....", "....##....", ".########.", ".########." },
    { "..######..", ".########.", "##......##", "........##", "........##", ".......##.", ".....###..",
      "...###....", "..##......", ".##.......", "##........", "##........", "##########", "##########" },
    { "..######..", ".########.", "##......##", "........##", "........##", "....#####.", "....#####.",
      "........##", "........##", "........##", "........##", "##......##", ".########.", "..######.." },
    { "......##..", ".....###..", "....####..", "...##.##..", "..##..##..", ".##...##..", "##....##..",
      "##....##..", "##########", "##########", "......##..", "......##..", "......##..", "......##.." },
    { "##########", "##########", "##........", "##........", "##........", "########..", "#########.",
      "........##", "........##", "........##", "........##", "##......##", ".########.", "..######.." },
    { "..######..", ".########.", "##......##", "##........", "##........", "########..", "#########.",
      "##......##", "##......##", "##......##", "##......##", "##......##", ".########.", "..######.." },
    { "##########", "##########", "##......##", "........##", ".......##.", "......##..", ".....##...",
      "....##....", "....##....", "....##....", "....##....", "....##....", "....##....", "....##...." },
    { "..######..", ".########.", "##......##", "##......##", "##......##", ".########.", ".########.",
      "##......##", "##......##", "##......##", "##......##", "##......##", ".########.", "..######.." },
    { "..######..", ".########.", "##......##", "##......##", "##......##", "##......##", ".#########",
      "..########", "........##", "........##", "........##", "##......##", ".########.", "..######.." },
} };

using IconRows = std::array<const char*, 9>;
// Each icon is 12 x 9 cells, so 24 x 18 pixels through drawCells; the pressed one is drawn 2
// pixels lower than the open one.
constexpr IconRows cameraOpen { "...####.....", "############", "#..........#", "#...####...#", "#..#....#..#",
                                "#..#....#..#", "#...####...#", "#..........#", "############" };
constexpr IconRows cameraPressed { "...####.....", "############", "#..........#", "#...####...#", "#..######..#",
                                   "#..######..#", "#...####...#", "#..........#", "############" };

// Integer division truncates toward zero, so positive values round down (7 -> 6) and negative ones
// round up (-3 -> -2); either way the result lands on the 2-pixel grid.
int evenDown (int v) noexcept
{
    return v / 2 * 2;
}

// Each row string is read up to its terminating zero, so rows can differ in length; a '#' fills a
// 2 x 2 block and any other character leaves a gap.
template <size_t N>
void drawCells (juce::Graphics& g, const std::array<const char*, N>& rows, int x, int y, juce::uint32 colour)
{
    g.setColour (juce::Colour (colour));
    for (size_t r = 0; r < N; ++r)
        for (int c = 0; rows[r][c] != 0; ++c)
            if (rows[r][c] == '#')
                g.fillRect (x + 2 * c, y + 2 * (int) r, 2, 2);
}

// Layout 2 is the list card; every other layout value paints the photo card.
bool isPhotoCard (const ShareCardLook& look) noexcept
{
    return look.card.layout != 2;
}

// Game strings are held as UTF-8 std::string and have to be decoded before JUCE draws them.
juce::String text (const std::string& s)
{
    return juce::String::fromUTF8 (s.c_str());
}

/** A line in the glyph font whose left edge is at x. */
void drawTextFrom (juce::Graphics& g, const GlyphFont& glyphs, const juce::String& s, int leftX, int y, juce::uint32 colour,
                   GlyphChoice choice = GlyphChoice::languageFirst)
{
    // drawPixelText is given leftX plus half the measured width, so a line that drawPixelText
    // centres starts at leftX; width and draw both use scale 2 and the same glyph choice.
    const int width = getPixelTextWidth (glyphs, s, 2, choice);
    drawPixelText (g, glyphs, s, leftX + width / 2, y, colour, 2, choice);
}

void drawPhotoStretched (juce::Graphics& g, const juce::Image& photo, juce::Rectangle<float> area)
{
    // With no photo the band keeps whatever was painted under it.
    if (! photo.isValid())
        return;
    // The opaque colour makes drawImage draw at full opacity, and the saved state puts the
    // caller's colour and resampling back afterwards.
    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Only the top-left source region, at most 1280 x 816, is stretched into area: a larger photo
    // is cropped to that size and a smaller one is used whole.
    const int w = std::min (photoWidth, photo.getWidth()), h = std::min (photoHeight, photo.getHeight());
    g.drawImage (photo, juce::roundToInt (area.getX()), juce::roundToInt (area.getY()), juce::roundToInt (area.getWidth()),
                 juce::roundToInt (area.getHeight()), 0, 0, w, h);
}

/** The logo picture's height when drawn 140 pixels wide; 0 without it. */
float logoHeightFor140 (const GameSprites& sprites)
{
    const auto& logo = sprites.logoPlain();
    // Keeps the logo's aspect ratio: a 70 x 20 logo gives 140 * 20 / 70 = 40. The zero result
    // tells callers to skip the logo and its backing.
    return logo.isValid() && logo.getWidth() > 0 ? 140.0f * (float) logo.getHeight() / (float) logo.getWidth() : 0.0f;
}

void drawShareLogo (juce::Graphics& g, const GameSprites& sprites, juce::Rectangle<float> area)
{
    const auto& logo = sprites.logoPlain();
    // A zero-height area, which comes from logoHeightFor140 returning 0, draws nothing.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || ! logo.isValid())
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (logo, area, juce::RectanglePlacement::stretchToFit);
}

void drawShareStats (juce::Graphics& g, const ShareCardLook& look, int y, juce::uint32 first, juce::uint32 second, int x, int align)
{
    drawTinyText (g, "HI-SCORE " + juce::String (look.hiScore), x, y, first, align);
    drawTinyText (g, "MEDAL " + juce::String (look.medals) + "/768   STAGE " + juce::String (look.starredStages) + "/256", x, y + 14,
                  second, align);
}

juce::Image castSprite (const ShareCardLook& look, int kind)
{
    // A kind with no tally yet shows its grey image, and any other kind shows frame 0, 0 of its
    // sprite.
    return look.tallies[(size_t) kind] < 1 ? look.sprites.castGreyImage (kind) : look.sprites.castFrame (kind, 0, 0);
}

void drawShareCastGrid (juce::Graphics& g, const ShareCardLook& look, int y, juce::uint32 colour)
{
    for (int i = 0; i < 8; ++i)
    {
        // Four columns 76 pixels apart and two rows 60 apart. For i = 5: c = 1, r = 1, so the
        // sprite sits at x 106, y + 60, and its count is centred at x 122, the middle of the
        // 32-pixel sprite.
        const int kind = shareCastOrder[(size_t) i], c = i % 4, r = i / 4;
        g.setColour (juce::Colours::black);
        drawSprite (g, castSprite (look, kind), (float) (30 + 76 * c), (float) (y + 60 * r), 32);
        // Capped at 99999 so that each count stays inside its 76-pixel column.
        const auto count = text (formatWithCommasCapped (look.tallies[(size_t) kind], 99999));
        drawPixelText (g, look.glyphs, count, 46 + 76 * c, y + 32 + 60 * r, colour, 2);
    }
}

void drawPhotoCard (juce::Graphics& g, const ShareCardLook& look)
{
    // The whole card is filled white and then the band area is filled white again, so while the
    // photo is null the band is white.
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::white);
    g.fillRect (0, 0, 320, photoBand);
    drawPhotoStretched (g, getShownSharePhoto (look), { 0.0f, 0.0f, 320.0f, (float) photoBand });
    // Controls are drawn after the photo so that they sit on top of it.
    drawShareCardControls (g, look);
    drawTinyText (g, look.date, 312, 208, dateOrange, alignRight);
    drawPixelText (g, look.glyphs, getUiText (titleRow, look.language), 160, 220, ink, 2);
    drawSavedTotal (g, look, 250, photoRed);
    drawShareStats (g, look, 286, 0xff222222, 0xff666666, 160, alignCentre);
    drawShareCastGrid (g, look, 316, photoRed);
    drawPixelText (g, look.glyphs, "#Bimsy", 160, 440, tagGrey, 2);
}

void drawListRows (juce::Graphics& g, const ShareCardLook& look)
{
    // One dotted rule under each of the eight rows: 2 x 2 dots every 4 pixels from x 18 to 302,
    // which is 72 dots per rule.
    g.setColour (juce::Colour (listRule));
    for (int i = 0; i < 8; ++i)
        for (int x = 18; x <= 302; x += 4)
            g.fillRect (x, 212 + 30 * i, 2, 2);

    for (int i = 0; i < 8; ++i)
    {
        // The row's text sits 4 pixels below its sprite's top. Cast names use only the built-in
        // glyphs, whatever the language.
        const int kind = shareCastOrder[(size_t) i], y = 186 + 30 * i;
        g.setColour (juce::Colours::black);
        drawSprite (g, castSprite (look, kind), 18.0f, (float) (182 + 30 * i), 32);
        drawTextFrom (g, look.glyphs, juce::String::fromUTF8 (getCastDisplayName (kind)), 56, y, ink, GlyphChoice::builtInOnly);
        const auto count = text (formatWithCommasCapped (look.tallies[(size_t) kind], 999999));
        // Right-aligns the count to about x 306. The left edge is snapped even, so the right edge
        // can move by 1 pixel. Counts are capped at 999999.
        drawTextFrom (g, look.glyphs, count, evenDown (306 - getPixelTextWidth (look.glyphs, count, 2)), y, listRed);
    }
}

void drawListCard (juce::Graphics& g, const ShareCardLook& look)
{
    // A 2-pixel border inset 2 pixels from each edge of the paper fill.
    g.fillAll (juce::Colour (listPaper));
    g.setColour (juce::Colour (listRed));
    g.drawRect (2, 2, 316, 476, 2);
    drawShareCardControls (g, look);
    drawPixelText (g, look.glyphs, getUiText (titleRow, look.language), 160, 120, ink, 2);
    drawSavedTotal (g, look, 150, listRed);
    drawListRows (g, look);
    drawShareStats (g, look, 430, 0xff222222, 0xff444444, 12, alignLeft);
    drawTinyText (g, look.date, 12, 460, dateOrange, alignLeft);
    // Right-aligns the tag to x 308, the same way as the row counts.
    drawTextFrom (g, look.glyphs, "#Bimsy", 308 - getPixelTextWidth (look.glyphs, "#Bimsy", 2), 446, tagGrey);
}

void drawListLogo (juce::Graphics& g, const GameSprites& sprites)
{
    // Drawn at twice the picture's size from (6, 6). Unlike the photo card's logo, it is drawn
    // even when logoApart is set.
    const auto& logo = sprites.logoClean();
    if (! logo.isValid())
        return;
    g.setColour (juce::Colours::black);
    drawImageScaled (g, logo, 6, 6, 2 * logo.getWidth(), 2 * logo.getHeight());
}

void drawCloseButton (juce::Graphics& g, const ShareCardLook& look, juce::uint32 buttonColour)
{
    g.setColour (juce::Colour (buttonColour));
    g.fillRect (286, 8, 28, 28);
    if (! look.sprites.smallMarkWhite().isValid())
        return;
    // While a transition runs the mark stays still: it does not hop, and -1.0 is passed in place
    // of the play clock. It also does not hop while a capture timer runs.
    const bool still = look.card.transitionTimer > 0.0f;
    const int hop = still || look.card.captureTimer >= 0.0f ? 0 : idleHopOffset (look.playClock);
    drawChibiPos (g, look.sprites.smallMarkCells(), 294, 14 - hop, ink, buttonColour, still ? -1.0f : look.playClock, 0);
}

juce::uint32 buttonColourOf (const ShareCardLook& look) noexcept
{
    // Matches each card's own fill: white on the photo card, listPaper on the list card.
    return isPhotoCard (look) ? 0xffffffff : listPaper;
}
} // namespace

juce::Image getShownSharePhoto (const ShareCardLook& look)
{
    const auto& card = look.card;
    // A capture never waits for the reveal and shows the finished photo directly.
    if (look.capturing)
        return look.sprites.shareBackground (card.lineArt ? 1 : 0);
    // On screen the card's clock sets the order of the reveal. For example, clock 0.05 gives no
    // photo, 0.2 gives picture 1, and 0.5 gives picture 0 unless lineArt keeps it at 1.
    if (card.clock < 0.1f)
        return {};
    return look.sprites.shareBackground (card.clock < 0.24f || card.lineArt ? 1 : 0);
}

void drawSavedTotal (juce::Graphics& g, const ShareCardLook& look, int y, juce::uint32 colour)
{
    std::int64_t total = 0;
    // Adding with saturation stops eight large tallies from overflowing; the formatter then caps
    // the total at 9999999.
    for (const auto t : look.tallies)
        total = addSaturating (total, t);
    const auto number = text (formatWithCommasCapped (total, 9999999));
    const auto unit = getUiText (counterWordRow, look.language);

    int numberWidth = 0;
    // A digit takes 24 pixels (10 cells x 2 plus a 4-pixel gap) and a comma takes 8, so "1,234"
    // measures 4 x 24 + 8 = 104.
    for (const auto c : number)
        numberWidth += c == ',' ? 8 : 24;
    const int unitWidth = unit.isEmpty() ? 0 : getPixelTextWidth (look.glyphs, unit, 2) + 6;
    // Subtracting 4 drops the gap after the last digit. With "1,234" and a unit 34 pixels wide
    // (unitWidth 40): 160 - (100 + 40) / 2 = 90, so x0 is 90 and the unit starts at 196.
    const int x0 = evenDown (160 - (numberWidth - 4 + unitWidth) / 2);

    int x = x0;
    for (const auto c : number)
    {
        if (c == ',')
        {
            g.setColour (juce::Colour (colour));
            // The comma is a 4 x 4 block with a 2 x 2 tail under it, both below the digits'
            // baseline.
            g.fillRect (x, y + 22, 4, 4);
            g.fillRect (x + 2, y + 26, 2, 2);
            x += 8;
            continue;
        }
        // Any other character is not drawn but still moves x on by a digit's width, so it matches
        // the measured width.
        if (c >= '0' && c <= '9')
            drawCells (g, bigDigitFont[(size_t) (c - '0')], x, y, colour);
        x += 24;
    }
    if (unit.isNotEmpty())
        drawTextFrom (g, look.glyphs, unit, x0 + numberWidth + 2, y + 4, colour);
}

void drawShareCameraButton (juce::Graphics& g, const ShareCardLook& look)
{
    g.setColour (juce::Colour (buttonColourOf (look)));
    g.fillRect (286, 44, 28, 28);
    // Resting uses p = 9, which is outside both windows below, so the open icon shows without a
    // glint. Otherwise the icon cycles every 2.4 s: pressed for 0.12 s, then the glint until 0.3
    // s. For example, playClock 4.9 gives p = 0.1, so the icon is pressed.
    const bool resting = look.card.clock < 0.24f || look.card.captureTimer >= 0.0f;
    const float p = resting ? 9.0f : std::fmod (look.playClock, 2.4f);
    if (p < 0.12f)
        drawCells (g, cameraPressed, 288, 50, ink);
    else
        drawCells (g, cameraOpen, 288, 48, ink);
    if (p >= 0.12f && p < 0.3f)
    {
        g.setColour (juce::Colour (glint));
        g.fillRect (308, 40, 2, 2);
        g.fillRect (312, 42, 2, 2);
        g.fillRect (314, 46, 2, 2);
    }
}

void drawShareCardControls (juce::Graphics& g, const ShareCardLook& look)
{
    // On the photo card the plain logo is drawn here only when no caller draws it separately at a
    // higher resolution.
    if (! isPhotoCard (look))
        drawListLogo (g, look.sprites);
    else if (! look.logoApart)
        drawShareLogo (g, look.sprites, { 6.0f, 6.0f, 140.0f, logoHeightFor140 (look.sprites) });

    // A capture gets the logo but no buttons.
    if (look.capturing)
        return;
    drawShareCameraButton (g, look);
    drawCloseButton (g, look, buttonColourOf (look));
    g.setColour (juce::Colours::black);
}

void drawSavedToast (juce::Graphics& g, const ShareCardLook& look)
{
    if (look.card.toastTimer < 0.0f || look.capturing)
        return;
    const auto saved = getUiText (savedRow, look.language);
    // At least 160 pixels wide, or the text plus 48 pixels of padding. For example, text 100
    // pixels wide gives 160, placed at x 80.
    const int width = evenDown (std::max (160, getPixelTextWidth (look.glyphs, saved, 2) + 48));
    g.setColour (juce::Colours::black);
    drawBubbleFrame (g, look.sprites.bubble(), evenDown ((320 - width) / 2), 420, width, 48, false);
    drawPixelText (g, look.glyphs, saved, 160, 432, light, 2);
}

void drawShareCard (juce::Graphics& g, const ShareCardLook& look)
{
    if (isPhotoCard (look))
        drawPhotoCard (g, look);
    else
        drawListCard (g, look);

    if (look.capturing)
        return;
    drawSavedToast (g, look);
    // For the first 0.1 s of a capture, white covers the whole card.
    if (look.card.captureTimer >= 0.0f && look.card.captureTimer < 0.1f)
        g.fillAll (juce::Colours::white); // the shutter's flash
    g.setColour (juce::Colours::black);
}

void paintShareCardOnScreen (juce::Graphics& g, const ShareCardLook& look, juce::Rectangle<float> screenArea, juce::Image& overlayImage)
{
    // While the flash lasts nothing is drawn here, so the white frame stays visible.
    if (look.card.captureTimer >= 0.0f && look.card.captureTimer < 0.1f)
        return; // the frame below shows the flash

    // All card coordinates are multiplied by s. For example, a 960-wide area gives s = 3 and a
    // 612-pixel photo band.
    const float s = screenArea.getWidth() / 320.0f, x = screenArea.getX(), y = screenArea.getY();
    if (isPhotoCard (look))
    {
        const auto photo = getShownSharePhoto (look);
        drawPhotoStretched (g, photo, { x, y, 320.0f * s, (float) photoBand * s });
        if (const float h = logoHeightFor140 (look.sprites); h > 0.0f)
        {
            // Without a photo, a white backing 1 pixel larger on each side keeps the logo off
            // whatever lies beneath.
            if (! photo.isValid())
            {
                g.setColour (juce::Colours::white);
                g.fillRect (juce::Rectangle<float> (x + 5.0f * s, y + 5.0f * s, 142.0f * s, (h + 2.0f) * s));
            }
            drawShareLogo (g, look.sprites, { x + 6.0f * s, y + 6.0f * s, 140.0f * s, h * s });
        }
    }

    // The overlay is made once and then cleared on every paint, so nothing from the last frame
    // remains. The copy sets logoApart so that the overlay leaves out the photo logo already drawn
    // above.
    if (! overlayImage.isValid())
        overlayImage = juce::Image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
    overlayImage.clear (overlayImage.getBounds());
    {
        auto apart = look;
        apart.logoApart = true;
        juce::Graphics og (overlayImage);
        drawShareCardControls (og, apart);
        drawSavedToast (og, apart);
    }
    juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // Low resampling keeps the enlarged overlay's pixel cells sharp.
    g.drawImage (overlayImage, screenArea, juce::RectanglePlacement::stretchToFit);
}

juce::Image renderShareCardImage (ShareCardLook look)
{
    // The card is taken by value, so changing these flags leaves the caller's look as it was.
    look.capturing = true;
    look.logoApart = true;

    juce::Image card (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
    {
        juce::Graphics g (card);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        drawShareCard (g, look);
    }
    // A separate transparent layer holds the list logo and is laid over last, after the enlarged
    // card. It stays empty on the photo card.
    juce::Image smallLogo (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
    if (! isPhotoCard (look))
    {
        juce::Graphics g (smallLogo);
        drawListLogo (g, look.sprites);
    }

    juce::Image result (juce::Image::RGB, 960, 1440, true, juce::SoftwareImageType());
    juce::Graphics g (result);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // The card is stretched three times. On the photo card its band is then overdrawn from the
    // full photo, 204 x 3 = 612 tall, and the logo is placed at 6 x 3 = 18 with width 140 x 3 =
    // 420.
    g.drawImage (card, { 0.0f, 0.0f, 960.0f, 1440.0f }, juce::RectanglePlacement::stretchToFit);
    if (isPhotoCard (look))
    {
        drawPhotoStretched (g, look.sprites.shareBackground (look.card.lineArt ? 1 : 0), { 0.0f, 0.0f, 960.0f, 612.0f });
        if (const float h = logoHeightFor140 (look.sprites); h > 0.0f)
            drawShareLogo (g, look.sprites, { 18.0f, 18.0f, 420.0f, 3.0f * h });
    }
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setColour (juce::Colours::black);
    g.drawImage (smallLogo, { 0.0f, 0.0f, 960.0f, 1440.0f }, juce::RectanglePlacement::stretchToFit);
    return result;
}

} // namespace morva::game
