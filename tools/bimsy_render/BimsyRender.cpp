#include "BimsyRender.h"

#include "game/BimsyOverlayViews.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace morva::tools
{
namespace
{
constexpr double frameMs = 16.0;

void check (bool ok, const juce::String& message)
{
    if (! ok)
        throw std::invalid_argument (message.toStdString());
}

void validate (const RenderRequest& request)
{
    check (! request.times.empty() && request.times.size() <= RenderRequest::mostFrames,
           "between 1 and " + juce::String (RenderRequest::mostFrames) + " times");
    for (double t : request.times)
        check (std::isfinite (t) && t >= 0.0 && t <= RenderRequest::longestTime,
               "times lie in 0.." + juce::String (RenderRequest::longestTime) + " s");
    check (! request.phase || (*request.phase >= 0 && *request.phase <= 7), "phases are 0..7");
    check (! request.stage || (*request.stage >= 1 && *request.stage <= 512), "stages are 1..512");
    check (! request.lesson || (*request.lesson >= 0 && *request.lesson <= 4), "lessons are 0..4");
    check (! request.ending || *request.ending == 1 || *request.ending == 2, "endings are 1 and 2");
    check (! request.pauseAt || (std::isfinite (*request.pauseAt) && *request.pauseAt >= 0.0), "the pause comes at a time of 0 or more");
    check (request.musicLevel >= 0 && request.musicLevel <= 15 && request.effectsLevel >= 0 && request.effectsLevel <= 15,
           "levels are 0..15");
    if (request.windowSize)
        check (request.windowSize->x >= 1 && request.windowSize->y >= 1 && request.windowSize->x <= RenderRequest::largestWindow
                   && request.windowSize->y <= RenderRequest::largestWindow,
               "windows are 1..4096 pixels each way");
    for (const auto& tap : request.taps)
        check (std::isfinite (tap.time) && tap.time >= 0.0 && tap.time <= RenderRequest::longestTime && std::isfinite (tap.x)
                   && std::isfinite (tap.y),
               "taps come at a time of 0.." + juce::String (RenderRequest::longestTime) + " s at a finite point");
    for (const auto& p : request.popups)
        check (std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.life) && p.life > 0.0f, "popups need a place and a life");
}

int findScene (const BimsyOverlay& overlay, const juce::String& id)
{
    const auto& scenes = overlay.getStory().getScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].id == id)
            return (int) i;
    throw std::invalid_argument (("no scene \"" + id + "\" in the story").toStdString());
}

double parseNumber (const juce::String& text, const juce::String& option)
{
    const auto trimmed = text.trim();
    check (trimmed.containsOnly ("0123456789.-+eE") && trimmed.isNotEmpty(), option + " takes a number, not \"" + text + "\"");
    return trimmed.getDoubleValue();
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
        overlay.startScene (findScene (overlay, request.scene), game::afterNothing, 1, true, false, false);
    if (request.ending)
        overlay.startEndingScene (false, *request.ending);
    for (const auto& p : request.popups)
        overlay.addPopupText (p.uiTextRow >= 0 ? overlay.getUiText (p.uiTextRow) : p.text, p.x, p.y, p.colour, p.life);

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
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& option = args[i];
        const auto value = [&] {
            check (i + 1 < args.size(), option + " needs a value");
            return args[++i];
        };

        if (option == "--out")
            outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value());
        else if (option == "--lang")
            request.language = value();
        else if (option == "--seed")
            request.seed = (std::int64_t) parseNumber (value(), option);
        else if (option == "--phase")
            request.phase = (int) parseNumber (value(), option);
        else if (option == "--at")
        {
            request.times.clear();
            for (const auto& t : juce::StringArray::fromTokens (value(), ",", {}))
                request.times.push_back (parseNumber (t, option));
        }
        else if (option == "--popup")
            request.popups.push_back ({ value() });
        else if (option == "--popup-row")
            request.popups.push_back ({ {}, (int) parseNumber (value(), option) });
        else if (option == "--stage")
            request.stage = (int) parseNumber (value(), option);
        else if (option == "--lesson")
            request.lesson = (int) parseNumber (value(), option);
        else if (option == "--pause-at")
            request.pauseAt = parseNumber (value(), option);
        else if (option == "--scene")
            request.scene = value();
        else if (option == "--ending")
            request.ending = (int) parseNumber (value(), option);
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
            const int level = (int) parseNumber (value(), option);
            (option == "--music" ? request.musicLevel : request.effectsLevel) = level;
            (option == "--music" ? request.musicOn : request.effectsOn) = level > 0;
        }
        else if (option == "--window")
        {
            const auto size = juce::StringArray::fromTokens (value(), "x", {});
            check (size.size() == 2, "--window takes WIDTHxHEIGHT");
            request.windowSize = juce::Point<int> ((int) parseNumber (size[0], option), (int) parseNumber (size[1], option));
        }
        else
            check (false, "unknown option " + option);
    }
    check (outFolder != juce::File(), "--out FOLDER is needed");
    validate (request);
    return request;
}

juce::String frameFileName (double time)
{
    return "frame_" + juce::String ((int) std::lround (time * 1000.0)).paddedLeft ('0', 5) + ".png";
}

} // namespace morva::tools
