/*
 * Stores small preferences as single text files in a per-user settings folder, each read whole and
 * trimmed, and written through a hidden temporary file in the same folder that is synced and then
 * renamed over the target. Loaders parse the text, fall back to fixed defaults on a missing,
 * unreadable or out-of-range file, and savers reject out-of-range values. An empty File from
 * getSettingsFolder makes every read and write fail.
 */
#include "PreferenceFiles.h"

#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace morva::prefs
{
namespace
{
juce::File preferenceFile (const char* name)
{
    const auto folder = getSettingsFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

bool writeWholeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // O_TRUNC makes a reused temporary name start empty.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    auto* data = static_cast<const char*> (bytes.getData());
    size_t left = bytes.getSize();
    bool ok = true;

    while (left > 0)
    {
        const auto written = ::write (fd, data, left);
        // A write cut short by a signal is retried; a partial write advances and loops.
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, so a full disk cannot spin this loop.
        if (written <= 0)
        {
            ok = false;
            break;
        }
        data += written;
        left -= (size_t) written;
    }

    // The rename that follows must never publish a file whose bytes are still in flight.
    ok = ok && ::fsync (fd) == 0;
    // A failed close also fails the whole write.
    return ::close (fd) == 0 && ok;
}
} // namespace

bool readPreferenceText (const juce::File& file, juce::String& text)
{
    // Cleared first, so callers see empty text after any failure.
    text = {};

    if (file == juce::File() || ! file.existsAsFile())
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    juce::MemoryBlock bytes;
    // One byte over the limit tells an oversized file from one of exactly the limit.
    const auto got = in.readIntoMemoryBlock (bytes, maxPreferenceFileBytes + 1);
    if (got > (size_t) maxPreferenceFileBytes)
        return false;

    text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()).trim();
    return true;
}

bool writePreferenceText (const juce::File& file, const juce::String& text)
{
    if (file == juce::File())
        return false;

    // Creates the folder chain on first save; succeeds if it already exists.
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);
    const auto* utf8 = text.toRawUTF8();
    // The bytes end at the first NUL byte of the UTF-8 text.
    const juce::MemoryBlock bytes (utf8, std::strlen (utf8));

    if (! writeWholeFile (temp.getFile(), bytes))
        return false;

    // A rename within one folder: the target holds either its old or its new content. A folder
    // of the target's name makes it fail; the temporary file then goes with its destructor.
    return ::rename (temp.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
}

juce::int64 parseLeadingInteger (const juce::String& text)
{
    // Skips leading whitespace, takes one sign, then reads digits until the first non-digit; text
    // with no digits gives 0. "  -42abc" gives -42.
    auto p = text.getCharPointer();

    while (! p.isEmpty() && p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }

    constexpr auto maxMagnitude = (juce::uint64) std::numeric_limits<juce::int64>::max();
    juce::uint64 magnitude = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = (juce::uint64) (*p - '0');
        // Saturates at 2^63 instead of wrapping, so an overlong run of digits gives the int64
        // maximum, or the minimum when negative.
        magnitude = magnitude > (maxMagnitude + 1 - digit) / 10 ? maxMagnitude + 1 : magnitude * 10 + digit;
    }

    if (negative)
        return magnitude > maxMagnitude ? std::numeric_limits<juce::int64>::min() : -(juce::int64) magnitude;

    return magnitude > maxMagnitude ? std::numeric_limits<juce::int64>::max() : (juce::int64) magnitude;
}

int languageIndexFromLocaleName (const juce::String& localeName)
{
    // Lowercased prefix match, first code in table order wins, so locale names with region and
    // encoding suffixes still match; no match gives index 1.
    const auto name = localeName.toLowerCase();

    for (int i = 0; i < (int) std::size (languageCodes); ++i)
        if (name.startsWith (languageCodes[i]))
            return i;

    return 1;
}

juce::String getUserLocaleName()
{
    // POSIX order for the messages category; the first variable that is set and not empty wins.
    for (const auto* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const auto* value = std::getenv (variable); value != nullptr && *value != 0)
            return juce::String::fromUTF8 (value);

    return "en";
}

