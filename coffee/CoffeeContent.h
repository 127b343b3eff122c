#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The coffee-break question, shown in a call-out on the footer's coffee button: a title by
    interface language and the buttons the editor adds (game, shogi, close). A choice reaches the
    editor through the choice callback. */
class CoffeeContent : public juce::Component
{
public:
    CoffeeContent();
    ~CoffeeContent() override;

    static constexpr int contentWidth = 300, contentHeight = 134;

    juce::LookAndFeel_V4 lookAndFeel;
    juce::TextButton gameButton, shogiButton, closeButton;

    /** false: the mini-game, true: shogi. */
    std::function<void (bool shogi)> onChoice;

    /** The interface language the titles are painted in (0 ja, 1 en, 2 ko, 3 zh, 4 es). */
    int language = 1;

    void paint (juce::Graphics&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoffeeContent)
};

/** Dismisses the call-out box holding the content, then calls its choice callback with
    (choice != 0): 0 the game, 1 shogi. Nothing is called without a callback. */
void chooseAndDismissCallout (CoffeeContent& content, int choice);
