// The help sheet: its panel, close button and two columns at full height and below 720 pixels,
// the keys it takes, and when the footer's help button opens it.

#include "GuideFixture.h"

#include "ui/guide/HelpSheet.h"
#include "ui/look/TextFunctions.h"

using morva::test::GuideTest;
using morva::test::settleUntil;

namespace
{
/** Which column each row landed in: 0 or 1. */
std::vector<int> columnsOf (const std::vector<juce::Point<int>>& places, juce::Rectangle<int> panel)
{
    std::vector<int> columns;
    for (const auto& p : places)
        columns.push_back (p.x == panel.getX() + 24 ? 0 : 1);
    return columns;
}
} // namespace

TEST (HelpSheet, PanelAndColumnsAtEveryHeight)
{
    const auto rows = morva::guide::makeHelpRows (1);
    for (int h : { 845, 760, 720, 719, 690, 640, 560, 480, 300 })
    {
        SCOPED_TRACE ("height " + std::to_string (h));
        const auto panel = morva::guide::helpPanel (980, h);
        EXPECT_EQ (panel.getHeight(), juce::jmin (h - 40, 680));
        EXPECT_EQ (panel.getWidth(), 800);
        EXPECT_EQ (panel.getCentreX(), 490);
        EXPECT_NEAR (panel.getCentreY(), h / 2, 1);

        const auto close = morva::guide::helpCloseButton (panel);
        EXPECT_EQ (panel.getRight() - close.getRight(), 20);
        EXPECT_EQ (panel.getBottom() - close.getBottom(), 14);

        // Laid out in the panel (or a taller one when the rows need it), one move to the second
        // column, no heading left alone at the first column's foot.
        const auto fit = morva::guide::fitHelpRows (rows, panel);
        const auto& places = fit.places;
        ASSERT_EQ (places.size(), rows.size());
        const auto columns = columnsOf (places, panel);
        EXPECT_TRUE (std::is_sorted (columns.begin(), columns.end()));
        EXPECT_EQ (columns.back(), 1);
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (columns[i] == 0 && columns[i + 1] == 1)
            {
                EXPECT_FALSE (rows[i].heading) << "a heading left alone at the first column's foot";
            }

        // As drawn, every row lies inside the panel, under the title and above the close
        // button's 12-pixel margin, in both columns.
        const auto rowsArea = juce::Rectangle<int>::leftTopRightBottom (panel.getX(), panel.getY() + 46, panel.getRight(), close.getY() - 12).toFloat();
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto drawn = juce::Rectangle<float> ((float) places[i].x, (float) places[i].y, 370.0f, (float) morva::guide::helpRowAdvance (rows[i])).transformedBy (fit.transform);
            EXPECT_TRUE (rowsArea.expanded (0.5f).contains (drawn)) << "row " << i + 1 << " at " << drawn.toString();
        }

        // At the editor's full heights the rows fit as they are; only below 720 do they shrink.
        if (h >= 720)
            EXPECT_TRUE (fit.transform.isIdentity());
        else
            EXPECT_LE (fit.scale, 1.0f);
        EXPECT_EQ (places[0], juce::Point<int> (panel.getX() + 24, panel.getY() + 46));
    }
}

TEST (HelpSheet, EveryRowReadsWholeInEveryLanguage)
{
    // A key or description wider than its box, even narrowed, ends in an ellipsis: what the
    // gesture does is lost. Measured with the glyphs' own widths, apart from the drawing.
    const auto widthOf = [] (const juce::String& text, float height, bool bold)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (morva::look::sansFont (height, bold), text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    };
    for (int language = 0; language < 5; ++language)
        for (const auto& row : morva::guide::makeHelpRows (language))
        {
            SCOPED_TRACE ("language " + std::to_string (language) + ": " + row.text.toStdString());
            if (row.heading)
            {
                EXPECT_LE (widthOf (row.text, 10.0f, true), 370.0f);
                continue;
            }
            EXPECT_LE (widthOf (row.text, 10.0f, true) * morva::guide::helpTextSqueeze, 138.0f);
            EXPECT_LE (widthOf (row.description, 11.0f, false) * morva::guide::helpTextSqueeze, 212.0f) << row.description;
        }
}

TEST_F (GuideTest, TheSheetBelow720PixelsFollowsItsShorterPanel)
{
    ShortcutOverlay sheet;
    sheet.setSize (980, 640);
    const auto panel = morva::guide::helpPanel (980, 640);
    EXPECT_EQ (panel.getHeight(), 600);
    EXPECT_EQ (sheet.getCloseButton().getBounds(), morva::guide::helpCloseButton (panel));
    saveArtefact (sheet.createComponentSnapshot (sheet.getLocalBounds()), "help_short.png");
}

TEST_F (GuideTest, OnlyAPlainEscapeClosesTheSheetAndNoKeyGetsPast)
{
    auto& help = openHelp();
    const juce::KeyPress taken[] {
        juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0),
        juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0),
        juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0),
        juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0),
        juce::KeyPress (juce::KeyPress::returnKey),
    };
    for (const auto& key : taken)
    {
        EXPECT_TRUE (help.keyPressed (key)) << key.getTextDescription();
        EXPECT_FALSE (help.isClosing()) << key.getTextDescription();
    }
    EXPECT_TRUE (help.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (help.isClosing());
    ASSERT_TRUE (settleUntil ([this] { return editor->getHelpOverlay().getOverlay() == nullptr; }));
}

TEST_F (GuideTest, TheHelpButtonOpensOneSheetAndNoneWhileTheTourRuns)
{
    const auto button = window->getLocalPoint (editor.get(), editor->getFooter().getHelpButtonBounds().getCentre()).toFloat();

    // While the tour runs the footer's buttons do nothing.
    startTour();
    pointer->click (button);
    EXPECT_FALSE (editor->getHelpOverlay().isOpen());
    editor->getTutorial().getOverlay()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    morva::test::deliverPostedMessages();

    // Otherwise a click opens the sheet over the whole editor, with its close button in the
    // interface language; a second click finds the sheet covering the button.
    setLanguage (4);
    pointer->click (button);
    ASSERT_TRUE (editor->getHelpOverlay().isOpen());
    auto* sheet = editor->getHelpOverlay().getOverlay();
    EXPECT_EQ (sheet->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (sheet->getCloseButton().getButtonText(), juce::String ("CERRAR  (esc)"));
    pointer->click (button);
    EXPECT_EQ (editor->getHelpOverlay().getOverlay(), sheet);
}
