/*
 * Shows a page from the local archive in an embedded browser and tracks when it is ready. Requests
 * go through the resource provider, which adds a content security policy to HTML, and every
 * navigation outside the archive is refused and counted. Events sent by the page are posted to the
 * message thread and run only if the component still exists. A timer probes the page's phase with
 * a script until it reports a phase past startup or 20 s pass; restart hides the page, reloads it
 * after a delay and starts probing again.
 */
#include "CoffeeShogi.h"

#include "PagePolicy.h"
#include "ShogiDebugLog.h"
#include "ShogiScripts.h"
#include "WebArchive.h"
#include "WebChildFolders.h"
#include "WebEngineLibraries.h"

namespace morva
{
namespace
{
// Milliseconds: probe four times a second, stop waiting for the page after 20 s, and give the hide
// script a quarter second before acting.
constexpr int probeIntervalMs = 250, readyTimeoutMs = 20000, hideDelayMs = 250;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Read once by each instance at construction; null means the real clock, so a swap affects only
// components built afterwards.
std::atomic<CoffeeShogi::ProbeClock> chosenProbeClock { nullptr };

juce::String sincePick()
{
    const double pick = getShogiPickTime();
    // When no pick time is recorded (0 or less) the result is empty, which callers take as nothing
    // to log.
    return pick > 0.0 ? formatLogMs (now() - pick) : juce::String();
}

std::optional<juce::WebBrowserComponent::Resource> provideResource (const juce::String& path)
{
    auto served = serveArchiveResource (path);
    if (! served)
        return std::nullopt;
    // The framework's provider on this platform sends no header of our own, so a page carries
    // its policy in itself.
    if (served->mimeType == "text/html")
        served->data = page_policy::withContentSecurityPolicy (served->data);
    return juce::WebBrowserComponent::Resource { std::move (served->data), served->mimeType };
}
} // namespace

/** The browser of the coffee break: it goes nowhere but the archive, and shows no error page
    of its own (which would be a navigation to an address of the engine's making). */
class CoffeeShogi::ArchiveBrowser : public juce::WebBrowserComponent
{
public:
    explicit ArchiveBrowser (const Options& options) : juce::WebBrowserComponent (options) {}

    bool pageAboutToLoad (const juce::String& url) override
    {
        if (page_policy::isArchiveAddress (url))
            return true;
        ++refusedNavigations;
        if (isShogiDebugOn())
            appendShogiLog ("refused\t" + url.substring (0, 200) + "\r\n");
        return false;
    }

    bool pageLoadHadNetworkError (const juce::String&) override { return false; }

