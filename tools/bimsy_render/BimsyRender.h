#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace morva::tools
{

/** What to render: an isolated game in a language and with a seed, put into a state, then
    captured at given moments of game time. */
struct RenderRequest
{
    struct Popup
    {
        juce::String text;        ///< shown as given, or
        int uiTextRow = -1;       ///< the game's own text of that row when 0 or more
        float x = 160.0f, y = 200.0f;
        juce::uint32 colour = 0xff111111;
        float life = 1.6f;
    };

    struct Tap
    {
        double time = 0.0;        ///< seconds of game time
        float x = 160.0f, y = 240.0f;
    };

    bool tour = false;                 ///< the screen tour (ScreenTour.h) instead: only language and seed count
    juce::String language { "en" };
    std::int64_t seed = 1;
    std::optional<int> phase;          ///< entered first (0 title .. 7 results)
    std::vector<Popup> popups;         ///< glyph-font popups added at game time 0
    std::vector<double> times { 0.0 }; ///< seconds of game time, in any order
    std::optional<int> stage;          ///< played from its quick start (1..512)
    std::optional<int> lesson;         ///< a practice lesson started at once (0..4)
    std::optional<double> pauseAt;     ///< the pause menu opens at this time
    bool volumePopup = false;          ///< the sound button's popup opens at time 0
    juce::String scene;                ///< a scene (by id) replayed from time 0 as its MEMORIES row does
    std::optional<int> ending;         ///< the ending scene of lap 1 or 2 from time 0 (scene clock 0.45 s)
    std::vector<Tap> taps;             ///< touches (down and up) at these times
    int musicLevel = 10, effectsLevel = 10;
    bool musicOn = false, effectsOn = false;
    /** When set, the whole window of that size is rendered: the screen, the icon strip and the
        volume popup. */
    std::optional<juce::Point<int>> windowSize;

    static constexpr double longestTime = 600.0;
    static constexpr size_t mostFrames = 100;
    static constexpr int largestWindow = 4096;
};

/** One rendered frame: the moment and the 320 x 480 picture. */
struct RenderedFrame
{
    double time;
    juce::Image image;
};

/** A request refused, with the reason for the user in one line (the values it quotes written
    with toOneLine). */
struct RefusedRequest : std::invalid_argument
{
    using std::invalid_argument::invalid_argument;
};

/** Runs the game frame by frame (16 ms steps of a clock of its own) and captures the frame
    image at each requested time, in time order. Needs the framework's message thread. Throws
    RefusedRequest for a request outside the bounds above. */
std::vector<RenderedFrame> renderFrames (const RenderRequest& request);

/** The request a command line asks for; throws RefusedRequest with a message for the
    user on anything it does not understand or cannot render (a value out of range, an option
    given twice, two starts at once, a tap after the last frame). The output folder comes back
    through outFolder. */
RenderRequest parseCommandLine (const juce::StringArray& args, juce::File& outFolder);

/** The text with each control character or line separator written as an escape (\n, \r,
    \t, \u001B), a byte that is not UTF-8 (as textOfBytes holds it) as \xFF, and a backslash
    as \\ so that no escape reads like a backslash the text held: a message that quotes a value
    stays one line whatever the value holds, and shows each byte that was typed. */
juce::String toOneLine (const juce::String& text);

/** Bytes from outside (a command-line argument) as text: UTF-8 as it is, and each byte that is
    not UTF-8 kept in its place as a stand-in that names nothing and that toOneLine writes back
    as the byte, so that a refusal quotes the value as typed and loses nothing after the byte. */
juce::String textOfBytes (const char* bytes);

/** The file name of a frame: "frame_" and the time in milliseconds, five digits. */
juce::String frameFileName (double time);

} // namespace morva::tools
