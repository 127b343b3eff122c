/*
 * Links the page to a BimsyRemote server. togglePhoneRemote starts the server and flips the QR
 * panel. The server's threads push touches into pendingTouches, and tick, on the message thread,
 * drains them into page scripts. tick also reports connection changes to the panel and, while a
 * phone is connected, requests one captured frame at a time, spaced by frameIntervalMs. A shared
 * alive flag makes script callbacks that arrive after destruction do nothing.
 */
#include "ShogiPhoneBridge.h"

#include "CoffeeShogi.h"
#include "LastActivity.h"
#include "ShogiDebugLog.h"

namespace morva
{
namespace
{
// Returns YOLK.frame()'s answer, or an empty string when YOLK or its frame is missing or throws;
// decodeCapturedFrame rejects the empty string.
constexpr const char* frameCapture = "(function(){try{return window.YOLK&&YOLK.frame?YOLK.frame():'';}catch(e){return '';}})()";

juce::String quoted (const juce::String& text)
{
    // JSON encoding turns the text into a quoted, escaped script string literal.
    return juce::JSON::toString (juce::var (text));
}
} // namespace

ShogiPhoneBridge::ShogiPhoneBridge (CoffeeShogi& webPage) : page (webPage)
{
}

ShogiPhoneBridge::~ShogiPhoneBridge()
{
    *alive = false;
    stopServer();
}

void ShogiPhoneBridge::stopServer()
{
    if (server == nullptr)
        return;
    server->stop(); // joins its threads: no touch arrives after this
    server.reset();
    // Reset so that a later server's first phone is seen as a change by tick.
    phoneConnected = false;
}

//==============================================================================
juce::String ShogiPhoneBridge::makeTouchScript (const BimsyRemote::Touch& touch)
{
    // Pixel positions become fractions of the view, with four decimals: x = 97.5 on the 195-wide
    // view gives 0.5.
    return "try{YOLK.touch&&YOLK.touch(" + juce::String (touch.type) + "," + juce::String (touch.x / (float) viewWidth, 4) + ","
         + juce::String (touch.y / (float) viewHeight, 4) + ");}catch(e){}";
}

juce::String ShogiPhoneBridge::makeQrScript (const juce::String& url, const juce::String& state, bool fromPhoneButton)
{
    const juce::String guard = fromPhoneButton ? "window.YOLK&&YOLK.showPhoneQr" : "YOLK.showPhoneQr";
    return "try{" + guard + "&&YOLK.showPhoneQr(" + quoted (url) + ",'" + state + "');}catch(e){}";
}

juce::Image ShogiPhoneBridge::decodeCapturedFrame (const juce::var& value)
{
    const auto text = value.toString();
    // For "data:image/png;base64,AAAA", the Base64 part is everything after the first comma.
    if (! text.startsWith ("data:image") || ! text.containsChar (','))
        return {};
    juce::MemoryOutputStream bytes;
    if (! juce::Base64::convertFromBase64 (bytes, text.fromFirstOccurrenceOf (",", false, false)))
        return {};
    // Gives an invalid image when the bytes are in no known format.
    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getDataSize());
}

juce::Image ShogiPhoneBridge::doubled (const juce::Image& image)
{
    // Each pixel copied into a 2 x 2 block: nearest neighbour, exact at the edges too.
    const auto source = image.convertedToFormat (juce::Image::ARGB);
    // Both images are ARGB, so every pixel is one uint32 and can be copied directly.
    juce::Image twice (juce::Image::ARGB, image.getWidth() * 2, image.getHeight() * 2, false);
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (twice, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < to.height; ++y)
    {
        // Output row y reads source row y / 2, and column x reads x / 2: output pixel (5, 3) comes
        // from (2, 1).
        const auto* in = reinterpret_cast<const juce::uint32*> (from.getLinePointer (y / 2));
        auto* out = reinterpret_cast<juce::uint32*> (to.getLinePointer (y));
        for (int x = 0; x < to.width; ++x)
            out[x] = in[x / 2];
    }
    return twice;
}

