#include "BimsyRender.h"

#include "game/BimsyOverlayViews.h"
#include "game/files/SaveFileFormats.h"
#include "game/story/SceneScript.h"
#include "game/text/UiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>

namespace morva::tools
{
namespace
{
constexpr double frameMs = 16.0;

/** Refuses with a message of one line, whatever value it quotes. */
void check (bool ok, const juce::String& message)
{
    if (! ok)
        throw RefusedRequest (toOneLine (message).toStdString());
}

/** A control character or a line or paragraph separator: what breaks or hides a line. */
bool isControl (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

/** What textOfBytes holds a byte that is not UTF-8 as: a surrogate, which no UTF-8 text holds,
    so it stands for nothing typed but that byte. Bytes below 0x80 are always text. */
constexpr juce::juce_wchar standInBase = 0xdc00;

bool isStandIn (juce::juce_wchar c)
{
    return c >= standInBase + 0x80 && c <= standInBase + 0xff;
}

bool holdsStandIn (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (isStandIn (*p))
            return true;
    return false;
}

/** Whether the game speaks a language: one of its codes whole, alone or followed by "-" or "_"
    and whatever a locale adds (ja-JP, zh-Hant-TW, ja_JP.UTF-8), which the game reads by the
    code alone. Only the code decides, so "jazz" is no Japanese; "ja-" is cut short. */
bool isGameLanguage (const juce::String& code)
{
    const int cut = code.indexOfAnyOf ("-_");
    const auto language = (cut < 0 ? code : code.substring (0, cut)).toLowerCase();
    const bool known = std::any_of (game::languageCodes.begin(), game::languageCodes.end(),
                                    [&] (const char* c) { return language == c; });
    bool printable = true;
    for (auto p = code.getCharPointer(); ! p.isEmpty(); ++p)
        printable = printable && ! isControl (*p) && ! isStandIn (*p);
    return known && printable && (cut < 0 || cut + 1 < code.length());
}

double lastTimeOf (const RenderRequest& request)
{
    return request.times.empty() ? 0.0 : *std::max_element (request.times.begin(), request.times.end());
}

/** The game time of the last step before the last frame, or -1 when the frames need no step:
    a tap or the pause comes with a step and is never played after the last one. */
double lastPlayedMs (const RenderRequest& request)
{
    const double last = lastTimeOf (request);
    double elapsedMs = -1.0;
    for (double stepMs = frameMs; stepMs - frameMs / 2.0 < last * 1000.0; stepMs += frameMs)
        elapsedMs = stepMs;
    return elapsedMs;
}

/** The frame times: each within bounds and in a file of its own. */
void validateTimes (const RenderRequest& request)
{
    check (! request.times.empty() && request.times.size() <= RenderRequest::mostFrames,
           "between 1 and " + juce::String (RenderRequest::mostFrames) + " times");
    std::set<juce::String> fileNames;
    for (double t : request.times)
    {
        check (std::isfinite (t) && t >= 0.0 && t <= RenderRequest::longestTime,
               "times lie in 0.." + juce::String (RenderRequest::longestTime) + " s");
        check (fileNames.insert (frameFileName (t)).second, "two frames at " + juce::String (t) + " s would share one file");
    }
}

/** Where the game starts: each start within its range, and one start at most. */
void validateStart (const RenderRequest& request)
{
    check (! request.phase || (*request.phase >= 0 && *request.phase <= 7), "phases are 0..7");
    check (! request.stage || (*request.stage >= 1 && *request.stage <= 512), "stages are 1..512");
    check (! request.lesson || (*request.lesson >= 0 && *request.lesson <= 4), "lessons are 0..4");
    check (! request.ending || *request.ending == 1 || *request.ending == 2, "endings are 1 and 2");
    // Each of these puts the game into a state of its own; a second would undo the first.
    const int starts = (request.phase ? 1 : 0) + (request.stage ? 1 : 0) + (request.lesson ? 1 : 0) + (request.scene.isNotEmpty() ? 1 : 0)
                       + (request.ending ? 1 : 0);
    check (starts <= 1, "--phase, --stage, --lesson, --scene and --ending each start the game somewhere: give one of them");
}

/** The pause, the sound, the window and the taps: all played before the last frame. */
void validateControls (const RenderRequest& request)
{
    const double lastMs = lastPlayedMs (request);
    const auto lastTime = juce::String (lastTimeOf (request));
    check (! request.pauseAt || (std::isfinite (*request.pauseAt) && *request.pauseAt >= 0.0 && *request.pauseAt * 1000.0 <= lastMs),
           "the pause menu opens within the frames asked for, before " + lastTime + " s");
    check (request.musicLevel >= 0 && request.musicLevel <= 15 && request.effectsLevel >= 0 && request.effectsLevel <= 15,
           "levels are 0..15");
    check (! request.volumePopup || request.windowSize, "the volume popup is drawn in the window: --volume needs --window");
    if (request.windowSize)
        check (request.windowSize->x >= 1 && request.windowSize->y >= 1 && request.windowSize->x <= RenderRequest::largestWindow
                   && request.windowSize->y <= RenderRequest::largestWindow,
               "windows are 1..4096 pixels each way");
    for (const auto& tap : request.taps)
    {
        check (std::isfinite (tap.time) && tap.time >= 0.0 && tap.time * 1000.0 <= lastMs,
               "taps come within the frames asked for, before " + lastTime + " s");
        check (std::isfinite (tap.x) && std::isfinite (tap.y) && tap.x >= 0.0f && tap.x < 320.0f && tap.y >= 0.0f && tap.y < 480.0f,
               "taps land on the 320 x 480 screen");
    }
}

/** Why the popups added at time 0 would not be drawn where the game starts; empty when they are.
    The game draws its effects over the deal, play, clear, time-up and results screens only. */
juce::String whyPopupsAreNotDrawn (const RenderRequest& request)
{
    const juce::String drawnOver = "popups are drawn over the deal, play, clear, time-up and results screens: ";
    // Played from its quick start, a stage still opens on its intro, which draws no effects.
    if (request.stage)
        return drawnOver + "--stage starts at the stage intro; give --phase 3..7 instead";
    if (! request.phase || *request.phase < (int) game::BimsyPhase::deal)
        return drawnOver + "give --phase 3..7";
    return {};
}

/** Each popup: a text to show, drawn where the game starts, and alive at the first frame. */
void validatePopups (const RenderRequest& request)
{
    if (request.popups.empty())
        return;
    const auto notDrawn = whyPopupsAreNotDrawn (request);
    check (notDrawn.isEmpty(), notDrawn);
    const int language = game::languageIndexFromCode (request.language);
    const double firstTime = request.times.empty() ? 0.0 : *std::min_element (request.times.begin(), request.times.end());
    for (const auto& p : request.popups)
    {
        check (std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.life) && p.life > 0.0f, "popups need a place and a life");
        if (p.uiTextRow >= 0)
        {
            check (p.uiTextRow < game::uiTextRows, "--popup-row takes a row of 0.." + juce::String (game::uiTextRows - 1));
            check (game::getUiText (p.uiTextRow, language).isNotEmpty(),
                   "row " + juce::String (p.uiTextRow) + " holds no text in " + request.language);
        }
        else
        {
            check (p.text.isNotEmpty(), "--popup takes a text to show");
            check (! holdsStandIn (p.text), "--popup takes UTF-8 text, not \"" + p.text + "\"");
        }
        check (firstTime < (double) p.life, "a popup lives " + juce::String (p.life) + " s: ask for a frame before then");
    }
}

void validate (const RenderRequest& request)
{
    check (isGameLanguage (request.language),
           "the game speaks ja, en, zh, ko and es, not \"" + request.language + "\"");
    validateTimes (request);
    validateStart (request);
    validateControls (request);
    validatePopups (request);
}

/** Every character of a popup must have a glyph in the game's font: one without is left out of
    the picture. */
void checkGlyphs (const BimsyOverlay& overlay, const juce::String& text, const juce::String& language)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        check (overlay.getGlyphFont().findGlyph ((std::uint32_t) *p) != nullptr,
               "the game has no glyph for U+" + juce::String::toHexString ((int) *p).toUpperCase().paddedLeft ('0', 4) + " in "
                   + language);
}

/** The scene an id names, blanks around it aside; a refusal quotes the id as typed. */
int findScene (const BimsyOverlay& overlay, const juce::String& id)
{
    const auto& scenes = overlay.getStory().getScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].id == id.trim())
        {
            check (game::isMemoryScene (scenes[i]), "MEMORIES does not replay \"" + id + "\" (the lessons show its captions)");
            return (int) i;
        }
    check (false, "no scene \"" + id + "\" in the story");
    return -1;
}

