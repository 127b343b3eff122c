#pragma once

#include "SceneHost.h"
#include "StoryRecords.h"

/*  One page of a playing scene entering the dialogue window: every page=, ask=, yes=, no= and
    done= text comes in here from the queue of pending pages.
*/

namespace morva::game
{

/** Takes the next pending page into the window: its placeholders filled in, its lines (the
    script's "|" breaks, a hanging indent under an opening quote) appended to the window or
    into a cleared one, its speaker, the delays before typing and scrolling, a gathering's
    speaker walking on with its sound, the page's effect and, for a sung page, its song and
    after which note each character shows. Nothing when no page is pending. */
void beginScenePage (ScenePlayState& state, const StoryScene& scene, int language, SceneHost& host);

/** A page text with "{N}" and "{n}" as the friends total (commas, at most 9,999,999) and
    "{RIVALS}" as the rivals' name; a text without "{" is returned as it is. */
juce::String fillPagePlaceholders (const juce::String& text, std::int64_t friendsTotal, const juce::String& rivals);

/** A page text's lines: split at line feeds, carriage returns and CR LF; an empty text has
    none. */
juce::StringArray splitPageLines (const juce::String& text);

} // namespace morva::game
