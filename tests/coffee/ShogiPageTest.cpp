// The web view's own rules that need no browser: the page address and its zoom, the probe's
// answers, the scripts the phone remote sends into the page, captured frames, and the coffee
// window's size in web-view mode.

#include "CoffeePlacement.h"
#include "CoffeeShogi.h"
#include "ShogiPhoneBridge.h"
#include "TouchInbox.h"

#include <gtest/gtest.h>

using morva::CoffeeShogi;
using morva::ShogiPhoneBridge;

TEST (ShogiPage, TheAddressCarriesTheZoomWithinItsRange)
{
    // The zoom is held to between 0.5 and 4, written with four decimals, and NaN becomes 1. The
    // '&' on both sides shows the parameter sits between others.
    const struct { float zoom; const char* text; } cases[] = {
        { 0.3f, "&yolkzoom=0.5000&" }, { 5.0f, "&yolkzoom=4.0000&" }, { 2.0098f, "&yolkzoom=2.0098&" },
        { 1.0f, "&yolkzoom=1.0000&" }, { std::numeric_limits<float>::quiet_NaN(), "&yolkzoom=1.0000&" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (CoffeeShogi::makePageUrl (c.zoom, {}).contains (c.text)) << c.zoom;

    // The address starts at the web view's resource root, carries the fixed page options and the
    // zoom, and ends with "&yolkfit=1".
    const auto plain = CoffeeShogi::makePageUrl (1.0f, {});
    EXPECT_TRUE (plain.startsWith (juce::WebBrowserComponent::getResourceProviderRoot() + "kiln-v0.1-20260929/edition.html?qa&floating-demo&sound&show=shogi&yolkdirect&yolkmute&yolkzoom="));
    EXPECT_TRUE (plain.endsWith ("&yolkfit=1"));

    // Debug values other than title and start let the computer play both sides.
    for (const char* value : { "1", "restart", "phone", "bimsy" })
        EXPECT_TRUE (CoffeeShogi::makePageUrl (1.0f, value).endsWith ("&yolkfit=1&auto")) << value;
    for (const char* value : { "title", "start" })
        EXPECT_TRUE (CoffeeShogi::makePageUrl (1.0f, value).endsWith ("&yolkfit=1")) << value;
}

TEST (ShogiPage, OnlyAShogiPhasePastTheStartMakesThePageReady)
{
    // Among these answers, only "shogi/play" and "shogi/over" make the page ready, and the answer
    // itself is returned as the reason.
    const struct { const char* answer; bool ready; } cases[] = {
        { "shogi/play", true }, { "shogi/over", true }, { "shogi/boot", false }, { "shogi/gen", false },
        { "shogi/settle", false }, { "shogi/ask", false }, { "shogi/", false }, { "menu/play", false }, { "", false },
        { "undefined/undefined", false },
    };
    for (const auto& c : cases)
    {
        const auto reason = CoffeeShogi::readyReasonFromProbe (c.answer);
        EXPECT_EQ (reason.has_value(), c.ready) << c.answer;
        if (reason)
        {
            EXPECT_EQ (*reason, juce::String (c.answer));
        }
    }
}

TEST (ShogiPage, ThePhoneRemotesScriptsSpeakThePagesTerms)
{
    // Coordinates are divided by the view's 195 and 398, so 97.5 becomes 0.5000 and 398 becomes
    // 1.0000, and the type passes through. The try block keeps a failing page script from raising.
    EXPECT_EQ (ShogiPhoneBridge::makeTouchScript ({ 0, 97.5f, 398.0f }), "try{YOLK.touch&&YOLK.touch(0,0.5000,1.0000);}catch(e){}");
    EXPECT_EQ (ShogiPhoneBridge::makeTouchScript ({ 2, 0.0f, 199.0f }), "try{YOLK.touch&&YOLK.touch(2,0.0000,0.5000);}catch(e){}");

    const juce::String url ("http://10.0.0.2:45789/0123456789abcdef0123456789abcdef/");
    // The address goes in double quotes and the mode in single quotes; true adds a check that
    // window.YOLK exists.
    EXPECT_EQ (ShogiPhoneBridge::makeQrScript (url, "wait", true),
               "try{window.YOLK&&YOLK.showPhoneQr&&YOLK.showPhoneQr(\"" + url + "\",'wait');}catch(e){}");
    EXPECT_EQ (ShogiPhoneBridge::makeQrScript (url, "off", false), "try{YOLK.showPhoneQr&&YOLK.showPhoneQr(\"" + url + "\",'off');}catch(e){}");
}

TEST (ShogiPage, CapturedFramesAreDecodedAndDoubled)
{
    juce::Image frame (juce::Image::ARGB, 195, 398, true);
    frame.setPixelAt (194, 397, juce::Colours::orange);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (frame, png);
    const auto dataUrl = "data:image/png;base64," + juce::Base64::toBase64 (png.getData(), png.getDataSize());

    // A 195 by 398 PNG with an orange bottom-right pixel is sent as a data URL, decoded, then
    // doubled to 390 by 796.
    const auto decoded = ShogiPhoneBridge::decodeCapturedFrame (dataUrl);
    ASSERT_TRUE (decoded.isValid());
    const auto twice = ShogiPhoneBridge::doubled (decoded);
    EXPECT_EQ (twice.getWidth(), 390);
    EXPECT_EQ (twice.getHeight(), 796);
    // The corner pixel fills the whole 2 by 2 block at 388 to 389 and 794 to 795, while 387 stays
    // transparent: doubling repeats pixels without blending.
    for (const auto& p : { juce::Point<int> (388, 794), { 389, 795 } })
        EXPECT_EQ (twice.getPixelAt (p.x, p.y), juce::Colours::orange) << "hard pixels";
    EXPECT_EQ (twice.getPixelAt (387, 795).getAlpha(), 0);

    // Refused: no value, an empty string, a data URL that is not an image, no comma before the
    // data, bad base64, and base64 that decodes to no image.
    for (const juce::var& bad : { juce::var(), juce::var (""), juce::var ("data:text/plain,hello"), juce::var ("data:image/png;base64"),
                                  juce::var ("data:image/png;base64,!!!"), juce::var ("data:image/png;base64,aGVsbG8=") })
        EXPECT_FALSE (ShogiPhoneBridge::decodeCapturedFrame (bad).isValid()) << bad.toString();
}

TEST (ShogiPage, TheWebViewWindowKeepsThePagesShape)
{
    const juce::Rectangle<int> roomy (0, 0, 2560, 2048);
    EXPECT_EQ (morva::chooseWebViewHeight (800, 720, roomy), 800);
    EXPECT_EQ (morva::webViewWidthForHeight (800), 392);
    // Height 800 divided by 398.05 is the 2.0098 zoom checked in the address test.
    EXPECT_NEAR (800 / 398.05, 2.0098, 0.00005);

    const struct { int asked, fitted; juce::Rectangle<int> user; int height; } cases[] = {
        { 0, 900, { 0, 0, 1280, 700 }, 660 },   // the fitted game height, held to the display less 40
        { 0, 480, roomy, 480 },
        { 0, 240, roomy, 300 },                 // never below 300
        { 250, 480, roomy, 480 },               // too small to be asked for: ignored
        { 99999, 480, { 0, 0, 1280, 800 }, 770 }, // an asked height still fits the display
        { 2000, 480, { 0, 0, 300, 2048 }, 613 }, // and so does its width
    };
    for (const auto& c : cases)
        EXPECT_EQ (morva::chooseWebViewHeight (c.asked, c.fitted, c.user), c.height) << c.asked << " " << c.fitted;
}

TEST (ShogiPage, WaitingTouchesAreCappedAndEndsOfTouchesKept)
{
    // 1002 touches go in: a down, 1000 moves, and an up.
    morva::remote::TouchInbox<morva::remote::Touch> inbox;
    inbox.push ({ 0, 1.0f, 1.0f });
    for (int i = 0; i < 1000; ++i)
        inbox.push ({ 1, (float) i, 0.0f });
    inbox.push ({ 2, 5.0f, 5.0f });

    const auto waiting = inbox.takeAll();
    // The inbox holds at most maxWaitingTouches. The first down stays, and the last up still gets
    // in, pushing out something older to make room.
    ASSERT_EQ (waiting.size(), morva::remote::maxWaitingTouches);
    EXPECT_EQ (waiting.front().type, 0);
    EXPECT_EQ (waiting.back().type, 2) << "the up made room for itself";
    // takeAll empties the inbox.
    EXPECT_TRUE (inbox.takeAll().empty());
}
