#include "TutorialOverlay.h"

#include "TextFunctions.h"

#include <cmath>

namespace morva
{

TutorialOverlay::TutorialOverlay()
{
    static constexpr const char* languages[] { "JA", "EN", "KO", "ZH", "ES" };
    for (size_t i = 0; i < flagButtons.size(); ++i)
    {
        flagButtons[i] = std::make_unique<FlagButton> (languages[i]);
        addAndMakeVisible (*flagButtons[i]);
    }
    for (auto* b : { &backButton, &nextButton, &closeButton })
        addAndMakeVisible (*b);

    closeButton.onClick = [this] { finish(); };
    nextButton.onClick = [this] { finish(); };
    startTimerHz (30);
}

TutorialOverlay::~TutorialOverlay() = default;

void TutorialOverlay::goToTarget (TutTarget target)
{
    if (finished)
        return;
    if (currentTarget >= 0 && onTarget)
        onTarget (currentTarget, true);
    currentTarget = target;
    if (onTarget)
        onTarget (currentTarget, false);
}

void TutorialOverlay::finish()
{
    if (finished)
        return;
    finished = true;
    stopTimer();
    // The step is left before the tour reports its end, so that what it showed is over first.
    if (currentTarget >= 0 && onTarget)
        onTarget (currentTarget, true);
    currentTarget = -1;
    if (onFinished)
        onFinished(); // may delete this overlay
}

void TutorialOverlay::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    nextButton.pulse = (float) (0.5 + 0.5 * std::sin (now * 0.004));
    nextButton.repaint();
    if (pointerBobbing || pointerArrival < 1.0f)
        repaint();
}

void TutorialOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.35f));

    if (! pointerTarget.isEmpty())
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        const float bob = pointerBobbing ? 3.0f * (float) std::sin (now * 0.0075) : 0.0f;
        const float away = (1.0f - pointerArrival) * 6.0f;
        const auto tip = pointerTarget.getCentre().toFloat().translated (away, away + bob);
        juce::Path arrow;
        arrow.addTriangle (tip, tip.translated (6.0f, 16.0f), tip.translated (16.0f, 6.0f));
        g.setColour (juce::Colours::white);
        g.fillPath (arrow);
    }

    g.setColour (juce::Colours::white);
    g.setFont (morva::look::sansFont (16.0f, true));
    g.drawText ("MORVA ENCORE", getLocalBounds().removeFromTop (getHeight() / 2), juce::Justification::centredBottom);
}

void TutorialOverlay::resized()
{
    auto row = getLocalBounds().reduced (20).removeFromBottom (36);
    closeButton.setBounds (row.removeFromRight (36));
    nextButton.setBounds (row.removeFromRight (36));
    backButton.setBounds (row.removeFromRight (36));
    for (auto& flag : flagButtons)
        flag->setBounds (row.removeFromLeft (36).reduced (2));
}

} // namespace morva
