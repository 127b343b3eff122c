// The friends-saved share card: the overlay's side of it (when it may show, its cues, the
// picture saved by its camera); its rules are game::ShareCard, its drawing
// share/ShareCardPainter.h, the saving share/Screenshot.h.

#include "BimsyGame.h"

#include "share/Screenshot.h"
#include "share/ShareCardPainter.h"

#include <numeric>

namespace morva
{
using game::BimsyPhase;

namespace
{
constexpr float friendsStepTransition = 0.8f;
constexpr int friendsStep = 12; // the scene step that shows the card
}

// Builds the card's look from the rules' records each time it is called. Medals add up every
// stage's stars with negatives counted as 0, and starredStages counts stages with at least one
// star. For example, stars {3, 0, -1, 2} give 5 medals and 2 starred stages.
game::ShareCardLook BimsyGame::makeShareCardLook() const
{
    const auto& progress = rules.progress();
    game::ShareCardLook look { shareCard.state(), sprites, glyphs, language, {}, 0, 0, 0, {}, 0.0f, false, false };
    // Copies every rescue tally into look.tallies, so look.tallies must hold at least as many
    // entries as progress.rescueTallies.
    std::copy (progress.rescueTallies.begin(), progress.rescueTallies.end(), look.tallies.begin());
    look.hiScore = progress.hiScore;
    for (int i = 0; i < game::ProgressRecords::stagesPerLap; ++i)
    {
        const int stars = progress.stageStars[(size_t) i];
        look.medals += std::max (0, stars);
        look.starredStages += stars >= 1 ? 1 : 0;
    }
    // The environment's clock is used when it is set; otherwise the system's current time is used.
    look.date = game::formatShareDate (env.localTime != nullptr ? env.localTime() : juce::Time::getCurrentTime());
    look.playClock = rules.play().gameClock;
    return look;
}

const game::ShareCardState& BimsyGame::getShareCard() const noexcept
{
    return shareCard.state();
}

bool BimsyGame::isShareCardShowing() const
{
    // The card counts as showing only while it is open and allowed, with no menu and no phone
    // panel over it.
    return shareCard.state().open && canShowShareCard() && ! isMenuOpen() && ! phone.isPanelShown();
}

void BimsyGame::openShareCard()
{
    // The card's open call receives a fresh random float from the system generator.
    shareCard.open (juce::Random::getSystemRandom().nextFloat());
    // Clears the stage map's cursor and pressed button so that no map highlight stays under the
    // card.
    stageMap.setCursor (-1);
    stageMap.pressButton (-1);
    sound.playCue (game::GameCue::rise);
}

void BimsyGame::closeShareCard()
{
    shareCard.close();
    const auto& scene = story.getScenePlay();
    // If the card was opened at a playing scene's friends step, closing it also ends that scene.
    if (scene.active && scene.step == friendsStep)
        endScene();
    sound.playCue (game::GameCue::tap);
}

void BimsyGame::dismissShareCard()
{
    shareCard.dismiss();
}

void BimsyGame::handleShareCardTap (float x, float y)
{
    // Tap positions are truncated to whole pixels before the card's rules test them.
    switch (shareCard.tap ((int) x, (int) y))
    {
        case game::ShareCard::Tap::close:   closeShareCard(); return;
        case game::ShareCard::Tap::capture: playShutterSe(); return;
        case game::ShareCard::Tap::nothing: return;
    }
}

void BimsyGame::updateShareCard (float dt)
{
    // The card's timeline runs every frame; canShowShareCard is passed in so it can take into
    // account whether the card may currently show.
    const auto step = shareCard.advance (dt, canShowShareCard());
    if (step.blip && isSoundAllowed())
        sound.chip().queueTone (2, 523.0, 0.0, 0.04, 0.05f, 0.5f, 0.0f);
    if (step.chime && isSoundAllowed())
    {
        sound.chip().queueTone (2, 784.0, 0.0, 0.05, 0.05f, 0.5f, 0.0f);
        sound.chip().queueTone (1, 1568.0, 0.02, 0.06, 0.05f, 0.125f, 0.0f);
    }
    // The saved toast appears only when the screenshot of the rendered card was actually saved.
    if (step.capture && saveScreenshot (renderShareCardImage(), true))
        shareCard.showSavedToast();
}

void BimsyGame::playShutterSe()
{
    if (! isSoundAllowed())
        return;
    sound.chip().queueNoise (0.0, 0.03, 0.09f, 2.0f);
    sound.chip().queueNoise (0.07, 0.05, 0.08f, 1.2f);
}

void BimsyGame::drawShareCard (juce::Graphics& g) const
{
    game::drawShareCard (g, makeShareCardLook());
}

void BimsyGame::paintShareCard (juce::Graphics& g, juce::Rectangle<float> screenArea)
{
    game::paintShareCardOnScreen (g, makeShareCardLook(), screenArea, shareOverlayImage);
}

juce::Image BimsyGame::renderShareCardImage()
{
    return game::renderShareCardImage (makeShareCardLook());
}

// Opens the card the same way a tap does, then at a scene's friends step holds the card's taps for
// friendsStepTransition (0.8) seconds.
void BimsyGame::StoryLink::openShareCard()
{
    overlay.openShareCard();
    // At a scene's friends step the card's buttons wait longer.
    const auto& scene = overlay.story.getScenePlay();
    if (scene.active && scene.step == friendsStep)
        overlay.shareCard.holdTaps (friendsStepTransition);
}

} // namespace morva