/** The text of a number without its surrounding blanks and a leading plus sign. */
std::string numberText (const juce::String& text)
{
    auto s = text.trim().toStdString();
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+')
        s.erase (0, 1);
    return s;
}

/** A decimal number as written on a command line (digits with an optional sign, point and
    exponent), and finite. */
double parseNumber (const juce::String& text, const juce::String& option)
{
    const auto s = numberText (text);
    double value = 0.0;
    const auto [end, error] = std::from_chars (s.data(), s.data() + s.size(), value);
    check (! s.empty() && error == std::errc() && end == s.data() + s.size() && std::isfinite (value),
           option + " takes a number, not \"" + text + "\"");
    return value;
}

/** A whole number within lowest..highest. */
std::int64_t parseWhole (const juce::String& text, const juce::String& option, std::int64_t lowest, std::int64_t highest)
{
    const auto s = numberText (text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars (s.data(), s.data() + s.size(), value);
    check (! s.empty() && error == std::errc() && end == s.data() + s.size() && value >= lowest && value <= highest,
           option + " takes a whole number in " + juce::String (lowest) + ".." + juce::String (highest) + ", not \"" + text + "\"");
    return value;
}
} // namespace

std::vector<RenderedFrame> renderFrames (const RenderRequest& request)
{
    validate (request);

    const auto clock = std::make_shared<game::ManualGameClock>();
    BimsyOverlay overlay (game::GameEnvironment::makeIsolated (clock, request.seed, { request.language }));
    if (request.phase)
        overlay.setPhase (*request.phase);
    if (request.windowSize)
        overlay.setSize (request.windowSize->x, request.windowSize->y);
    overlay.setVolumeLevel (0, request.musicLevel);
    overlay.setVolumeLevel (1, request.effectsLevel);
    if (overlay.getSound().isMusicOn() != request.musicOn)
        overlay.toggleBgm();
    if (overlay.getSound().areEffectsOn() != request.effectsOn)
        overlay.toggleSe();
    if (request.stage)
        overlay.goToStage (*request.stage, true);
    if (request.lesson)
        overlay.startLesson (*request.lesson);
    if (request.volumePopup) // a click on the sound button, as the window hands it over
        static_cast<juce::Component&> (overlay).mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), overlay.getSoundButtonRect().getCentre().toFloat(),
                                             {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &overlay, &overlay, juce::Time(),
                                             overlay.getSoundButtonRect().getCentre().toFloat(), juce::Time(), 1, false));
    if (request.scene.isNotEmpty())
    {
        // As the player does it: MEMORIES open on the title, then a tap on the scene's row.
        const int index = findScene (overlay, request.scene);
        overlay.openMemories();
        overlay.replayMemory (index);
    }
    if (request.ending)
        overlay.startEndingScene (false, *request.ending);
    for (const auto& p : request.popups)
    {
        const auto text = p.uiTextRow >= 0 ? overlay.getUiText (p.uiTextRow) : p.text;
        checkGlyphs (overlay, text, request.language);
        overlay.addPopupText (text, p.x, p.y, p.colour, p.life);
    }

    auto times = request.times;
    std::sort (times.begin(), times.end());
    auto taps = request.taps;
    std::sort (taps.begin(), taps.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
    size_t nextTap = 0;

    std::vector<RenderedFrame> frames;
    double elapsedMs = 0.0;
    for (double t : times)
    {
        while (elapsedMs + frameMs / 2.0 < t * 1000.0)
        {
            clock->advanceMs (frameMs);
            elapsedMs += frameMs;
            if (request.pauseAt && ! overlay.isMenuOpen() && elapsedMs >= *request.pauseAt * 1000.0)
                overlay.openMenu();
            for (; nextTap < taps.size() && taps[nextTap].time * 1000.0 <= elapsedMs; ++nextTap)
            {
                overlay.touchDown (taps[nextTap].x, taps[nextTap].y);
                overlay.touchUp();
            }
            overlay.runFrame();
        }
        if (request.windowSize)
        {
            frames.push_back ({ t, overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f) });
            continue;
        }
        overlay.renderScreen();
        frames.push_back ({ t, overlay.getFrameImage().createCopy() });
    }
    return frames;
}

