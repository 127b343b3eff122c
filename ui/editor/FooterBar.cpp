// The footer strip, its row tabs and buttons, and the header strips of folded rows.

#include "FooterBar.h"

#include "ColourFunctions.h"
#include "EditorClock.h"
#include "EditorParameters.h"
#include "RackDrawing.h"
#include "RackRows.h"
#include "RowFolding.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

using namespace morva::rackdraw;
using morva::rack::numRows;

namespace
{
// One entry per rack row: the title printed on its folded strip, the parameter ID of its power
// switch for parameters.isOn, and the switch's y, to which paintGlidingLamps adds 87 for the
// lamp's resting height.
struct RowLook
{
    const char* title;
    const char* power;
    int switchY;
};

// Indexed by row number, so it needs an entry for every row below numRows, in rack order.
constexpr RowLook rowLooks[] {
    { "TRIM", "trim_on", 93 }, { "MRV-RIDE", "even_on", 162 }, { "MRV-EQ", "eq_on", 238 },
    { "MORVA", "comp_on", 397 }, { "MRV-S2", "st_on", 553 }, { "MRV-L2", "lim_on", 710 },
};

// Starts from the LCD text colour, limited against the control face when the theme asks. A
// tabTintBrightness below 1 darkens and also desaturates by 0.85; above 1 it brightens, capped at
// full brightness; exactly 1 leaves the colour as it is.
juce::Colour tabTint()
{
    auto base = ThemePalette::highlightUsesLcdText ? limitBrightness (ThemePalette::lcdText, ThemePalette::controlFace)
                                                   : ThemePalette::lcdText;
    const float f = ThemePalette::tabTintBrightness;
    if (f < 1.0f)
    {
        base = base.withBrightness (juce::jmin (1.0f, base.getBrightness() * f));
        base = base.withSaturation (juce::jmin (1.0f, base.getSaturation() * 0.85f));
    }
    else if (f > 1.0f)
    {
        base = base.withBrightness (juce::jmin (1.0f, base.getBrightness() * f));
    }
    return base;
}

// Moves each channel 7/27 of the way toward 255 and keeps alpha: a channel of 100 becomes 255 -
// 155 * 20 / 27 = 255 - 114 = 141 in integer arithmetic.
juce::Colour lightened (juce::Colour c)
{
    auto lift = [] (juce::uint8 v) { return (juce::uint8) (255 - (255 - v) * 20 / 27); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

// tickTabFlash clears the flash once more than this has passed; paintRowHighlights fades its veil
// out within 420 ms, so the veil is already gone when the flash is cleared.
constexpr juce::uint32 tabFlashMs = 450;

/** The coffee button's icon: a cup on its saucer. */
void paintCup (juce::Graphics& g, juce::Rectangle<float> b, juce::Colour icon)
{
    const float x = b.getX(), y = b.getY();
    juce::Path cup;
    cup.startNewSubPath (x + 4.5f, y + 2.2f);
    cup.lineTo (x + 13.5f, y + 2.2f);
    cup.lineTo (x + 12.1f, y + 8.6f);
    cup.lineTo (x + 5.9f, y + 8.6f);
    cup.closeSubPath();
    g.setColour (icon);
    g.strokePath (cup, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved));
    juce::Path handle;
    // The handle is an arc on the cup's right side, from 0.35 to 2.75 radians.
    handle.addCentredArc (x + 13.6f, y + 4.9f, 2.4f, 2.4f, 0.0f, 0.35f, 2.75f, true);
    g.strokePath (handle, juce::PathStrokeType (1.05f));
    g.setColour (alphaTimes (icon, 0.75f));
    g.drawLine (x + 5.8f, y + 4.1f, x + 12.5f, y + 4.1f, 0.9f);
    g.setColour (icon);
    // The saucer line, wider than the cup.
    g.drawLine (x + 3.0f, y + 11.4f, x + 15.4f, y + 11.4f, 1.2f);
}
} // namespace

FooterBar::FooterBar (juce::Component& e, EditorParameters& p, const RowFolding& f, const EditorClock& c)
    : editor (e), parameters (p), folding (f), clock (c)
{
}

//==============================================================================
juce::Rectangle<int> FooterBar::getStripBounds() const
{
    // Rows folded anywhere lift the footer by the folded height of all rows. With fewer than two
    // rack rows the height is zero, so there is no footer.
    return { 0, morva::rack::rackBottom - folding.getFoldedHeightAbove (numRows), morva::rack::designWidth,
             countRackRows() >= 2 ? morva::rack::footerHeight : 0 };
}

juce::Rectangle<int> FooterBar::getRowTabBounds (int row) const
{
    // A row of zero height is not in the rack and gets no tab.
    if (rackRowRect (row).getHeight() <= 0)
        return {};
    // Counting only the rows present before this one packs the tabs with no gaps.
    int before = 0;
    for (int j = 0; j < row; ++j)
        before += rackRowRect (j).getHeight() > 0 ? 1 : 0;
    // Tabs are 14 wide on an 18 px pitch, so the run is count * 18 - 4 wide and centred on x 57.
    // With six rows: 57 - 104 / 2 = 5, so row 0 sits at x 5 and row 5 at x 95, ending at 109.
    const int x = 57 - (countRackRows() * 18 - 4) / 2 + 18 * before;
    return { x, 830 - folding.getFoldedHeightAbove (numRows), 14, 11 };
}

juce::Rectangle<int> FooterBar::getHelpButtonBounds() const
{
    // Empty bounds contain no point, so buttonAt finds no button without a footer.
    if (countRackRows() < 2)
        return {};
    // The three buttons are 24 wide on a 30 px pitch: 886, 916, 946.
    return { 886, 829 - folding.getFoldedHeightAbove (numRows), 24, 14 };
}

juce::Rectangle<int> FooterBar::getCoffeeButtonBounds() const
{
    if (countRackRows() < 2)
        return {};
    return { 916, 829 - folding.getFoldedHeightAbove (numRows), 24, 14 };
}

juce::Rectangle<int> FooterBar::getSettingsButtonBounds() const
{
    if (countRackRows() < 2)
        return {};
    return { 946, 829 - folding.getFoldedHeightAbove (numRows), 24, 14 };
}

FooterBar::Button FooterBar::buttonAt (juce::Point<int> p) const
{
    // Help is clickable only with every row shown and only past the middle of its fade, which
    // tickFades runs.
    if (folding.allUnitsShown() && helpAlpha > 0.5f && getHelpButtonBounds().contains (p))
        return Button::help;
    if (getCoffeeButtonBounds().contains (p))
        return Button::coffee;
    if (getSettingsButtonBounds().contains (p))
        return Button::settings;
    return Button::none;
}

int FooterBar::tabAt (juce::Point<int> p) const
{
    // Tabs exist only together with the footer.
    if (countRackRows() >= 2)
        for (int k = 0; k < numRows; ++k)
            if (getRowTabBounds (k).contains (p))
                return k;
    return -1;
}

int FooterBar::powerSpotAt (juce::Point<int> p) const
{
    for (int row = 0; row < numRows; ++row)
    {
        const auto strip = folding.getCollapsedHeaderBounds (row);
        if (strip.isEmpty())
            continue;
        // A folded row's lamp centre is 17 px below its strip top, on x 57; a point hits within 12
        // px, and the distance is truncated, so 12.9 still counts.
        const juce::Point<float> spot (57.0f, (float) strip.getY() + 17.0f);
        if ((int) p.toFloat().getDistanceFrom (spot) <= 12)
            return row;
    }
    return -1;
}

float FooterBar::getTabHover (int row) const noexcept
{
    // Rows out of range report no veil.
    return row >= 0 && row < numRows ? tabHover[(size_t) row] : 0.0f;
}

//==============================================================================
bool FooterBar::pointerMoved (juce::Point<int> p, bool tourRunning)
{
    const auto button = tourRunning ? Button::none : buttonAt (p);
    if (button != hoveredButton)
    {
        hoveredButton = button;
        editor.repaint (getStripBounds());
    }

    const int overTab = tabAt (p);
    // During the tour the hover state is forced off, but overTab stays raw, so the return value
    // still asks for a hand over a tab.
    const int tab = tourRunning ? -1 : overTab;
    if (tab != hoveredTab)
    {
        hoveredTab = tab;
        // The veil snaps to full on entry; tickFades only ever lowers veils, so they fade out but
        // never fade in.
        if (tab >= 0)
            tabHover[(size_t) tab] = 1.0f;
        // The whole editor repaints because a tab's veil lies over its row, not only over the
        // strip.
        editor.repaint();
    }
    return button != Button::none || overTab >= 0;
}

void FooterBar::pointerLeft()
{
    if (hoveredTab >= 0)
    {
        hoveredTab = -1;
        editor.repaint();
    }
    if (hoveredButton != Button::none)
    {
        hoveredButton = Button::none;
        // Button hover draws only inside the strip.
        editor.repaint (getStripBounds());
    }
}

void FooterBar::flashTab (int row)
{
    // A new click replaces any running flash and restarts its timer.
    flashedTab = row;
    flashedTabMs = clock.wallMs();
}

//==============================================================================
void FooterBar::tickTabFlash()
{
    if (flashedTab < 0)
        return;
    if (clock.wallMs() - flashedTabMs > tabFlashMs)
        flashedTab = -1;
    // Repainting on every tick while a flash runs lets paintRowHighlights draw each step of its
    // fade, and the cleared state.
    editor.repaint();
}

void FooterBar::tickFades()
{
    // Tab hover veils fade once the pointer has left their tab.
    bool changed = false;
    for (int k = 0; k < numRows; ++k)
    {
        auto& amount = tabHover[(size_t) k];
        const float target = hoveredTab == k ? 1.0f : 0.0f;
        if (amount > target)
        {
            // Falls 0.09 per tick, so a full veil is gone after 12 ticks.
            amount = juce::jmax (target, amount - 0.09f);
            changed = true;
        }
    }
    if (changed)
        editor.repaint();

    // The help button shows only with every row open.
    const float target = folding.allUnitsShown() ? 1.0f : 0.0f;
    if (std::abs (helpAlpha - target) > 0.001f)
    {
        // Steps 0.1 per tick toward its target, clamped to 0..1; the 0.001 tolerance stops the
        // steps once it lands.
        helpAlpha = juce::jlimit (0.0f, 1.0f, helpAlpha + (target > helpAlpha ? 0.1f : -0.1f));
        editor.repaint (getStripBounds());
    }
}

//==============================================================================
void FooterBar::paint (juce::Graphics& g, bool coffeeOpen) const
{
    // The folded strips and gliding lamps draw even when there is no footer.
    paintFoldedStrips (g);
    paintGlidingLamps (g);

    if (countRackRows() < 2)
        return;

    const int fy = morva::rack::rackBottom - folding.getFoldedHeightAbove (numRows);
    const auto bg = ThemePalette::windowBackground;
    // The footer is the window background darkened to 20/27 per channel: 54 becomes 40.
    g.setColour (juce::Colour ((juce::uint8) (bg.getRed() * 20 / 27), (juce::uint8) (bg.getGreen() * 20 / 27),
                               (juce::uint8) (bg.getBlue() * 20 / 27), bg.getAlpha()));
    g.fillRect (0, fy, 980, 18);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (ThemePalette::flatStyle ? 0 : 15)));
    // A one-pixel highlight along the footer's top edge, invisible in the flat style.
    g.fillRect (0, fy, 980, 1);

    const auto tint = tabTint();
    paintTabs (g, tint);
    paintButtons (g, tint, fy, coffeeOpen);
}

