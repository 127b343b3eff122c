#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Launches a modal call-out inside a parent that owns its content and deletes both once it has
    been dismissed: by a choice of the content's (CallOutBox::dismiss), a click outside it or
    escape. Unlike the framework's CallOutBox::launchAsynchronously, it never dismisses itself:
    that one also goes as soon as a timer finds the process without the keyboard focus, and a
    plug-in's window often is (hosts take the focus back for their own shortcuts), so a question
    the user asked for vanished before it could be answered. */
juce::CallOutBox& launchAnsweredCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> target,
                                         juce::Component& parent);