    int refusedNavigations = 0;
};

juce::WebBrowserComponent::Options makeWebViewOptions()
{
    return juce::WebBrowserComponent::Options {}
        .withBackend (juce::WebBrowserComponent::Options::Backend::defaultBackend)
        .withNativeIntegrationEnabled();
}

juce::WebBrowserComponent::Options makeShogiBrowser (juce::Component::SafePointer<CoffeeShogi> owner)
{
    auto options = makeWebViewOptions();

    if (isShogiDebugOn())
    {
        startShogiLog();
        // Log lines from the page arrive as an object with lv and msg, written as level, tab,
        // message.
        options = options.withUserScript (shogi_scripts::consoleBridge)
                      .withEventListener ("yolkLog", [] (const juce::var& payload)
                      {
                          auto line = payload.getProperty ("lv", {}).toString() + "\t" + payload.getProperty ("msg", {}).toString();
                          if (const auto pick = sincePick(); pick.isNotEmpty())
                              line << "  [host pick+" << pick << "ms]";
                          appendShogiLog (line + "\r\n");
                      });
    }

    options = options.withUserScript (shogi_scripts::blackBackground).withResourceProvider (provideResource);

    using Action = std::function<void (CoffeeShogi&)>;
    // Both coffeeClose and yolkClose lead to onClose; yolkReady marks ready only if no probe got
    // there first.
    const std::pair<const char*, Action> events[] = {
        { "yolkReady", [] (CoffeeShogi& s) { if (! s.pageReady) s.markReady ("yolkReady"); } },
        { "coffeeClose", [] (CoffeeShogi& s) { if (s.onClose) s.onClose(); } },
        { "yolkPhone", [] (CoffeeShogi& s) { if (s.onPhone) s.onPhone(); } },
        { "yolkRestart", [] (CoffeeShogi& s) { s.restart(); } },
        { "yolkPhoneQrClosed", [] (CoffeeShogi& s) { if (s.onPhoneQrClosed) s.onPhoneQrClosed(); } },
        { "yolkClose", [] (CoffeeShogi& s) { if (s.onClose) s.onClose(); } },
    };
    for (const auto& [name, action] : events)
        options = options.withEventListener (name, [owner, action = action] (const juce::var&) { CoffeeShogi::postToOwner (owner, action); });
    return options;
}

CoffeeShogi::ProbeClock CoffeeShogi::useProbeClock (ProbeClock clock) noexcept
{
    return chosenProbeClock.exchange (clock);
}

//==============================================================================
CoffeeShogi::CoffeeShogi (float zoom)
{
    // What ended web views left behind goes before this one starts.
    sweepWebViewLeftovers();

    browser = std::make_unique<ArchiveBrowser> (makeShogiBrowser (this));
    keepWebEngineLoaded();
    setOpaque (true);
    addAndMakeVisible (*browser);

    pageUrl = makePageUrl (zoom, getShogiDebugValue());
    browser->goToURL (pageUrl);
    // The timeout runs on probeClock while logged durations use now, so a chosen clock changes
    // when the wait gives up but not the times in the log.
    probeClock = chosenProbeClock.load();
    if (probeClock == nullptr)
        probeClock = now;
    pageStartTime = now();
    probeStartTime = probeClock();
    startTimer (probeIntervalMs);
}

CoffeeShogi::~CoffeeShogi()
{
    stopTimer();
    // Ends the web view's child process and waits for it; then its run's folders can go.
    browser.reset();
    sweepWebViewLeftovers();
}

juce::String CoffeeShogi::makePageUrl (float zoom, const juce::String& debugValue)
{
    // A zoom outside 0.5 to 4 is clamped and a non-finite one becomes 1: 10 gives 4, NaN gives 1.
    const auto clamped = juce::jlimit (0.5, 4.0, std::isfinite (zoom) ? (double) zoom : 1.0);
    auto url = juce::WebBrowserComponent::getResourceProviderRoot() + WebArchive::pagePath
             + "?qa&floating-demo&sound&show=shogi&yolkdirect&yolkmute&yolkzoom=" + juce::String (clamped, 4) + "&yolkfit=1";
    // Any debug value other than empty, "title" and "start" adds "&auto" to the address.
    if (debugValue.isNotEmpty() && debugValue != "title" && debugValue != "start")
        url << "&auto";
    return url;
}

std::optional<juce::String> CoffeeShogi::readyReasonFromProbe (const juce::String& answer)
{
    // Only "shogi/PHASE" answers count: "shogi/play" is ready with that text as reason, while
    // "shogi/boot", "shogi/gen", "shogi/" or another prefix keeps waiting.
    if (! answer.startsWith ("shogi/"))
        return std::nullopt;
    const auto phase = answer.fromFirstOccurrenceOf ("/", false, false);
    if (phase.isEmpty() || phase == "gen" || phase == "settle" || phase == "ask" || phase == "boot")
        return std::nullopt;
    return answer;
}

void CoffeeShogi::postToOwner (juce::Component::SafePointer<CoffeeShogi> owner, std::function<void (CoffeeShogi&)> action)
{
    juce::MessageManager::callAsync ([owner, action = std::move (action)]
    {
        if (auto* shogi = owner.getComponent())
            action (*shogi);
    });
}

//==============================================================================
void CoffeeShogi::evaluateScript (const juce::String& script, std::function<void (ScriptResult)> callback)
{
    // Without a browser the callback is never called.
    if (browser == nullptr)
        return;
    // Every script gets a callback: the Linux back end answers every script, and hands each
    // answer to the oldest waiting callback, so a script without one would pass its answer to
    // the next script's callback.
    if (! callback)
        callback = [] (ScriptResult) {};
    browser->evaluateJavascript (script, [callback = std::move (callback)] (juce::WebBrowserComponent::EvaluationResult result)
    {
        // A failed evaluation reaches the callback as an empty result.
        if (const auto* value = result.getResult())
            callback (*value);
        else
            callback (std::nullopt);
    });
}

int CoffeeShogi::getRefusedNavigationCount() const noexcept
{
    return browser != nullptr ? browser->refusedNavigations : 0;
}

void CoffeeShogi::hidePageThen (std::function<void()> then)
{
    // The hide script runs first; the action follows hideDelayMs later, and only if the component
    // still exists then.
    evaluateScript (shogi_scripts::pageHide);
    juce::Component::SafePointer<CoffeeShogi> safe (this);
    juce::Timer::callAfterDelay (hideDelayMs, [safe, then = std::move (then)]
    {
        if (safe != nullptr && then)
            then();
    });
}

void CoffeeShogi::timerCallback()
{
    if (pageReady)
    {
        stopTimer();
        return;
    }
    // Once probeClock has run 20000 ms past the start, the page is taken as ready anyway.
    if (probeClock() - probeStartTime > readyTimeoutMs)
    {
        markReady ("timeout");
        return;
    }

    juce::Component::SafePointer<CoffeeShogi> safe (this);
    evaluateScript (shogi_scripts::phaseProbe, [safe] (ScriptResult result)
    {
        // Probes can overlap when answers take longer than the interval, and an event may mark
        // ready in between; this check keeps markReady to one call per load.
        if (safe == nullptr || safe->pageReady)
            return;
        const auto answer = result.has_value() ? result->toString() : juce::String();
        if (const auto reason = readyReasonFromProbe (answer))
            safe->markReady (*reason);
    });
}

void CoffeeShogi::markReady (const juce::String& reason)
{
    // Set first, so later probe answers and yolkReady events are ignored.
    pageReady = true;
    stopTimer();

    if (isShogiDebugOn())
    {
        juce::String line;
        line << "ready\t" << formatLogMs (now() - pageStartTime) << "ms " << reason;
        if (const auto pick = sincePick(); pick.isNotEmpty())
            line << " (pick+" << pick << "ms)";
        appendShogiLog (line + "\r\n");
    }

    if (onReady)
        onReady();

    const auto debug = getShogiDebugValue();
    // The restart action runs once per component, since the reload it causes leads to markReady
    // again; start and close run after every ready.
    if (debug == "restart" && ! debugRestartDone)
    {
        debugRestartDone = true;
        runDebugActionLater (shogi_scripts::debugRestart);
    }
    else if (debug == "start")
        runDebugActionLater (shogi_scripts::debugStart);
    else if (debug == "close")
        runDebugActionLater (shogi_scripts::debugClose);
}

void CoffeeShogi::runDebugActionLater (const char* script)
{
    juce::Component::SafePointer<CoffeeShogi> safe (this);
    juce::Timer::callAfterDelay (debugActionDelayMs, [safe, script]
    {
        if (safe != nullptr)
            safe->evaluateScript (script);
    });
}

void CoffeeShogi::restart()
{
    // A restart asked for while another waits out the hide delay is ignored.
    if (restartPending)
        return;
    restartPending = true;
    ++restartCount;
    // The captured this is used only after hidePageThen's SafePointer check finds the component
    // alive.
    hidePageThen ([this] { reloadAfterRestart(); });
}

void CoffeeShogi::reloadAfterRestart()
{
    restartPending = false;
    pageReady = false;
    pageStartTime = now();
    // Both start times are reset, so the 20 s wait counts from the reload.
    probeStartTime = probeClock();
    evaluateScript (shogi_scripts::reload);
    startTimer (probeIntervalMs);
    if (onRestart)
        onRestart();
}

//==============================================================================
void CoffeeShogi::paint (juce::Graphics& g)
{
    // Fills the whole area, as setOpaque(true) promises.
    g.fillAll (juce::Colours::black);
}

void CoffeeShogi::resized()
{
    if (browser != nullptr)
        browser->setBounds (getLocalBounds());
}

} // namespace morva
