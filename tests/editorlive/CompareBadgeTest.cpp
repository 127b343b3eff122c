// The compare badge's state: the turn and its reversal, the side cross-fade, the end lamp's
// fades, the per-frame steps, the hover text and what the card shows.

#include "LiveEditor.h"

#include "Pixels.h"

#include "ui/editor/EditorFunctions.h"
#include "ui/look/TextFunctions.h"
#include "TestPaths.h"

using morva::test::LiveEditorTest;

TEST_F (LiveEditorTest, TheBadgeAndItsLampSitInTheHeaderBetweenTheWordmarkAndTheButtons)
{
    auto& compare = editor->getCompareBadge();
    const auto badge = compare.getBounds();
    const auto lamp = compare.getEndLampBounds();
    const auto area = compare.getRepaintArea();

    // Inside the header band, past the wordmark's text, left of the undo button.
    const juce::Rectangle<float> header (0.0f, 0.0f, 980.0f, 62.0f);
    EXPECT_TRUE (header.contains (area.toFloat()));
    const auto wordmark = MORVAEditor::getLayoutRect ("titleWordmark");
    const float wordmarkText = juce::GlyphArrangement::getStringWidth (morva::look::sansFont (27.0f, true), "M O R V A ");
    EXPECT_GT (badge.getX(), (float) wordmark.getX() + wordmarkText) << "past the wordmark";
    EXPECT_LT (area.getRight(), editor->getHeader().getUndoButton().getX()) << "left of the undo button";

    // The lamp beside the card, on its centre line; clicks a little beyond the card's pixels;
    // what the animations repaint holds both.
    EXPECT_GT ((float) lamp.getX(), badge.getRight());
    EXPECT_NEAR ((float) lamp.getCentreY(), badge.getCentreY(), 1.0f);
    EXPECT_TRUE (compare.getHitBounds().toFloat().contains (badge));
    EXPECT_TRUE (area.contains (lamp));
    EXPECT_TRUE (area.contains (compare.getHitBounds()));
}

TEST_F (LiveEditorTest, TheCardTurnsAndAReversalContinuesFromItsAngle)
{
    auto& pv = processor.published;
    processor.toggleCompare();
    editor->updateCompareAnimation (true);
    EXPECT_TRUE (editor->getCompareBadge().isTurning());
    EXPECT_TRUE (editor->getCompareBadge().showsBack());
    EXPECT_EQ (editor->getCompareBadge().getEndLampPhase(), 1);
    EXPECT_FALSE (editor->getCompareBadge().isEndLampUp()) << "the end lamp comes 250 ms later";
    EXPECT_LT (editor->getCompareBadge().getFlipAngle (now()), 20.0f) << "just started";

    // 100 ms into the turn the user ends it: the card turns back from where it is.
    advance (100.0);
    const double t = now();
    const float before = editor->getCompareBadge().getFlipAngle (t);
    EXPECT_GT (before, 30.0f);
    pv.compareOn.store (false);
    pv.compareSideA.store (false);
    editor->updateCompareAnimation (true);
    EXPECT_FALSE (editor->getCompareBadge().showsBack());
    EXPECT_NEAR (editor->getCompareBadge().getFlipAngle (t), before, 0.5f);
    EXPECT_EQ (editor->getCompareBadge().getEndLampPhase(), 0) << "the lamp had not come up: nothing to fade";

    // The per-frame step ends the turn 380 ms after its start.
    advance (381.0);
    editor->onVBlank();
    EXPECT_FALSE (editor->getCompareBadge().isTurning());
    EXPECT_EQ (editor->getCompareBadge().getFlipAngle (now()), 0.0f);
}

