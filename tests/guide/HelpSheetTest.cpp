// The help sheet: its panel, close button and two columns at full height and below 720 pixels,
// the keys it takes, and when the footer's help button opens it.

#include "GuideFixture.h"

#include "ui/guide/HelpSheet.h"

using morva::test::GuideTest;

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
    for (int h : { 845, 760, 719, 640, 560, 480 })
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

        const auto places = morva::guide::layoutHelpRows (rows, panel);
        const auto columns = columnsOf (places, panel);
        const int limit = panel.getBottom() - 52;
        ASSERT_EQ (places.size(), rows.size());
        EXPECT_TRUE (std::is_sorted (columns.begin(), columns.end())) << "one move to the second column";
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // The first column keeps above the limit, a heading with room for rows under it.
            if (columns[i] == 0)
                EXPECT_LE (places[i].y + (rows[i].heading ? 79 : 19), limit) << "row " << i + 1;
            if (i + 1 < rows.size() && columns[i] == 0 && columns[i + 1] == 1)
                EXPECT_FALSE (rows[i].heading) << "a heading left alone at the first column's foot";
        }
        EXPECT_EQ (places[0], juce::Point<int> (panel.getX() + 24, panel.getY() + 46));

        if (h >= 720)
        {
            // At the editor's heights every row fits: the second column ends above the limit too.
            const auto& last = rows.back();
            EXPECT_LE (places.back().y + morva::guide::helpRowAdvance (last), limit);
        }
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
    ASSERT_TRUE (runUntil ([this] { return editor->getHelpOverlay().getOverlay() == nullptr; }));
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
