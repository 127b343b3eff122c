/*
 * Guards the reading of saved states from outside. parseBlock checks the binary block's magic and
 * length field and passes the text to parseText. parseText cuts the text at its first zero byte,
 * checks UTF-8 and nesting depth with nestingWithin, and only then calls the framework's XML
 * parser. cleaned rebuilds a restored tree: root properties are kept, with the known ones coerced
 * into range, and one PARAM child is kept per known parameter, its value parsed, flushed of
 * denormals, clamped and snapped. The scanning helpers take explicit lengths and check bounds
 * before each comparison.
 */
#include "SavedState.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace morva::SavedState
{

namespace
{
constexpr char blockMagic[4] = { 'V', 'C', '2', '!' };
// Four magic bytes, then a four-byte little-endian text length.
constexpr std::size_t headerBytes = 8;

bool startsWith (const char* text, std::size_t length, std::size_t at, const char* prefix) noexcept
{
    const auto n = std::strlen (prefix);
    // The bound is checked before comparing, so a prefix that would run past length gives false
    // rather than reading beyond the text.
    return at + n <= length && std::memcmp (text + at, prefix, n) == 0;
}

/** Index just past the first terminator at or after from; length when there is none. */
std::size_t skipPast (const char* text, std::size_t length, std::size_t from, const char* terminator) noexcept
{
    const auto n = std::strlen (terminator);
    for (std::size_t i = from; i + n <= length; ++i)
        if (std::memcmp (text + i, terminator, n) == 0)
            return i + n;
    // A missing terminator returns length, which ends the caller's scan: an unterminated comment
    // swallows the rest of the text.
    return length;
}

/** The number the text holds, when it holds exactly one finite number. */
bool parseFinite (const juce::String& text, double& value)
{
    const auto s = text.trim().toStdString();
    if (s.empty())
        return false;
    char* end = nullptr;
    value = std::strtod (s.c_str(), &end);
    // strtod stops at the first character it cannot use, so requiring end to reach the string's
    // end rejects trailing text such as "1.5dB"; isfinite rejects "inf" and "nan", which strtod
    // accepts.
    return end == s.c_str() + s.size() && std::isfinite (value);
}

float cleanValue (const juce::var& stored, const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    double v = 0.0;
    if (! parseFinite (stored.toString(), v))
        return parameter.convertFrom0to1 (parameter.getDefaultValue());
    if (std::abs (v) < FLT_MIN)
        v = 0.0; // denormal numbers are noise in a setting, and slow on some processors
    // Clamping in double first keeps a huge stored value from overflowing the float cast; snapping
    // then applies the range's step, e.g. 0.37 on a 0.1 step becomes 0.4.
    v = std::clamp (v, (double) range.start, (double) range.end);
    return range.snapToLegalValue ((float) v);
}

juce::var cleanProperty (const juce::Identifier& name, const juce::var& value)
{
    if (name == juce::Identifier ("program"))
        return 0; // there is one program
    if (name == juce::Identifier ("presetName") || name == juce::Identifier ("dravikOrigin"))
        return value.toString().substring (0, maxNameLength);
    if (name == juce::Identifier ("voiceLock") || name == juce::Identifier ("limAuto") || name == juce::Identifier ("outAuto"))
        return value.toString().trim() == "1" || value.toString().trim().equalsIgnoreCase ("true");
    if (name == juce::Identifier ("outTarget"))
        return juce::jlimit (0, 1, value.toString().getIntValue());
    // Masks to the low six bits, giving 0..63; "-1" becomes 63, and text that is no number becomes
    // 0.
    if (name == juce::Identifier ("rackMask"))
        return value.toString().getIntValue() & 63;
    return value;
}
} // namespace

bool nestingWithin (const char* text, std::size_t length, int maxDepth) noexcept
{
    int depth = 0;
    std::size_t i = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        // The comment and CDATA prefixes must be tested before the general "<!" refusal, since
        // both begin with it.
        if (startsWith (text, length, i, "<!--"))
            i = skipPast (text, length, i + 4, "-->");
        else if (startsWith (text, length, i, "<![CDATA["))
            i = skipPast (text, length, i + 9, "]]>");
        else if (startsWith (text, length, i, "<!"))
            return false;
        else if (startsWith (text, length, i, "<?"))
            i = skipPast (text, length, i + 2, "?>");
        else if (startsWith (text, length, i, "</"))
        {
            // Closing tags never take the depth below zero, so stray closers cannot buy extra
            // depth for later openings.
            depth = std::max (0, depth - 1);
            i = skipPast (text, length, i + 2, ">");
        }
        else
        {
            // An opening tag: to its '>', past quoted attribute values that may hold one.
            char quote = 0;
            std::size_t j = i + 1;
            for (; j < length; ++j)
            {
                const char c = text[j];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            // A '/' just before '>' marks a tag that opens and closes at once, so it adds no
            // depth; a tag cut off by the end of the text counts as opening, and i then passes
            // length, ending the loop.
            const bool selfClosing = j < length && text[j - 1] == '/';
            if (! selfClosing && ++depth > maxDepth)
                return false;
            i = j + 1;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= (int) headerBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (std::memcmp (bytes, blockMagic, sizeof (blockMagic)) != 0)
        return {};

    const auto declared = (std::size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    // The declared length is believed only up to the bytes actually present; zero is refused, and
    // so is anything over maxTextBytes, before any scan.
    auto length = std::min (declared, (std::size_t) sizeInBytes - headerBytes);
    if (declared == 0 || length > maxTextBytes)
        return {};

    return parseText (bytes + headerBytes, length);
}

std::unique_ptr<juce::XmlElement> parseText (const char* text, std::size_t length, std::size_t maxBytes)
{
    if (text == nullptr || length > maxBytes)
        return {};

    // Cutting here makes the UTF-8 check, the depth scan and the parser all see the same text.
    length = (std::size_t) (std::find (text, text + length, '\0') - text);
    if (length == 0 || ! juce::CharPointer_UTF8::isValidString (text, (int) length)
        || ! nestingWithin (text, length, maxNestingDepth))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text, (int) length));
}

juce::ValueTree cleaned (const juce::ValueTree& restored, juce::AudioProcessorValueTreeState& parameters)
{
    // The copy starts with no children, so only the PARAM children rebuilt below survive.
    juce::ValueTree tree (restored.getType());
    for (int i = 0; i < restored.getNumProperties(); ++i)
    {
        const auto name = restored.getPropertyName (i);
        tree.setProperty (name, cleanProperty (name, restored.getProperty (name)), nullptr);
    }

    std::set<juce::String> seen;
    for (const auto& child : restored)
    {
        const auto id = child.getProperty ("id").toString();
        auto* parameter = child.hasType ("PARAM") ? parameters.getParameter (id) : nullptr;
        // insert fails for an id already seen, so of two PARAMs with the same id only the first is
        // kept.
        if (parameter == nullptr || ! seen.insert (id).second)
            continue;

        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", cleanValue (child.getProperty ("value"), *parameter), nullptr);
        tree.appendChild (param, nullptr);
    }
    return tree;
}

} // namespace morva::SavedState