RenderRequest parseCommandLine (const juce::StringArray& args, juce::File& outFolder)
{
    RenderRequest request;
    outFolder = juce::File();
    // Options given once at most: a second would silently replace the first.
    static const juce::StringArray repeatable { "--popup", "--popup-row", "--tap" };
    static const juce::StringArray tourOptions { "--tour", "--out", "--lang", "--seed" };
    std::set<juce::String> given;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& option = args[i];
        check (repeatable.contains (option) || given.insert (option).second, option + " is given twice");
        const auto value = [&] {
            check (i + 1 < args.size(), option + " needs a value");
            return args[++i];
        };
        const auto whole = [&] (std::int64_t lowest, std::int64_t highest) { return (int) parseWhole (value(), option, lowest, highest); };

        if (option == "--tour")
            request.tour = true;
        else if (option == "--out")
        {
            const auto folder = value();
            check (folder.trim().isNotEmpty(), "--out takes a folder");
            // A folder's name the framework holds only as text: another name would be written to.
            check (! holdsStandIn (folder), "--out takes a folder named in UTF-8, not \"" + folder + "\"");
            outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (folder);
        }
        else if (option == "--lang")
            request.language = value();
        else if (option == "--seed")
            request.seed = parseWhole (value(), option, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
        else if (option == "--phase")
            request.phase = whole (0, 7);
        else if (option == "--at")
        {
            request.times.clear();
            for (const auto& t : juce::StringArray::fromTokens (value(), ",", {}))
                request.times.push_back (parseNumber (t, option));
        }
        else if (option == "--popup")
            request.popups.push_back ({ value() });
        else if (option == "--popup-row")
            request.popups.push_back ({ {}, whole (0, game::uiTextRows - 1) });
        else if (option == "--stage")
            request.stage = whole (1, 512);
        else if (option == "--lesson")
            request.lesson = whole (0, 4);
        else if (option == "--pause-at")
            request.pauseAt = parseNumber (value(), option);
        else if (option == "--scene")
        {
            request.scene = value();
            check (request.scene.trim().isNotEmpty(), "--scene takes a scene id");
        }
        else if (option == "--ending")
            request.ending = whole (1, 2);
        else if (option == "--tap")
        {
            const auto parts = juce::StringArray::fromTokens (value(), ":", {});
            check (parts.size() == 1 || parts.size() == 3, "--tap takes TIME or TIME:X:Y");
            RenderRequest::Tap tap { parseNumber (parts[0], option) };
            if (parts.size() == 3)
                tap = { tap.time, (float) parseNumber (parts[1], option), (float) parseNumber (parts[2], option) };
            request.taps.push_back (tap);
        }
        else if (option == "--volume")
            request.volumePopup = true;
        else if (option == "--music" || option == "--effects")
        {
            const int level = whole (0, 15);
            (option == "--music" ? request.musicLevel : request.effectsLevel) = level;
            (option == "--music" ? request.musicOn : request.effectsOn) = level > 0;
        }
        else if (option == "--window")
        {
            const auto size = juce::StringArray::fromTokens (value(), "x", {});
            check (size.size() == 2, "--window takes WIDTHxHEIGHT");
            request.windowSize = juce::Point<int> ((int) parseWhole (size[0], option, 1, RenderRequest::largestWindow),
                                                   (int) parseWhole (size[1], option, 1, RenderRequest::largestWindow));
        }
        else
            check (false, "unknown option " + option);
    }
    check (outFolder != juce::File(), "--out FOLDER is needed");
    if (request.tour)
        for (const auto& option : given)
            check (tourOptions.contains (option), "--tour plays its own game: it takes --out, --lang and --seed only, not " + option);
    validate (request);
    return request;
}

