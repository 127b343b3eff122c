#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MORVAProcessor;

/** The plug-in's own window for a processor. The engine only declares it: the window, its look
    and its preferences live with the user interface, which defines it. */
juce::AudioProcessorEditor* createMorvaEditor (MORVAProcessor& processor);
