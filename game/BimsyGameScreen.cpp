// The overlay's window side: the frame scaled beside the icon strip, and the mouse and keys
// turned into the game's actions and logical-screen touches.

#include "BimsyGame.h"

#include "paint/EffectsPainter.h"
#include "paint/PaletteFade.h"
#include "paint/ScreenPainter.h"
#include "screen/SideStrip.h"

namespace morva
{
using game::ScreenLayout;

juce::Rectangle<int> BimsyGame::getScreenRect() const
{
    // A ScreenLayout is built from the current size on every call, so each of these helpers
    // follows resizes without keeping any layout.
    return ScreenLayout (getWidth(), getHeight()).getScreenRect();
}

ScreenLayout::StripMetrics BimsyGame::getSideStripMetrics() const
{
    return ScreenLayout (getWidth(), getHeight()).getStripMetrics();
}

juce::Rectangle<int> BimsyGame::getSideButtonRect (int slot) const
{
    return ScreenLayout (getWidth(), getHeight()).getSlotRect (slot);
}

juce::Rectangle<int> BimsyGame::getSoundButtonRect() const
{
    return getSideButtonRect (ScreenLayout::soundSlot);
}

juce::Point<float> BimsyGame::toScreenPoint (juce::Point<float> componentPoint) const
{
    return ScreenLayout (getWidth(), getHeight()).toScreenPoint (componentPoint);
}

//==============================================================================
void BimsyGame::paint (juce::Graphics& g)
{
    // The black fill is what remains wherever the scaled frame and the strip leave the window
    // uncovered.
    g.fillAll (juce::Colours::black);

    // The frame is advanced and rendered before it is published or drawn, so the phone and the
    // window get the same frame.
    frames.advance();
    renderScreen();
    // A connected phone gets every second painted frame.
    if (phone.isPhoneConnected() && frames.takePublishTurn())
        phone.publishFrame (frames.current());

    const ScreenLayout layout (getWidth(), getHeight());
    const auto screen = layout.getScreenRect().toFloat();
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // The logical frame is stretched into the screen rect with low resampling quality.
    g.drawImage (frames.current(), screen);

    // The share card, the side strip and the volume popup are painted after the frame, in that
    // order, so each lies over the one before.
    if (isShareCardShowing())
        paintShareCard (g, screen);

    game::SideStrip::paint (g, layout, { sound.isAudible(), phone.isPhoneConnected() });
    if (volumePopup.isVisible())
        drawVolumePopup (g);
}

void BimsyGame::renderScreen()
{
    paintGameScreen();
    // Fades are applied to the finished frame, after the screen and the menus have painted into
    // it.
    game::drawFrameFades (frames.current(), makeFadeState());
}

void BimsyGame::paintGameScreen()
{
    auto& frame = frames.current();
    // The logo and the lesson overlay are supplied fresh for each frame; the lesson overlay is
    // drawn with false.
    auto view = makeView();
    view.facts.titleLogo = pickTitleLogoImage();
    view.facts.drawLessonOverlay = [this] (juce::Graphics& g) { drawLessonOverlay (g, false); };
    game::ScreenPainter::render (frame, view);
    juce::Graphics g (frame);
    // The menu screens paint over the rendered frame through a Graphics on the same image.
    paintMenuScreens (g);
}

game::FrameFadeState BimsyGame::makeFadeState() const
{
    const auto& ending = story.getEndingIntro();
    const bool skinSetupShown = false; // the skin set-up screen does not exist yet
    // The last field is true whenever any menu or the phone panel covers the screen.
    return { ending.active, ending.timer, rules.parts().lessons.menuState().lessonStartTimer, isMenuOpen() || skinSetupShown || phone.isPanelShown() };
}

void BimsyGame::drawEffects (juce::Graphics& g, const std::vector<GameEffect>& effects, bool snapped) const
{
    game::drawEffects (g, effects, snapped, { sprites, glyphs, rules.parts().fever.running() });
}

void BimsyGame::drawBlurredBackdrop (juce::Graphics& g) const
{
    game::drawBlurredBackdrop (g, frames.current());
}

void BimsyGame::drawPaletteFaded (juce::Graphics& g, int level) const
{
    game::drawPaletteFaded (g, frames.current(), level);
}

//==============================================================================
void BimsyGame::mouseDown (const juce::MouseEvent& e)
{
    const ScreenLayout layout (getWidth(), getHeight());
    const int slot = layout.findSlotAt (e.position);
    const auto logical = layout.toScreenPoint (e.position);

    // Precedence runs like this: the sound slot toggles the volume popup; an open popup takes the
    // press next; then come the back slot, a remote offer, the phone slot and an open menu; only a
    // press none of these take becomes a game touch.
    if (slot == ScreenLayout::soundSlot)
    {
        if (isVolumePopupTakingInput())
            closeVolumePopup();
        else
            openVolumePopup();
        return;
    }

    // A press outside an open volume popup closes it and ends there, unless it was meant for
    // another side button.
    if (isVolumePopupTakingInput())
    {
        if (handleVolumePopupPress (e.position))
            return;
        closeVolumePopup();
        // A press on the back or phone slot both closes the popup and goes on to act.
        if (slot != ScreenLayout::backSlot && slot != ScreenLayout::phoneSlot)
            return;
    }

    if (slot == ScreenLayout::backSlot)
    {
        returnToTitle();
        return;
    }
    if (isRemoteOfferUp())
    {
        handleRemoteOfferTap (logical);
        return;
    }
    if (slot == ScreenLayout::phoneSlot)
    {
        startPhoneRemote();
        return;
    }
    if (isMenuOpen())
    {
        pressMenuAt (logical);
        return;
    }

    beginGameTouch (e, logical);
}

void BimsyGame::beginGameTouch (const juce::MouseEvent& e, juce::Point<float> logical)
{
    const int source = e.source.getIndex();
    bool otherStillDown = false;
    // Another source owns the touch; whether its finger is still down is asked of the desktop, and
    // a source that cannot be found counts as up.
    if (touchTracker.isActive() && ! touchTracker.owns (source))
        if (auto* other = juce::Desktop::getInstance().getMouseSource (touchTracker.getOwner()))
            otherStillDown = other->isDragging();

    // The tracker decides from that and from whether the rules are holding: ignore drops the
    // press, and endOtherFirst lifts the old touch with touchUp before this one begins.
    switch (touchTracker.decide (source, otherStillDown, rules.parts().touches.isHolding()))
    {
        case game::TouchTracker::Press::ignore:
            return;
        case game::TouchTracker::Press::endOtherFirst:
            touchUp();
            break;
        case game::TouchTracker::Press::start:
            break;
    }

    touchTracker.begin (source);
    touchDown (logical.x, logical.y);
}

void BimsyGame::mouseDrag (const juce::MouseEvent& e)
{
    // A volume drag takes every drag; otherwise only the source that owns the touch drags, and not
    // while a menu is open.
    if (volumePopup.isDragging())
    {
        dragVolume (e.position);
        return;
    }
    if (touchTracker.owns (e.source.getIndex()) && ! isMenuOpen())
    {
        const auto logical = toScreenPoint (e.position);
        touchDrag (logical.x, logical.y);
    }
}

void BimsyGame::mouseUp (const juce::MouseEvent& e)
{
    if (volumePopup.isDragging())
    {
        finishVolumeDrag();
        return;
    }
    // A pressed menu item is released at the lifted point, and the touch tracker is left alone.
    if (pauseMenu.getPressed() >= 0)
    {
        releaseMenuAt (toScreenPoint (e.position));
        return;
    }
    // The tracker's end runs even while a menu is open; touchUp reaches the rules only when this
    // source owned the touch and no menu is open.
    if (touchTracker.end (e.source.getIndex()) && ! isMenuOpen())
        touchUp();
}

//==============================================================================
bool BimsyGame::keyPressed (const juce::KeyPress& key)
{
    // Every key is the game's: none reaches the host's window.
    if (handleRankingKey (key))
        return true;

    const auto mods = key.getModifiers();
    // Escape counts only without shift, ctrl or alt.
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    if (plain && key.isKeyCode (juce::KeyPress::escapeKey))
        escape();
    return true;
}

void BimsyGame::escape()
{
    // Escape closes the share card first, then an open map popup with a selection on the title,
    // and only then asks the host to close.
    if (isShareCardShowing() && canShowShareCard())
        closeShareCard();
    else if (rules.play().phase == game::BimsyPhase::title && stageMap.state().open && stageMap.state().selection >= 0)
        stageMap.closePopup();
    else if (onCloseRequest)
        onCloseRequest();
}


} // namespace morva