juce::String toOneLine (const juce::String& text)
{
    juce::String line;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '\\')
            line << "\\\\";
        else if (isStandIn (c))
            line << "\\x" << juce::String::toHexString ((int) (c - standInBase)).toUpperCase();
        else if (c == '\n')
            line << "\\n";
        else if (c == '\r')
            line << "\\r";
        else if (c == '\t')
            line << "\\t";
        else if (isControl (c))
            line << "\\u" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4);
        else
            line << juce::String::charToString (c);
    }
    return line;
}

juce::String textOfBytes (const char* bytes)
{
    juce::String text;
    const auto* p = reinterpret_cast<const std::uint8_t*> (bytes);
    for (size_t remaining = std::strlen (bytes); remaining > 0;)
    {
        const auto n = game::savefile::characterLength (p, remaining);
        if (n == 0)
            text << juce::String::charToString (standInBase + *p);
        else
            text << juce::String::fromUTF8 (reinterpret_cast<const char*> (p), (int) n);
        const auto step = std::max<size_t> (n, 1);
        p += step;
        remaining -= step;
    }
    return text;
}

juce::String frameFileName (double time)
{
    return "frame_" + juce::String ((int) std::lround (time * 1000.0)).paddedLeft ('0', 5) + ".png";
}

} // namespace morva::tools
