#include "CoffeeWindow.h"

#include "TextFunctions.h"
#include "ThemePalette.h"

namespace morva
{

CoffeeWindow::CoffeeWindow (bool isShogiMode) : shogi (isShogiMode)
{
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose(); // the owner deletes this window
    };
}

CoffeeWindow::~CoffeeWindow() = default;

void CoffeeWindow::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::windowBackground.withAlpha (0.96f));
    g.setColour (ThemePalette::textPrimary);
    g.setFont (morva::look::sansFont (20.0f, true));
    g.drawText ("Coffee break", getLocalBounds(), juce::Justification::centred);
}

void CoffeeWindow::resized()
{
    closeButton.setBounds (getWidth() / 2 - 50, getHeight() / 2 + 30, 100, 28);
}

} // namespace morva
