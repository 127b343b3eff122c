#pragma once

// The editor with its guidance: the overlay fixture's editor on the tests' X server, the tour
// driven on the editor's held clock, the interface language chosen per case.

#include "OverlayFixture.h"
#include "TourDriver.h"

#include "ui/guide/CreditContent.h"
#include "ui/guide/ShortcutOverlay.h"
#include "ui/guide/TutorialOverlay.h"

namespace morva::test
{
inline constexpr const char* languageCodes[] { "ja", "en", "ko", "zh", "es" };

class GuideTest : public OverlayTest
{
protected:
    void setLanguage (int index) { settings().getChildFile ("language.txt").replaceWithText (languageCodes[index]); }

    TutorialOverlay& startTour()
    {
        editor->startTutorial (false);
        return *editor->getTutorial().getOverlay();
    }

    TourDriver driver() { return TourDriver (*editor); }

    /** The help sheet, opened and faded in. */
    ShortcutOverlay& openHelp()
    {
        editor->openHelpOverlay();
        auto* help = editor->getHelpOverlay().getOverlay();
        EXPECT_NE (help, nullptr);
        EXPECT_TRUE (settleUntil ([help] { return help->getAlphaLevel() >= 1.0f; }));
        return *help;
    }

    /** The page of a call-out box among the editor's children. */
    CreditContent* findCreditPage()
    {
        for (auto* child : editor->getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                for (auto* inner : box->getChildren())
                    if (auto* page = dynamic_cast<CreditContent*> (inner))
                        return page;
        return nullptr;
    }

    /** The mean brightness of an area of an image. */
    static float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        double sum = 0.0;
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                sum += image.getPixelAt (x, y).getPerceivedBrightness();
                ++n;
            }
        return n > 0 ? (float) (sum / n) : 0.0f;
    }
};
} // namespace morva::test
