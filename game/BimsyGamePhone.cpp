// The overlay's phone remote and game events: the phone button and its QR panel, the offer on
// the results of stage 10, the vibration switch and the stop event.

#include "BimsyGame.h"

#include "remote/PhonePanels.h"

namespace morva
{

void BimsyGame::startPhoneRemote()
{
    phone.togglePanel();
    repaint();
}

void BimsyGame::hidePhoneQr()
{
    if (phone.isPanelShown())
        phone.hidePanel();
}

//==============================================================================
bool BimsyGame::mayOfferRemote() const
{
    const auto& play = rules.play();
    return windowMode && play.phase == game::BimsyPhase::results && play.stageNumber == 10 && rules.parts().results.isResultReadyForTap()
        && ! play.timeAttack && ! play.lesson.lessonMode && ! play.replayFromMap && ! suspended
        && ! story.getScenePlay().active && ! isMenuOpen() && ! phone.isPanelShown();
}

void BimsyGame::updateRemoteOffer (float dt)
{
    switch (remoteOffer.tick (dt, mayOfferRemote()))
    {
        case game::RemoteOffer::Outcome::none:
            return;
        case game::RemoteOffer::Outcome::opened:
            // Every hold goes: the results press ends and its release does nothing.
            releaseHolds();
            sound.playCue (game::GameCue::rise);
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

void BimsyGame::handleRemoteOfferTap (float x, float y)
{
    if (remoteOffer.tap (x, y))
        sound.playCue (game::GameCue::click);
}

//==============================================================================
void BimsyGame::setHapticsEnabled (bool on)
{
    if (! on)
        flushEvent36();
    gameEvents.setEnabled (on, onGameEvent, suspended, files.getFile (game::GameEvents::fileName), files.areWritesAllowed());
    sound.playCue (game::GameCue::tap);
    repaint();
}

void BimsyGame::flushEvent36()
{
    // A stop the play owes goes now (and only once); otherwise one is sent anyway.
    if (rules.parts().king.state().rumbleStopOwed)
        rules.controls().king.flushRumbleStop (true);
    else if (onGameEvent)
        onGameEvent (game::GameEvents::stop, 0.0f);
}

//==============================================================================
void BimsyGame::paintPhoneLayers (juce::Graphics& g)
{
    if (phone.isPanelShown() && phone.getUrl().isNotEmpty())
        game::PhonePanels::paintQrPanel (g, phone.getModules(), phone.getUrl(), getUiText (22), getUiText (23));
}

} // namespace morva
