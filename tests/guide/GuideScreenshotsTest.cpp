// The guidance as it shows: the tour's mission, a step of its walk, a title card and a bubble,
// the help sheet in the five languages, and the credits page's SKIN and LANGUAGE pages. Each is
// saved to artefacts/guide/ and checked for what it must show.

#include "GuideFixture.h"

#include "ui/guide/GuideColours.h"

using morva::test::GuideTest;
using morva::test::settleUntil;
using morva::test::deliverPostedMessages;

TEST_F (GuideTest, TheToursMissionWalkCardAndBubble)
{
    const auto bare = render();
    auto& tour = startTour();
    auto drive = driver();

    // The mission: the DUZUR! panel is clear, the rest dimmed, the bubble beside it.
    drive.tickFor (1000.0);
    auto shot = render();
    saveArtefact (shot, "tour_mission.png");
    const auto panel = tour.getScene().getSpotlight();
    ASSERT_FALSE (panel.isEmpty());
    EXPECT_NEAR (meanBrightness (shot, panel.reduced (20)), meanBrightness (bare, panel.reduced (20)), 0.02f) << "the hole is clear";
    EXPECT_LT (meanBrightness (shot, { 300, 700, 100, 60 }), 0.5f * meanBrightness (bare, { 300, 700, 100, 60 }) + 0.01f);
    EXPECT_FALSE (tour.getScene().getBubble().isEmpty());

    // A step of the walk: the spotlight on the tone stage.
    tour.advance();
    drive.tickFor (500.0);
    shot = render();
    saveArtefact (shot, "tour_walk.png");
    EXPECT_EQ (tour.getScene().getSpotlight(), editor->getTutorial().getTargetBounds (morva::TutTarget::eq));

    // A title card, halfway through.
    drive.tickFor (2300.0);
    tour.advance();
    drive.tickFor (330.0);
    shot = render();
    saveArtefact (shot, "tour_title_card.png");
    EXPECT_LT (meanBrightness (shot, { 0, 600, 980, 200 }), 0.12f) << "the card covers the rack";

    // A bubble with its title and body: the tone stage's step.
    tour.advance();
    drive.tickFor (733.0 + 1000.0);
    shot = render();
    saveArtefact (shot, "tour_bubble.png");
    const auto bubble = tour.getScene().getBubble();
    ASSERT_FALSE (bubble.isEmpty());
    EXPECT_EQ (shot.getPixelAt (bubble.getX() + 8, bubble.getBottom() - 6), morva::guide::colours::panel());

    // The maker's comment, behind the toggle (placed by the tick after the bubble was painted,
    // faded in by 1.2 s).
    drive.tickFor (330.0);
    auto& toggle = tour.getCommentToggle();
    ASSERT_TRUE (toggle.isVisible());
    EXPECT_FLOAT_EQ (toggle.getAlpha(), 1.0f);
    pointer->click (centreOf (toggle));
    EXPECT_TRUE (toggle.getToggleState());
    saveArtefact (render(), "tour_comment.png");
}

TEST_F (GuideTest, TheHelpSheetInTheFiveLanguages)
{
    for (int language = 0; language < 5; ++language)
    {
        setLanguage (language);
        auto& help = openHelp();
        const auto shot = render();
        saveArtefact (shot, ("help_" + juce::String (morva::test::languageCodes[language]) + ".png").toRawUTF8());
        help.beginClosing();
        ASSERT_TRUE (settleUntil ([this] { return editor->getHelpOverlay().getOverlay() == nullptr; }));
    }
}

TEST_F (GuideTest, TheSkinAndLanguagePages)
{
    editor->showCredit (3, false);
    deliverPostedMessages();
    auto* skin = findCreditPage();
    ASSERT_NE (skin, nullptr);
    saveArtefact (render(), "credits_skin.png");

    skin->showPage (CreditContent::languagePage);
    saveArtefact (render(), "credits_language.png");

    skin->showPage (CreditContent::mainPage);
    saveArtefact (render(), "credits_main.png");
}