void FooterBar::paintFoldedStrips (juce::Graphics& g) const
{
    for (int i = 0; i < numRows; ++i)
    {
        const auto strip = folding.getCollapsedHeaderBounds (i);
        if (strip.isEmpty())
            continue;

        g.setColour (ThemePalette::dialogBackground);
        g.fillRect (strip);
        drawGrainLines (g, strip.toFloat(), false);
        // The dark line along the strip's bottom is drawn only when the strip reaches right of x
        // 0.
        if (strip.getRight() > 0)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
            g.fillRect (0, strip.getBottom() - 1, strip.getRight(), 1);
        }
        g.setColour (alphaTimes (ThemePalette::textAccent, 0.72f));
        g.setFont (morva::look::sansFont (13.0f, true));
        g.drawText (spaceLetters (rowLooks[i].title), juce::Rectangle<int> (134, strip.getY(), 400, strip.getHeight()),
                    juce::Justification::centredLeft, true);

        // The sheen is filled after the title, so it lies over the text too.
        if (ThemePalette::flatStyle)
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 8));
        else
            g.setGradientFill ({ juce::Colours::white.withAlpha ((juce::uint8) 13), 0.0f, (float) strip.getY(),
                                 juce::Colours::white.withAlpha ((juce::uint8) 3), 0.0f, (float) strip.getBottom(), false });
        g.fillRect (strip);
    }
}

