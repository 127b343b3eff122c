#pragma once

#include "EndingBackdrop.h"
#include "EndingCast.h"

/*  What each cast member of the ending scene shows once its colours are back: kelp's bar and
    notes on the parade, pidge's sleep letters, zarra's notes, tesk's bread and its bite word,
    quib's ball, vonny's book, rumbo's puffs and mossa's dust.
*/

namespace morva::game
{

/** The props of a cast slot (0..7) at its pose; nothing for the heroine, a slot still grey or
    once the thank-you has begun. */
void drawEndingCastProps (juce::Graphics& g, const EndingLook& look, int slot, const EndingCastPose& pose);

/** The bite word in a game language. */
juce::String getEndingBiteWord (int language);

} // namespace morva::game