TEST_F (LiveEditorTest, SidesCrossFadeAndTheEndLampFadesInAndOut)
{
    auto& pv = processor.published;
    processor.toggleCompare();
    editor->updateCompareAnimation (true);
    const double engaged = now();
    EXPECT_TRUE (editor->getCompareBadge().isOriginalHeard());
    EXPECT_EQ (editor->getCompareBadge().getSideValue (now()), 0.0f) << "the unprocessed half is lit";

    // Flip to the processed side: an 80 ms linear cross-fade.
    processor.toggleCompare();
    editor->updateCompareAnimation (true);
    const double flip = now();
    EXPECT_NEAR (editor->getCompareBadge().getSideValue (flip + 40.0), 0.5f, 1.0e-4f);
    EXPECT_EQ (editor->getCompareBadge().getSideValue (flip + 80.0), 1.0f);
    EXPECT_FALSE (editor->getCompareBadge().isOriginalHeard());

    // The lamp: an ease-out over 320 ms from its start, 250 ms after the compare engaged.
    const double start = engaged + 250.0;
    EXPECT_EQ (editor->getCompareBadge().getHintLevel (start - 10.0), 0.0f);
    EXPECT_NEAR (editor->getCompareBadge().getHintLevel (start + 160.0), 0.875f, 1.0e-4f);
    EXPECT_EQ (editor->getCompareBadge().getHintLevel (start + 400.0), 1.0f);

    // Ending with the lamp up fades it out over 250 ms from its level.
    advance (1000.0);
    pv.compareOn.store (false);
    editor->updateCompareAnimation (true);
    EXPECT_EQ (editor->getCompareBadge().getEndLampPhase(), 2);
    EXPECT_NEAR (editor->getCompareBadge().getHintLevel (now()), 1.0f, 1.0e-4f);
    EXPECT_NEAR (editor->getCompareBadge().getHintLevel (now() + 125.0), 0.5f, 1.0e-4f);
    advance (251.0);
    editor->onVBlank();
    EXPECT_EQ (editor->getCompareBadge().getEndLampPhase(), 0);

    // A lamp at level 0.005 goes out at once.
    processor.toggleCompare();
    editor->updateCompareAnimation (true);
    advance (250.5);
    ASSERT_LT (editor->getCompareBadge().getHintLevel (now()), 0.01f);
    pv.compareOn.store (false);
    editor->updateCompareAnimation (true);
    EXPECT_EQ (editor->getCompareBadge().getEndLampPhase(), 0);
}

TEST_F (LiveEditorTest, AReopenedEditorShowsAnEngagedCompareAtOnce)
{
    // Closing an editor releases the compare, so it is engaged between two editors.
    closeEditor();
    processor.toggleCompare();
    openEditor (1.0f, 0);
    EXPECT_TRUE (editor->getCompareBadge().isEngaged());
    EXPECT_TRUE (editor->getCompareBadge().showsBack());
    EXPECT_FALSE (editor->getCompareBadge().isTurning());
    EXPECT_EQ (editor->getCompareBadge().getFlipAngle (now()), 180.0f);
    EXPECT_TRUE (editor->getCompareBadge().isEndLampUp());
    EXPECT_EQ (editor->getCompareBadge().getHintLevel (now()), 1.0f);
}

TEST_F (LiveEditorTest, TheBadgeTipGivesTheStateAndTheLoudnessDifference)
{
    settings ("language.txt").replaceWithText ("en");
    auto& pv = processor.published;
    EXPECT_EQ (editor->getCompareBadge().getInfoText(), "Click to compare with the original at the same loudness");

    processor.toggleCompare();
    editor->updateCompareAnimation (false);
    const auto engaged = juce::String::fromUTF8 ("Click: \xe5\x8e\x9f\xe9\x9f\xb3 (original) \xe2\x87\x94 MRV (both at the same loudness)");
    EXPECT_EQ (editor->getCompareBadge().getInfoText(), engaged);

    pv.compareMatchReady.store (true);
    struct Case { float diff; const char* shown; };
    const Case cases[] { { 0.04f, "\xc2\xb1" "0.0 dB" }, { -0.04f, "\xc2\xb1" "0.0 dB" }, { -1.26f, "-1.3 dB" }, { 2.0f, "+2.0 dB" } };
    for (const auto& c : cases)
    {
        pv.compareLoudnessDiffDb.store (c.diff);
        EXPECT_EQ (editor->getCompareBadge().getInfoText(),
                   engaged + juce::String::fromUTF8 ("  \xc2\xb7  MORVA is ") + juce::String::fromUTF8 (c.shown) + " vs. the original")
            << c.diff;
    }

    settings ("language.txt").replaceWithText ("ja");
    EXPECT_TRUE (editor->getCompareBadge().getInfoText().startsWith (juce::String::fromUTF8 ("\xe3\x82\xaf\xe3\x83\xaa\xe3\x83\x83\xe3\x82\xaf")));
}