void FooterBar::paintGlidingLamps (juce::Graphics& g) const
{
    for (int i = 0; i < numRows; ++i)
    {
        const auto row = rackRowRect (i);
        // Only rows in the rack that are at least slightly folded are drawn here.
        if (row.getHeight() <= 0 || folding.foldOf (i) <= 0.001f)
            continue;

        const bool on = parameters.isOn (rowLooks[i].power);
        const float above = (float) folding.getFoldedHeightAbove (i);
        const float yStrip = (float) row.getY() - above + 17.0f;
        const float ySwitch = (float) rowLooks[i].switchY - above + 87.0f;
        // Linear between the lamp's height on the switch at fold 0 and on the strip at fold 1,
        // minus 5 to turn the centre into the top of the 10 px lamp. With ySwitch 180, yStrip 100
        // and fold 0.5: (100 - 180) * 0.5 + 180 - 5 = 135.
        const float y = (yStrip - ySwitch) * folding.foldOf (i) + ySwitch - 5.0f;

        if (on && ! ThemePalette::flatStyle)
        {
            g.setColour (ThemePalette::switchLampOn.withAlpha ((juce::uint8) 89));
            // The 17 px halo and the 10 px lamp share the centre x 57 that powerSpotAt tests.
            g.fillEllipse (48.5f, y - 3.5f, 17.0f, 17.0f);
        }
        g.setColour (on ? ThemePalette::switchLampOn : ThemePalette::switchLampOff);
        g.fillEllipse (52.0f, y, 10.0f, 10.0f);
        g.setColour (juce::Colours::white.withAlpha (on ? 0.5f : 0.08f));
        g.fillEllipse (54.0f, y + 2.0f, 4.0f, 4.0f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 153));
        g.drawEllipse (52.0f, y, 10.0f, 10.0f, 1.0f);
    }
}

