/*
 * Fetches a HeroineLine's UTF-8 table entry as a framework string.
 */
#include "HeroineLines.h"

namespace morva::game
{

juce::String getHeroineLine (HeroineLine line)
{
    return juce::String::fromUTF8 (heroineLineTable[(int) line]);
}

} // namespace morva::game
