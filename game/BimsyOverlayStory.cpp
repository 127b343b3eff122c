// The story's operations as the game core calls them, read from the stored scripts (the map
// and its roulette are BimsyOverlayMap.cpp, the shows BimsyOverlayShows.cpp, the scene player
// BimsyOverlayScenes.cpp).

#include "BimsyOverlay.h"

#include "paint/RoundButton.h"
#include "share/Screenshot.h"
#include "story/StoredScripts.h"

namespace morva
{
using game::BimsyPhase;

void BimsyOverlay::loadScenes()
{
    // Base scenes load first. A translation is merged only afterwards, and only for a language
    // other than Japanese, so it always lands on a freshly loaded base.
    story.loadBaseScenes();
    if (language != game::japanese)
        loadLocalizedScenes();

    // A reload that loses the playing scene stops it and its music.
    if (story.restScenePlayIfLost())
        sound.chip().clearQueuedEvents();
}

void BimsyOverlay::loadLocalizedScenes()
{
    // When no stored text is found for the language, nothing is merged and the base scenes stay as
    // loaded.
    if (const auto text = game::readStoredText (game::storedScriptName (language)))
        story.mergeTranslation (*text);
}

// The share card is inert here: it never reports itself showing, and painting, opening, closing
// and taps do nothing.
bool BimsyOverlay::isShareCardShowing() const { return false; }
void BimsyOverlay::paintShareCard (juce::Graphics&, juce::Rectangle<float>) {}
void BimsyOverlay::closeShareCard() {}
void BimsyOverlay::openShareCard() {}

juce::Image BimsyOverlay::renderShareCardImage()
{
    // A blank 320×480 ARGB software image, cleared on creation.
    return juce::Image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
}

bool BimsyOverlay::saveScreenshot (const juce::Image& image, bool reveal)
{
    const auto& chosen = getScreenshotFolder();
    const auto folder = game::chooseScreenshotFolder (chosen, env.picturesFolder);
    // An isolated environment supplies a fixed local time, so its screenshot names are repeatable.
    // Without a localTime function, the current time is used.
    const auto written = game::saveScreenshot (image, folder, env.localTime != nullptr ? env.localTime() : juce::Time::getCurrentTime());
    // An empty File from saveScreenshot marks a failed write.
    if (written == juce::File())
        return false;

    // The saved file is revealed only when asked, when no folder was chosen, and when the
    // environment supplies a reveal function.
    if (reveal && chosen.isEmpty() && env.revealFile != nullptr)
        env.revealFile (written);
    return true;
}

juce::String& BimsyOverlay::getScreenshotFolder()
{
    // One static string shared by every overlay in the process; callers change it through the
    // returned reference.
    static juce::String folder;
    return folder;
}

bool BimsyOverlay::hasProgress() const
{
    return isStoryStarted() || rules.hasFirstLapStar();
}

int BimsyOverlay::getShownStageNumber() const
{
    return rules.getShownStageNumber();
}

void BimsyOverlay::handleMemoriesTap (float, float) {}
void BimsyOverlay::handleShareCardTap (float, float) {}

int BimsyOverlay::getFirstUnclearedStage() const
{
    return rules.getFirstUnclearedStage (isEndingReached());
}

int BimsyOverlay::getTitleStartButtonY() const
{
    // The start button sits lower once there is progress: 328 instead of 300.
    return hasProgress() ? 328 : 300;
}

int BimsyOverlay::getKingTipStage() const
{
    const int stage = story.findSceneStage ("tip_king");
    // A result of zero or below means no stage was found, and stage 9 is used.
    return stage > 0 ? stage : 9;
}

bool BimsyOverlay::isStoryStarted() const
{
    return story.hasSeen ("story10");
}

} // namespace morva
