// Every fader of the rack answers where it is drawn. Its scale and cap are found in renders of
// the editor by their pixels; at each value the cap sits on its value's mark, a press on the cap
// (on its centre or beside it) leaves the value and tells the host nothing, a small drag moves
// the value by what the drawn scale says those pixels are, from where the cap is shown, and a
// press on the scale beside the cap sets the value the scale shows under the pointer. High in
// the range, where the cap has faded out, a press just beside the value's mark does too.

#include "OverlayFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using morva::test::DrawnScale;
using morva::test::OverlayTest;

namespace
{
class FaderTest : public OverlayTest
{
protected:
    /** The sliders among the editor's children that are not knobs. */
    std::vector<juce::Slider*> faders()
    {
        std::vector<juce::Slider*> found;
        for (auto* child : editor->getChildren())
            if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && ! slider->isRotary()
                                                                   && slider->getSliderStyle() != juce::Slider::IncDecButtons)
                found.push_back (slider);
        return found;
    }

    static double valueAt (const juce::Slider& fader, double proportion)
    {
        return fader.getMinimum() + proportion * (fader.getMaximum() - fader.getMinimum());
    }

    static double proportionOf (const juce::Slider& fader)
    {
        return (fader.getValue() - fader.getMinimum()) / (fader.getMaximum() - fader.getMinimum());
    }

    /** Sets the fader as a user's earlier move would have, then lets the editor tick. */
    void show (juce::Slider& fader, double proportion)
    {
        fader.setValue (valueAt (fader, proportion), juce::sendNotificationSync);
        advance (33.0);
        editor->timerCallback();
    }

    /** The fader's top end, where its cap has faded out: what the fader draws at every value. */
    juce::Image renderAtTop (juce::Slider& fader)
    {
        show (fader, 1.0);
        return renderWithoutFlames();
    }

    juce::Point<float> inWindow (float x, float y) { return window->getLocalPoint (editor.get(), juce::Point<float> (x, y)); }

    /** Presses at x (editor coordinates) on the cap's row, drags by dx in steps, releases. */
    void pressAndDrag (float x, float y, float dx)
    {
        pointer->press (inWindow (x, y));
        pointer->dragTo (inWindow (x + 0.4f * dx, y));
        pointer->dragTo (inWindow (x + dx, y));
        pointer->release();
    }

    void press (float x, float y)
    {
        pointer->press (inWindow (x, y));
        pointer->release();
    }
};
} // namespace

TEST_F (FaderTest, EveryFaderAnswersWhereItsCapIsDrawnAtEachValue)
{
    const auto all = faders();
    auto& duzur = editor->getCompressorRow().getDepthFader();
    ASSERT_NE (std::find (all.begin(), all.end(), &duzur), all.end()) << "the DUZUR! fader is among the faders";

    for (auto* fader : all)
    {
        const std::string name = fader == &duzur ? "the DUZUR! fader" : "the fader at " + fader->getBounds().toString().toStdString();
        SCOPED_TRACE (name);
        const double range = fader->getMaximum() - fader->getMinimum();
        // As near as the slider's step and a tenth of a pixel of the scale allow.
        auto near = [&] (const DrawnScale& s) { return fader->getInterval() / range + 0.1 / s.length(); };

        const auto top = renderAtTop (*fader);
        const auto scale = findScaleOf (*fader, top);
        ASSERT_TRUE (scale.has_value()) << "no scale of eleven marks found";
        ASSERT_GT (scale->length(), 100.0f);

        // The row where the cap is drawn: its middle at the bottom of the range, where it shows fully.
        show (*fader, 0.0);
        const auto lowest = morva::test::findDrawnCap (renderWithoutFlames(), top, fader->getBounds());
        ASSERT_TRUE (lowest.has_value()) << "no cap found at the bottom of the range";
        const float capY = lowest->middleY();

        for (const int percent : { 0, 25, 50, 75, 95, 100 })
        {
            SCOPED_TRACE (name + " at " + std::to_string (percent) + " %");
            const double p = percent / 100.0;
            show (*fader, p);
            const double shown = fader->getValue();
            const auto image = renderWithoutFlames();
            if (percent == 25)
                saveArtefact (image, "fader_quarter.png");
            const auto cap = morva::test::findDrawnCap (image, top, fader->getBounds());

            // The cap on its value's mark; from 90 % of the range up no cap is drawn, and the
            // value's mark is what the user aims at.
            float x = scale->at (p);
            if (percent < 90)
            {
                ASSERT_TRUE (cap.has_value()) << "no cap found";
                EXPECT_NEAR (cap->centreX, scale->at (p), 1.0f) << "the cap is drawn off its value's mark";
                x = cap->centreX;
            }
            else
            {
                EXPECT_FALSE (cap.has_value()) << "a cap drawn where the look fades it out";
            }

            // A press on the cap's centre, and one beside the centre on the cap, leave the value.
            const float inward = p < 0.5 ? 1.0f : -1.0f;
            for (const int offset : { 0, 6 })
            {
                if (offset > 0 && ! cap.has_value())
                    continue;
                log.clear();
                press (x + (float) offset * inward, capY);
                EXPECT_NEAR (fader->getValue(), shown, 1.0e-9 * range) << "a press " << offset << " px from the cap's centre moved the value";
                EXPECT_TRUE (log.changedParameters().empty()) << "a press on the cap told the host of a change";
                show (*fader, p);
            }

            // A drag of 5 px, from a grab beside the cap's centre, moves by what the scale says
            // 5 px are, from the shown value.
            const float grab = cap.has_value() ? 3.0f * inward : 0.0f;
            pressAndDrag (x + grab, capY, 5.0f * inward);
            const double moved = scale->proportionAt (scale->at (p) + 5.0f * inward) - p;
            EXPECT_NEAR (proportionOf (*fader) - p, moved, near (*scale))
                << "a 5 px drag moved by " << (proportionOf (*fader) - p) * scale->length() << " px of the scale";
            show (*fader, p);

            // A press on the scale beside the cap takes the value the scale shows there; where
            // no cap is drawn, so does a press right beside the value's mark.
            const auto besides = cap.has_value() ? std::vector<float> { 30.0f } : std::vector<float> { 7.0f, 30.0f };
            for (const float by : besides)
            {
                const float beside = x + by * inward;
                press (beside, capY);
                EXPECT_NEAR (proportionOf (*fader), scale->proportionAt (beside), near (*scale))
                    << "a press " << by << " px beside the value set " << proportionOf (*fader) * 100.0 << " % of the range";
                show (*fader, p);
            }
        }
    }
}