void FooterBar::paintTabs (juce::Graphics& g, juce::Colour tint) const
{
    for (int k = 0; k < numRows; ++k)
    {
        const auto tab = getRowTabBounds (k).toFloat();
        if (tab.isEmpty())
            continue;
        // A shown row gets a filled tab; a folded row gets an outline.
        if (folding.isShown (k))
        {
            g.setColour (hoveredTab == k ? lightened (tint) : tint);
            g.fillRoundedRectangle (tab, 3.0f);
        }
        else
        {
            if (hoveredTab == k)
            {
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
                g.fillRoundedRectangle (tab, 3.0f);
            }
            g.setColour (ThemePalette::textPrimary.withAlpha ((juce::uint8) (hoveredTab == k ? 255 : 217)));
            // The outline is inset by 0.7 so the 1.2 px stroke stays inside the tab.
            g.drawRoundedRectangle (tab.getX() + 0.7f, tab.getY() + 0.7f, juce::jmax (tab.getWidth() - 1.4f, 0.0f),
                                    juce::jmax (tab.getHeight() - 1.4f, 0.0f), 3.0f, 1.2f);
        }
    }
}

void FooterBar::paintButtons (juce::Graphics& g, juce::Colour tint, int fy, bool coffeeOpen) const
{
    // Help: a keyboard.
    if (helpAlpha > 0.01f)
    {
        const juce::Rectangle<float> b (886.0f, (float) fy + 2.0f, 24.0f, 14.0f);
        g.setColour ((hoveredButton == Button::help ? ThemePalette::textPrimary : ThemePalette::textSecondary).withAlpha (helpAlpha * 0.9f));
        g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, b.getWidth() - 1.0f, b.getHeight() - 1.0f, 3.0f, 1.2f);
        // Two rows of five keys on a 3.6 px pitch, then a space bar.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c)
                g.fillRect (b.getX() + 3.5f + 3.6f * (float) c, b.getY() + 3.0f + 3.2f * (float) r, 1.8f, 1.6f);
        g.fillRect (b.getX() + 6.5f, b.getBottom() - 4.0f, 11.0f, 1.6f);
    }

    // Coffee break: a cup, glowing while the coffee window is open.
    const auto b = getCoffeeButtonBounds().toFloat();
    auto icon = (hoveredButton == Button::coffee ? ThemePalette::textPrimary : ThemePalette::textSecondary).withAlpha ((juce::uint8) 230);
    if (coffeeOpen)
    {
        // s swings 0..1 over a 2400 ms sine, so the glow's alpha runs 0.16..0.30 and the icon's
        // 0.85..1.
        const float s = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * (float) (clock.wallMs() % 2400) / 2400.0f);
        const auto centre = b.getCentre();
        const juce::Colour glow (0xFFFFC46B);
        g.setGradientFill ({ glow.withAlpha (0.16f + 0.14f * s), centre, glow.withAlpha (0.0f), centre.translated (13.0f, 0.0f), true });
        g.fillEllipse (centre.x - 13.0f, centre.y - 13.0f, 26.0f, 26.0f);
        icon = icon.interpolatedWith (juce::Colours::white, 0.25f).withAlpha (0.85f + 0.15f * s);
    }
    paintCup (g, b, icon);

    // Settings: a dot.
    g.setColour ((hoveredButton == Button::settings ? lightened (tint) : tint).withAlpha ((juce::uint8) 242));
    // A 9 px dot centred on the 24 by 14 settings box at x 946, two pixels below the footer top.
    g.fillEllipse (946.0f + 12.0f - 4.5f, (float) fy + 2.0f + 7.0f - 4.5f, 9.0f, 9.0f);
}

//==============================================================================
juce::Rectangle<int> FooterBar::currentRow (int i) const
{
    const auto row = rackRowRect (i);
    // Shifted up by the folded height above the row and shortened by what the row's own folding
    // removes.
    return { 0, row.getY() - folding.getFoldedHeightAbove (i), 980, row.getHeight() - folding.getRemovedHeight (i) };
}

void FooterBar::paintRowHighlights (juce::Graphics& g) const
{
    for (int i = 0; i < numRows; ++i)
        if (rackRowRect (i).getHeight() > 0 && tabHover[(size_t) i] > 0.01f)
        {
            // A full veil is 7% white.
            g.setColour (juce::Colours::white.withAlpha (tabHover[(size_t) i] * 0.07f));
            g.fillRect (currentRow (i));
        }

    const auto now = clock.wallMs();
    // The flash starts at 30% white and fades linearly over 420 ms: 210 ms after the click it is
    // 15%.
    if (flashedTab >= 0 && flashedTab < numRows && now - flashedTabMs < 420)
    {
        g.setColour (juce::Colours::white.withAlpha ((1.0f - (float) (now - flashedTabMs) / 420.0f) * 0.3f));
        g.fillRect (currentRow (flashedTab));
    }
}
