// The game's face: the component, its timer and events, and the operations its hosts drive,
// each handed to the game behind it.

#include "BimsyOverlay.h"

#include "BimsyGame.h"
#include "files/GameDataFolder.h"
#include "window/SkinCatalogue.h"

namespace morva
{

BimsyOverlay::BimsyOverlay() : BimsyOverlay (game::GameEnvironment::fromSystem())
{
}

// The callback members are references bound to works' own fields. This relies on works being
// initialised before them, which depends on their declaration order in the class.
BimsyOverlay::BimsyOverlay (game::GameEnvironment environment)
    : works (std::make_unique<BimsyGame> (*this, std::move (environment), nullptr)),
      onCloseRequest (works->onCloseRequest),
      onScreenArea (works->onScreenArea),
      onAudioDeviceChanged (works->onAudioDeviceChanged),
      onGameEvent (works->onGameEvent),
      onWorldConnect (works->onWorldConnect),
      onWorldSubmit (works->onWorldSubmit),
      onWorldFetch (works->onWorldFetch)
{
    // The component takes keyboard focus on click and is not opaque, so what lies behind it is
    // painted as well.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    setOpaque (false);

    // New games start silent: the switches are off, so no device opens here.
    if (! works->env.isolated)
        startTimer (16);
}

BimsyOverlay::~BimsyOverlay()
{
    // The timer stops before the game is destroyed, so timerCallback cannot run on a freed game.
    stopTimer();
    works.reset();
}

//==============================================================================
void BimsyOverlay::setWindowMode (bool shouldFillWindow) { works->setWindowMode (shouldFillWindow); }
bool BimsyOverlay::isWindowMode() const noexcept { return works->isWindowMode(); }
void BimsyOverlay::setSuspended (bool shouldBeSuspended) { works->setSuspended (shouldBeSuspended); }

//==============================================================================
void BimsyOverlay::runFrame() { works->runFrame(); }
void BimsyOverlay::tick (float dt) { works->tick (dt); }
void BimsyOverlay::setPhase (int phase) { works->setPhase (phase); }
void BimsyOverlay::openOnTitle() { works->openOnTitle(); }
void BimsyOverlay::returnToTitle() { works->returnToTitle(); }
void BimsyOverlay::restorePlay (const game::PlayMoment& moment) { works->restorePlay (moment); }

//==============================================================================
const game::GameRules& BimsyOverlay::getRules() const noexcept { return works->rules; }
const game::PlayState& BimsyOverlay::getPlayState() const noexcept { return works->getPlayState(); }
const game::ProgressRecords& BimsyOverlay::getProgress() const noexcept { return works->getProgress(); }
const game::GameStory& BimsyOverlay::getStory() const noexcept { return works->getStory(); }
const game::GameSprites& BimsyOverlay::getSprites() const noexcept { return works->getSprites(); }
const game::GameSound& BimsyOverlay::getSound() const noexcept { return works->getSound(); }
const game::GlyphFont& BimsyOverlay::getGlyphFont() const noexcept { return works->getGlyphFont(); }
const game::ChipLog& BimsyOverlay::getChipLog() const noexcept { return works->getChipLog(); }
const game::StageMap& BimsyOverlay::getStageMap() const noexcept { return works->stageMap; }
const game::RouletteState& BimsyOverlay::getRoulette() const noexcept { return works->getRoulette(); }
const game::MemoriesState& BimsyOverlay::getMemories() const noexcept { return works->getMemories(); }
const game::ShareCardState& BimsyOverlay::getShareCard() const noexcept { return works->getShareCard(); }
const game::RankingViewState& BimsyOverlay::getRankingView() const noexcept { return works->getRankingView(); }
const game::VolumePopup& BimsyOverlay::getVolumePopup() const noexcept { return works->volumePopup; }
const game::PauseMenu& BimsyOverlay::getPauseMenu() const noexcept { return works->pauseMenu; }
const game::PhoneRemote& BimsyOverlay::getPhoneRemote() const noexcept { return works->phone; }
const game::RemoteOffer& BimsyOverlay::getRemoteOffer() const noexcept { return works->remoteOffer; }
int BimsyOverlay::getLanguage() const noexcept { return works->getLanguage(); }
const juce::Image& BimsyOverlay::getFrameImage() const noexcept { return works->getFrameImage(); }
bool BimsyOverlay::isMenuOpen() const noexcept { return works->isMenuOpen(); }
bool BimsyOverlay::isTitleTapBlocked() const { return works->isTitleTapBlocked(); }
bool BimsyOverlay::isShareCardShowing() const { return works->isShareCardShowing(); }
bool BimsyOverlay::isHapticsEnabled() const noexcept { return works->isHapticsEnabled(); }

//==============================================================================
int BimsyOverlay::loadSkinZoom()
{
    // Reads the zoom straight from the game data folder without going through the game.
    return game::readSkinZoom (getGameDataFolder());
}

void BimsyOverlay::loadSkinSettings() { works->loadSkinSettings(); }
int BimsyOverlay::getSkinZoom() const noexcept { return works->skinZoom; }
int BimsyOverlay::getSkinIndex() const noexcept { return works->skinIndex; }

void BimsyOverlay::updateSkinLayout()
{
    repaint();
}

// Does nothing, whichever flag it receives.
void BimsyOverlay::closeSkinSetup (bool)
{
}

void BimsyOverlay::notifyScreenArea (bool)
{
}

//==============================================================================
juce::Rectangle<int> BimsyOverlay::getScreenRect() const { return works->getScreenRect(); }
juce::Rectangle<int> BimsyOverlay::getSideButtonRect (int slot) const { return works->getSideButtonRect (slot); }
juce::Rectangle<int> BimsyOverlay::getSoundButtonRect() const { return works->getSoundButtonRect(); }
void BimsyOverlay::renderScreen() { works->renderScreen(); }
void BimsyOverlay::touchDown (float x, float y) { works->touchDown (x, y); }
void BimsyOverlay::touchDrag (float x, float y) { works->touchDrag (x, y); }
void BimsyOverlay::touchUp() { works->touchUp(); }
void BimsyOverlay::queueRemoteTouch (RemoteTouch touch) { works->remoteTouches.push (touch); }

//==============================================================================
bool BimsyOverlay::goToStage (int stage, bool quickStart) { return works->goToStage (stage, quickStart); }

void BimsyOverlay::startScene (int index, int afterAction, int stage, bool fromMemories, bool keepSong, bool replay)
{
    works->startScene (index, afterAction, stage, fromMemories, keepSong, replay);
}

void BimsyOverlay::startEnding (int variant, bool fromMemories) { works->startEnding (variant, fromMemories); }
void BimsyOverlay::startEndingScene (bool fromMemories, int variant) { works->startEndingScene (fromMemories, variant); }
void BimsyOverlay::replayColourRestore() { works->replayColourRestore(); }
void BimsyOverlay::startSuperBonusShow() { works->startSuperBonusShow(); }
void BimsyOverlay::startTimeAttack() { works->startTimeAttack(); }
void BimsyOverlay::startLesson (int n) { works->startLesson (n); }
void BimsyOverlay::requestLessonStart (int n) { works->requestLessonStart (n); }
void BimsyOverlay::openMap() { works->openMap(); }
void BimsyOverlay::closeMap() { works->closeMap(); }
juce::Image BimsyOverlay::makeStagePreview (int stage) { return works->makeStagePreview (stage); }
void BimsyOverlay::openMemories() { works->openMemories(); }
bool BimsyOverlay::replayMemory (int sceneIndex) { return works->replayMemory (sceneIndex); }
void BimsyOverlay::openRankingView() { works->openRankingView(); }
void BimsyOverlay::openMenu() { works->openMenu(); }
void BimsyOverlay::closeMenu() { works->closeMenu(); }
void BimsyOverlay::setVolumeLevel (int channel, int level) { works->setVolumeLevel (channel, level); }
void BimsyOverlay::toggleBgm() { works->toggleBgm(); }
void BimsyOverlay::toggleSe() { works->toggleSe(); }
void BimsyOverlay::startPhoneRemote() { works->startPhoneRemote(); }
void BimsyOverlay::setHapticsEnabled (bool on) { works->setHapticsEnabled (on); }

void BimsyOverlay::addPopupText (const juce::String& text, float x, float y, juce::uint32 colour, float life)
{
    works->addPopupText (text, x, y, colour, life);
}

juce::String BimsyOverlay::getUiText (int row) const { return works->getUiText (row); }
int BimsyOverlay::getDialogueWindowY() const { return works->getDialogueWindowY(); }
juce::Image BimsyOverlay::renderEndingScreenshot() const { return works->renderEndingScreenshot(); }

//==============================================================================
void BimsyOverlay::mouseMove (const juce::MouseEvent&)
{
}

void BimsyOverlay::mouseExit (const juce::MouseEvent&)
{
}

void BimsyOverlay::mouseDown (const juce::MouseEvent& e) { works->mouseDown (e); }
void BimsyOverlay::mouseDrag (const juce::MouseEvent& e) { works->mouseDrag (e); }
void BimsyOverlay::mouseUp (const juce::MouseEvent& e) { works->mouseUp (e); }

// Every point inside the bounds is taken, including transparent areas of this non-opaque
// component.
bool BimsyOverlay::hitTest (int, int)
{
    return true;
}

void BimsyOverlay::paint (juce::Graphics& g) { works->paint (g); }
bool BimsyOverlay::keyPressed (const juce::KeyPress& key) { return works->keyPressed (key); }

void BimsyOverlay::resized()
{
    // The layout follows from the size whenever it is needed.
}

void BimsyOverlay::broughtToFront()
{
}

// The timer's only task is to run one frame of the game.
void BimsyOverlay::timerCallback()
{
    works->runFrame();
}

} // namespace morva
