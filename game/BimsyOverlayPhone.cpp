// The overlay's phone remote and game events: the phone button and its QR panel, the offer on
// the results of stage 10, the vibration switch and the stop event.

#include "BimsyOverlay.h"

#include "remote/PhonePanels.h"

namespace morva
{

void BimsyOverlay::startPhoneRemote()
{
    // togglePanel hides the panel again if it is shown, so this call also closes it. The repaint
    // shows the change.
    phone.togglePanel();
    repaint();
}

void BimsyOverlay::hidePhoneQr()
{
    // Hides the panel only when it is shown.
    if (phone.isPanelShown())
        phone.hidePanel();
}

//==============================================================================
bool BimsyOverlay::isResultReadyForTap() const
{
    // The result takes taps whenever the phase is results.
    return rules.play().phase == game::BimsyPhase::results;
}

bool BimsyOverlay::mayOfferRemote() const
{
    const auto& play = rules.play();
    // The remote offer is allowed only for a windowed game on the results of stage 10. Time
    // attack, a lesson, a replay from the map, suspension, a running scene, the pause menu or a
    // shown QR panel each block it.
    return windowMode && play.phase == game::BimsyPhase::results && play.stageNumber == 10 && isResultReadyForTap()
        && ! play.timeAttack && ! play.lesson.lessonMode && ! play.replayFromMap && ! suspended
        && ! story.getScenePlay().active && ! isMenuOpen() && ! phone.isPanelShown();
}

void BimsyOverlay::updateRemoteOffer (float dt)
{
    // none returns with no repaint. opened releases the pointer, so a held touch does not carry on
    // under the offer, plays the rise cue and also skips the repaint. startRemote opens the panel
    // unless it is already shown. Both startRemote and declined repaint.
    switch (remoteOffer.tick (dt, mayOfferRemote()))
    {
        case game::RemoteOffer::Outcome::none:
            return;
        case game::RemoteOffer::Outcome::opened:
            rules.releasePointer();
            playPhoneCue (PhoneCue::rise);
            return;
        case game::RemoteOffer::Outcome::startRemote:
            if (! phone.isPanelShown())
                startPhoneRemote();
            break;
        case game::RemoteOffer::Outcome::declined:
            break;
    }
    repaint();
}

void BimsyOverlay::handleRemoteOfferTap (float x, float y)
{
    // The click cue plays only when the offer accepted the tap.
    if (remoteOffer.tap (x, y))
        playPhoneCue (PhoneCue::click);
}

//==============================================================================
void BimsyOverlay::setHapticsEnabled (bool on)
{
    // The events part decides what to do from the hook, the suspension, the haptics file and
    // whether writes are allowed. The tap cue then confirms the switch, and the repaint shows it.
    gameEvents.setEnabled (on, onGameEvent, suspended, files.getFile (game::GameEvents::fileName), files.areWritesAllowed());
    playPhoneCue (PhoneCue::tap);
    repaint();
}

void BimsyOverlay::flushEvent36()
{
    // The pending stop goes out through onGameEvent, which may be empty.
    gameEvents.flushStop (onGameEvent);
}

//==============================================================================
void BimsyOverlay::paintPhoneLayers (juce::Graphics& g)
{
    // The QR panel is drawn only when it is shown and has a URL. UI text rows 22 and 23 become its
    // two labels.
    if (phone.isPanelShown() && phone.getUrl().isNotEmpty())
        game::PhonePanels::paintQrPanel (g, phone.getModules(), phone.getUrl(), getUiText (22), getUiText (23));
}

} // namespace morva
