#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The coffee-break question, shown in a call-out on the footer's coffee button: two lines of
    text and the choices game, shogi (only when a web view can be used) and close, in Japanese
    for the editor's language 0 and in English for every other. It draws with the framework's
    plain look, not the rack's. */
class CoffeeContent : public juce::Component
{
public:
    static constexpr int contentWidth = 300, contentHeight = 134;
    enum Choice { gameChoice = 0, webViewChoice = 1 };

    /** languageIndex: the editor's (0 ja, 1 en, 2 ko, 3 zh, 4 es). */
    CoffeeContent (int languageIndex, bool webViewAvailable);
    ~CoffeeContent() override;

    /** Called with the choice after the call-out has been told to go. */
    std::function<void (int choice)> onChoice;

    juce::TextButton& getGameButton() noexcept { return gameButton; }
    juce::TextButton& getWebViewButton() noexcept { return webViewButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    bool isJapanese() const noexcept { return japanese; }

    void paint (juce::Graphics&) override;

private:
    const bool japanese;
    juce::LookAndFeel_V4 lookAndFeel;
    juce::TextButton gameButton, webViewButton, closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoffeeContent)
};

/** Tells the call-out box holding the content to go (it goes asynchronously), then calls a
    copy of the content's choice callback with the choice. Nothing is called without one. */
void chooseAndDismissCallout (CoffeeContent& content, int choice);