TEST_F (LiveEditorTest, AShowingBadgeTipFollowsTheEngagementAndTheDifference)
{
    settings ("language.txt").replaceWithText ("en");
    auto& pv = processor.published;
    auto& hover = editor->getHoverHelp();
    pointer->moveTo (at (editor->getCompareBadge().getHitBounds().getCentre()));
    advance (300.0);
    tick();
    ASSERT_EQ (hover.getShownId(), CompareBadge::badgeHoverId);
    EXPECT_EQ (hover.getText(), "Click to compare with the original at the same loudness");

    processor.toggleCompare();
    editor->updateCompareAnimation (false);
    EXPECT_TRUE (hover.getText().startsWith ("Click: ")) << "the tip changes with the engagement";

    tick(); // the tip is refreshed now
    pv.compareMatchReady.store (true);
    pv.compareLoudnessDiffDb.store (1.5f);
    advance (500.0);
    tick();
    EXPECT_FALSE (hover.getText().contains ("+1.5 dB")) << "no refresh within 500 ms";

    advance (1.0);
    tick();
    EXPECT_TRUE (hover.getText().contains ("+1.5 dB")) << hover.getText();

    pv.compareOn.store (false);
    editor->updateCompareAnimation (false);
    EXPECT_EQ (hover.getText(), "Click to compare with the original at the same loudness");
}

TEST_F (LiveEditorTest, TheCardShowsTheEditionOnTheFrontAndBothSidesOnTheBack)
{
    // A theme whose accent is neither of the two halves' tints.
    applyThemePalette (5);
    const auto area = editor->getCompareBadge().getHitBounds();
    const auto left = area.withWidth (area.getWidth() / 2), right = area.withTrimmedLeft (area.getWidth() / 2);
    auto render = [this]
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth(), 80, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        return image;
    };
    const juce::Colour orange (0xffffa040), green (0xff86e878);
    auto tinted = [] (const juce::Image& image, juce::Rectangle<int> r, juce::Colour c)
    {
        return morva::test::countPixels (image, r, [c] (juce::Colour p)
        {
            return p.getSaturation() > 0.3f && std::abs (p.getHue() - c.getHue()) < 0.04f && p.getBrightness() > 0.35f;
        });
    };

    const auto front = render();
    const int frontOrange = tinted (front, area, orange), frontGreen = tinted (front, area, green);

    // Engaged without animation: the back, with the unprocessed half (orange, left) lit.
    processor.toggleCompare();
    editor->updateCompareAnimation (false);
    const auto back = render();
    const int litOrange = tinted (back, left, orange);
    EXPECT_GT (litOrange, frontOrange + 8);
    EXPECT_GT (litOrange, tinted (back, right, orange) + 8);

    // The processed side heard: the green half lights and the orange one dims.
    processor.toggleCompare();
    editor->updateCompareAnimation (false);
    const auto processed = render();
    EXPECT_GT (tinted (processed, right, green), frontGreen + 8);
    EXPECT_GT (tinted (processed, right, green), tinted (back, right, green));
    EXPECT_LT (tinted (processed, left, orange), litOrange);
}

TEST_F (LiveEditorTest, TheTurnFrameByFrame)
{
    // Every 30 ms of the turn to the back and of the side flip, three times enlarged, side by
    // side: artefacts/editor/compare_turn.png.
    const auto area = editor->getCompareBadge().getRepaintArea();
    constexpr int scale = 3, frames = 15;
    juce::Image strip (juce::Image::RGB, area.getWidth() * scale, area.getHeight() * scale * frames, true, juce::SoftwareImageType());
    juce::Graphics out (strip);

    processor.toggleCompare();
    editor->updateCompareAnimation (true);
    double elapsed = 0.0;
    for (int f = 0; f < frames; ++f)
    {
        const double t = 30.0 * f;
        if (f == 13)
        {
            // The side flips 40 ms before this frame.
            advance (t - 40.0 - elapsed);
            elapsed = t - 40.0;
            processor.toggleCompare();
            editor->updateCompareAnimation (true);
        }
        advance (t - elapsed);
        elapsed = t;
        editor->onVBlank();

        juce::Image frame (juce::Image::RGB, area.getWidth() * scale, area.getHeight() * scale, true, juce::SoftwareImageType());
        {
            juce::Graphics g (frame);
            g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled ((float) scale));
            editor->paintEntireComponent (g, true);
        }
        out.drawImageAt (frame, 0, f * area.getHeight() * scale);

        const float angle = editor->getCompareBadge().getFlipAngle (now());
        EXPECT_NEAR (angle, t >= 380.0 ? 180.0f : compareTurnCurve (t), 2.0f) << t;
    }

    const auto file = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("editor/compare_turn.png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (strip, stream);
}
