#pragma once

#include "MORVAEditor.h"

/** The help overlay: fades in, and out again on its close button or Escape. */
class MORVAEditor::ShortcutOverlay : public juce::Component,
                                     private juce::Timer
{
public:
    ShortcutOverlay();

    juce::TextButton closeButton;
    bool closing = false;
    std::function<void()> onClose;

    /** Starts the fade-out. */
    void beginClosing();

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    float getAlphaLevel() const noexcept { return level; }

private:
    void timerCallback() override;
    float level = 0.0f;
};

/** Flames over busy compressor bands and a strained limiter. */
class MORVAEditor::FlameOverlay : public juce::Component
{
public:
    explicit FlameOverlay (MORVAEditor& e) : owner (e) {}
    void paint (juce::Graphics&) override {}

private:
    MORVAEditor& owner;
};

/** The sweep that shows which units an automatic listener is working on. */
class MORVAEditor::AutoScanLayer : public juce::Component
{
public:
    explicit AutoScanLayer (MORVAEditor& e) : owner (e) {}
    void paint (juce::Graphics&) override {}

private:
    MORVAEditor& owner;
};