//==============================================================================
void ShogiPhoneBridge::togglePhoneRemote()
{
    if (server == nullptr)
    {
        auto started = std::make_unique<BimsyRemote>();
        started->setViewSize (viewWidth, viewHeight);
        // Runs on the server's threads, so it only queues the touch; tick plays it into the page.
        started->onTouch = [this] (const BimsyRemote::Touch& t) { pendingTouches.push (t); };
        // The server is owned only after it starts, so a failed start leaves server null and the
        // next press tries again.
        if (! started->start())
        {
            // No free port: the page hears nothing; the debug log says why.
            if (isShogiDebugOn())
                appendShogiLog ("phone\t" + started->getStartError() + "\r\n");
            return;
        }
        server = std::move (started);
        phoneUrl = server->getUrl();
    }

    const bool wasShown = qrShown;
    qrShown = ! qrShown;
    // Hiding sends "off". Showing sends "connected" when a phone is already there, and "wait"
    // otherwise.
    const auto state = wasShown ? "off" : (server->connectionCount() > 0 ? "connected" : "wait");
    page.evaluateScript (makeQrScript (phoneUrl, state, true));

    // Closing the panel with no phone stops the server, so the next press gets a new server and a
    // new phoneUrl.
    if (wasShown && server->connectionCount() == 0)
        stopServer();
}

void ShogiPhoneBridge::qrPanelClosed()
{
    qrShown = false;
    if (server != nullptr && server->connectionCount() == 0)
        stopServer();
}

void ShogiPhoneBridge::pageRestarted()
{
    // The next tick tells the reloaded page about a phone that is still there.
    qrShown = false;
    // With this cleared, the next tick sees a still-connected phone as a change and sends
    // "connected" to the reloaded page.
    phoneConnected = false;
}

void ShogiPhoneBridge::tick (juce::uint32 nowMs)
{
    if (server == nullptr)
        return;

    for (const auto& touch : pendingTouches.takeAll())
    {
        // A touch of type 0 while the panel is shown first tells the page "off"; the touch itself
        // follows.
        if (qrShown && touch.type == 0)
        {
            qrShown = false;
            page.evaluateScript (makeQrScript (phoneUrl, "off", false));
        }
        page.evaluateScript (makeTouchScript (touch));
    }

    const bool connected = server->connectionCount() >= 1;
    if (connected != phoneConnected)
    {
        phoneConnected = connected;
        // A new connection hides the panel. On a later disconnect, qrShown is then false, so the
        // page is told "off" unless the panel was reopened.
        if (connected)
            qrShown = false;
        page.evaluateScript (makeQrScript (phoneUrl, connected ? "connected" : (qrShown ? "wait" : "off"), false));
    }

    // Activity is stamped only on ticks where no frame request is outstanding.
    if (connected && ! frameRequestPending)
    {
        stampLastActivity();
        // Unsigned subtraction keeps the interval right across a wrap of the millisecond counter.
        if (nowMs - lastFrameRequestTime >= frameIntervalMs)
            requestFrame (nowMs);
    }
}

void ShogiPhoneBridge::requestFrame (juce::uint32 nowMs)
{
    lastFrameRequestTime = nowMs;
    // Blocks further requests until this callback has run, so at most one capture is in flight.
    frameRequestPending = true;
    // The callback holds its own copy of the shared flag, so it can test it after this object is
    // gone.
    page.evaluateScript (frameCapture, [this, alive = alive] (CoffeeShogi::ScriptResult result)
    {
        if (! *alive)
            return;
        frameRequestPending = false;
        // A failed script, or a server stopped while the capture ran, drops the frame.
        if (! result.has_value() || server == nullptr)
            return;
        const auto image = decodeCapturedFrame (*result);
        if (image.isValid())
            server->publishFrame (doubled (image));
    });
}

} // namespace morva
