#pragma once

#include "BimsyRemote.h"
#include "TouchInbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace morva
{
class CoffeeShogi;

/** The phone remote of the coffee window's web view: the server behind the page's phone
    button, the phone's touches played into the page, the QR panel's state, and the page's
    frames captured for the phone.

    The server starts on the phone button with a new secret address; when the player closes the
    QR panel (the button again, or the panel's own close) while no phone is connected, it stops,
    and the next press starts a new one. Message thread, except the touches the server hands
    over. */
class ShogiPhoneBridge
{
public:
    static constexpr int viewWidth = 195, viewHeight = 398;
    /** The page is asked for a frame at most this often, and only while a phone is connected. */
    static constexpr juce::uint32 frameIntervalMs = 45;

    explicit ShogiPhoneBridge (CoffeeShogi& page);
    /** Stops the server (joining its threads) before anything it reaches goes. */
    ~ShogiPhoneBridge();

    /** The page's phone button: start the server if none runs, then show or hide the panel. */
    void togglePhoneRemote();
    /** The player closed the page's QR panel. */
    void qrPanelClosed();
    /** The page reloaded: its panel is gone and it knows no phone. */
    void pageRestarted();
    /** The window's tick: touches into the page, the phone's state, a frame for the phone. */
    void tick (juce::uint32 nowMs);

    bool isRunning() const noexcept { return server != nullptr; }
    bool isQrShown() const noexcept { return qrShown; }
    const juce::String& getPhoneUrl() const noexcept { return phoneUrl; }
    const BimsyRemote* getServer() const noexcept { return server.get(); }

    /** The page's scripts: a touch as fractions of the view, and the QR panel's state ("wait",
        "connected" or "off") for the address, the phone button's form guarded for a page
        without YOLK. */
    static juce::String makeTouchScript (const BimsyRemote::Touch& touch);
    static juce::String makeQrScript (const juce::String& url, const juce::String& state, bool fromPhoneButton);
    /** An image from a capture's answer: a "data:image..." URL with Base64 data; invalid for
        anything else. */
    static juce::Image decodeCapturedFrame (const juce::var& value);
    /** The image at twice its size, pixels kept square and hard. */
    static juce::Image doubled (const juce::Image& image);

private:
    void stopServer();
    void requestFrame (juce::uint32 nowMs);

    CoffeeShogi& page;
    std::unique_ptr<BimsyRemote> server;
    remote::TouchInbox<BimsyRemote::Touch> pendingTouches;
    juce::String phoneUrl;
    bool qrShown = false, frameRequestPending = false, phoneConnected = false;
    juce::uint32 lastFrameRequestTime = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (ShogiPhoneBridge)
};

} // namespace morva
