#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

namespace morva
{

/** Reading a saved state that comes from outside (a host's project, a file someone edited):
    bounded before the framework's XML reader sees it, and cleaned before any value reaches a
    parameter. */
namespace SavedState
{
/** Larger than any state this plug-in writes by two orders of magnitude. */
constexpr std::size_t maxTextBytes = 1 << 20;

/** Far deeper than the two levels a state has; the framework's reader recurses once per level,
    so a document nested thousands deep would run a host's stack out. */
constexpr int maxNestingDepth = 32;

/** Property texts the editor shows are cut to this many characters. */
constexpr int maxNameLength = 256;

/** True when no element of the XML text is nested deeper than maxDepth. Comments and CDATA are
    skipped as the framework's reader skips them; any other markup starting with "<!" (a DOCTYPE,
    an ENTITY) is refused as if too deep: nothing this plug-in reads holds one, and a declared
    entity can expand a small text far beyond every bound checked here. */
bool nestingWithin (const char* text, std::size_t length, int maxDepth) noexcept;

/** The root element of an XML text from outside (a state, a preset file), or nullptr when it
    is longer than maxBytes, empty, not UTF-8, nested too deeply, declares a DOCTYPE or an entity,
    or is no XML. The text ends at its first zero byte. */
std::unique_ptr<juce::XmlElement> parseText (const char* text, std::size_t length, std::size_t maxBytes = maxTextBytes);

/** The root element of a state block (the framework's "VC2!" binary XML), or nullptr when the
    block is too short or too long, its length field or UTF-8 is broken, it nests too deeply or
    it is no XML. */
std::unique_ptr<juce::XmlElement> parseBlock (const void* data, int sizeInBytes);

/** A copy of a restored tree that is safe to hand to the parameter tree: one PARAM child per
    known parameter (the first of duplicates), each value a finite number inside its
    parameter's range (the default when the stored text is no finite number; denormal numbers
    become 0), the known properties of the root within their ranges. Other properties are kept;
    other children are dropped. */
juce::ValueTree cleaned (const juce::ValueTree& restored, juce::AudioProcessorValueTreeState& parameters);
} // namespace SavedState

} // namespace morva
