#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <optional>

namespace morva
{

/** The coffee break's web view: the shogi app of the stored web archive in the framework's web
    browser (WebKitGTK on Linux), with its page bridge.

    Every request of the page is answered from the archive (serveArchiveResource); nothing is
    fetched from the network: the archive's pages carry a content security policy that allows
    the archive's own origin alone, the browser refuses to go anywhere but the archive
    (PagePolicy.h), and the engine opens no connection ahead of a link (WebChildEngine.h).
    The page speaks through named events (close, phone, restart, ready, log), and the owner
    speaks to it through evaluateScript. A probe every 250 ms asks the app for its phase until
    it is ready (or 20 s have passed). A debug switch adds a console bridge and a timing log
    (ShogiDebugLog.h).

    Message thread only. */
class CoffeeShogi : public juce::Component,
                    private juce::Timer
{
public:
    /** Builds the browser and loads the page at that zoom (clamped to 0.5..4). */
    explicit CoffeeShogi (float zoom);
    ~CoffeeShogi() override;

    /** Set by the owner (onReady is for tests and tools); each may be empty. */
    std::function<void()> onClose, onReady, onPhone, onRestart, onPhoneQrClosed;

    using ScriptResult = std::optional<juce::var>;
    /** Evaluates a script in the page; the callback gets its value, or nothing when it failed. */
    void evaluateScript (const juce::String& script, std::function<void (ScriptResult)> callback = {});
    /** Tells the page it is hidden, then calls the function 250 ms later (while this exists). */
    void hidePageThen (std::function<void()> then);
    /** The page counts as ready from now on (until a restart): the probe stops. */
    void markReady (const juce::String& reason);

    /** How long after the page is ready the debug switch's action (restart, start, close) runs. */
    static constexpr int debugActionDelayMs = 3000;

    /** The clock the probe's 20 s limit is measured on, in milliseconds (nullptr: the
        high-resolution counter); pages loaded from now on use it. Returns the one chosen before.
        For tests: a slow machine must not have a page taken as ready by the limit. */
    using ProbeClock = double (*)();
    static ProbeClock useProbeClock (ProbeClock) noexcept;

    bool isPageReady() const noexcept { return pageReady; }
    /** Navigations away from the archive that the browser refused. */
    int getRefusedNavigationCount() const noexcept;
    /** Restarts begun since the page first loaded. */
    int getRestartCount() const noexcept { return restartCount; }
    const juce::String& getPageUrl() const noexcept { return pageUrl; }

    /** The page's address for a zoom: the app's page with its switches, the zoom clamped to
        0.5..4 with four decimals, and "&auto" for a debug value other than "title" and "start". */
    static juce::String makePageUrl (float zoom, const juce::String& debugValue);
    /** The reason the probe's answer makes the page ready: "shogi/<phase>" for a phase past the
        app's start (not gen, settle, ask or boot); nothing otherwise. */
    static std::optional<juce::String> readyReasonFromProbe (const juce::String& answer);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class ArchiveBrowser;
    friend juce::WebBrowserComponent::Options makeShogiBrowser (juce::Component::SafePointer<CoffeeShogi>);

    void timerCallback() override;
    void restart();
    void reloadAfterRestart();
    void runDebugActionLater (const char* script);
    static void postToOwner (juce::Component::SafePointer<CoffeeShogi> owner, std::function<void (CoffeeShogi&)> action);

    double pageStartTime = 0.0, probeStartTime = 0.0;
    ProbeClock probeClock = nullptr;
    bool pageReady = false, restartPending = false, debugRestartDone = false;
    int restartCount = 0;
    juce::String pageUrl;
    std::unique_ptr<ArchiveBrowser> browser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoffeeShogi)
};

/** The browser's base options: the default back end with native integration (page events and
    window.__JUCE__); the engine's files go to the settings folder (WebChildFolders.h). */
juce::WebBrowserComponent::Options makeWebViewOptions();

/** The options of the coffee break's browser: the base ones, the debug log's bridge, the black
    background, the archive as resource provider and the page events, each reaching the
    component through a weak reference. */
juce::WebBrowserComponent::Options makeShogiBrowser (juce::Component::SafePointer<CoffeeShogi> owner);

} // namespace morva
