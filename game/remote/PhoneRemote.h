#pragma once

#include "QrModules.h"
#include "screen/RemoteTouchQueue.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace morva
{
class BimsyRemote;
}

namespace morva::game
{

/** The game's phone remote: the server while it runs, its address as text and as a QR code,
    and whether the QR panel is shown over the game.

    The phone button starts the server (a new secret address each time) and shows the panel;
    the next press hides it. When the player closes the panel while no phone is connected the
    server stops with it, so the game listens only while someone is about to connect or
    playing; otherwise it runs until the game goes. Touches from the phone go to the sink given
    at construction, on the server's thread. */
class PhoneRemote
{
public:
    using TouchSink = std::function<void (const RemoteTouch&)>;

    /** serversAllowed false (an isolated game): the button never starts a server. */
    PhoneRemote (bool serversAllowed, TouchSink sink);
    ~PhoneRemote();

    /** The phone button: starts the server when none runs and shows the panel, or hides a
        shown panel. Without a server (none allowed, or no free port) nothing is shown. */
    void togglePanel();
    /** The panel goes; without a connected phone, the server with it. */
    void hidePanel();
    /** Stops the server and hides the panel: the game is going. */
    void stop();

    bool isPanelShown() const noexcept { return panelShown; }
    bool isRunning() const noexcept { return server != nullptr; }
    bool isPhoneConnected() const;
    /** "http://ADDRESS:PORT/TOKEN/" of the running server (the last one's once it stopped). */
    const juce::String& getUrl() const noexcept { return url; }
    const QrModules& getModules() const noexcept { return modules; }

    /** Hands a painted frame to the connected phone; nothing without one. */
    void publishFrame (const juce::Image& frame);

private:
    bool startServer();

    const bool serversAllowed;
    TouchSink sink;
    std::unique_ptr<BimsyRemote> server;
    juce::String url;
    QrModules modules;
    bool panelShown = false;

    JUCE_DECLARE_NON_COPYABLE (PhoneRemote)
};

} // namespace morva::game