namespace
{
/** A whole-number preference below limit, else fallback. */
int loadSmallNumber (const char* fileName, juce::int64 limit, int fallback)
{
    juce::String text;
    if (! readPreferenceText (preferenceFile (fileName), text))
        return fallback;

    const auto value = parseLeadingInteger (text);
    // Unsigned, so that negative values count as out of range.
    return (juce::uint64) value < (juce::uint64) limit ? (int) value : fallback;
}

int nearestScaleStep (float factor)
{
    int best = 2;
    for (int i = 0; i < (int) std::size (scaleSteps); ++i)
        if (std::abs (factor - scaleSteps[i]) < std::abs (factor - scaleSteps[best]))
            best = i;
    return best;
}

/** A locale-independent decimal; a text that is no number reads as 0. */
float parseDecimal (const juce::String& text)
{
    const auto value = (float) text.getDoubleValue();
    return std::isnan (value) ? 0.0f : value;
}
} // namespace
} // namespace morva::prefs

using namespace morva::prefs;

juce::File getSettingsFolder()
{
    juce::String base;

    // Only absolute paths are accepted; a relative or empty value falls through to the next
    // source.
    if (const auto* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        base = juce::String::fromUTF8 (xdg);
    else if (const auto* home = std::getenv ("HOME"); home != nullptr && *home == '/')
        base = juce::String::fromUTF8 (home) + "/.config";

    if (base.isEmpty())
        return {};

    return juce::File (base).getChildFile ("DRAVIK").getChildFile ("MORVA");
}

int loadThemeIndex()
{
    return loadSmallNumber ("theme.txt", 16, 0);
}

void saveThemeIndex (int index)
{
    // Accepts the same 0 to 15 that loadThemeIndex reads back.
    if (index < 0 || index > 15)
        return;

    writePreferenceText (preferenceFile ("theme.txt"), juce::String (index));
}

int loadLanguageIndex()
{
    juce::String text;
    // A failed read leaves the text empty and falls to the user's locale.
    readPreferenceText (preferenceFile ("language.txt"), text);

    for (int i = 0; i < (int) std::size (languageCodes); ++i)
        if (text == languageCodes[i])
            return i;

    return languageIndexFromLocaleName (getUserLocaleName());
}

void saveLanguageIndex (int index)
{
    if (index < 0 || index >= (int) std::size (languageCodes))
        return;

    writePreferenceText (preferenceFile ("language.txt"), languageCodes[index]);
}

int loadScaleIndex()
{
    juce::String text;
    if (! readPreferenceText (preferenceFile ("scale.txt"), text))
        return 2;

    // A dot marks a free scale factor, which maps to the nearest step; a file without one holds a
    // step index, defaulting to step 2.
    if (text.containsChar ('.'))
        return nearestScaleStep (parseDecimal (text));

    const auto value = parseLeadingInteger (text);
    return (juce::uint64) value < (juce::uint64) std::size (scaleSteps) ? (int) value : 2;
}

float loadUiScale()
{
    juce::String text;
    // A free factor is kept as it is, clamped to 0.5 to 2.5, rather than snapped to a step.
    if (readPreferenceText (preferenceFile ("scale.txt"), text) && text.containsChar ('.'))
        return juce::jlimit (0.5f, 2.5f, parseDecimal (text));

    return scaleSteps[loadScaleIndex()];
}

void saveScaleIndex (int index)
{
    if (index < 0 || index >= (int) std::size (scaleSteps))
        return;

    writePreferenceText (preferenceFile ("scale.txt"), juce::String (index));
}

void saveUiScale (float factor)
{
    // Three decimal places, 1.25 as 1.250, so the dot sends the loaders down the factor path,
    // while saveScaleIndex writes a bare index.
    writePreferenceText (preferenceFile ("scale.txt"), juce::String (juce::jlimit (0.5f, 2.5f, factor), 3));
}

int loadOutMeterMode()
{
    // Modes 0 to 4; anything else reads as 0.
    return loadSmallNumber ("outmeter.txt", 5, 0);
}
