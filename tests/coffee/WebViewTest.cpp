// The coffee window's web view in this process, on a private X server: the stored shogi app
// opens and becomes ready, the page bridge, restarts, the zoom and size, the phone remote
// playing the page through the real server, and a page that reaches nothing outside the archive
// (links clicked with the real pointer included). The program is its own web child, as the app is.

#include "coffee/CoffeeWindow.h"
#include "coffee/web/CoffeeShogi.h"
#include "coffee/web/ShogiPhoneBridge.h"
#include "coffee/web/ShogiScripts.h"
#include "RawHttpClient.h"

#include "MessagePump.h"
#include "ScopedEnv.h"
#include "ScopedSettingsFolder.h"
#include "ScreenGrab.h"
#include "TestPaths.h"
#include "XDesktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <poll.h>
#include <thread>
#include <vector>

using morva::CoffeeShogi;
using morva::CoffeeWindow;
using morva::test::RawHttpClient;
using morva::test::ScopedEnv;

namespace
{
/** Delivers messages (page events, script results, timers) until the condition holds, or a
    generous limit for a loaded machine passes. */
template <typename Condition>
bool runUntil (Condition condition, int limitMs = 120000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    for (;;)
    {
        for (int i = 0; i < 50 && juce::detail::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
}

/** A script's result, waited for. */
juce::String evaluate (CoffeeShogi& page, const juce::String& script)
{
    std::optional<juce::String> answer;
    page.evaluateScript (script, [&answer] (CoffeeShogi::ScriptResult r) { answer = r ? r->toString() : juce::String ("<failed>"); });
    runUntil ([&answer] { return answer.has_value(); }, 60000);
    return answer.value_or ("<no answer>");
}

/** Records what the plug-in asks of the page's YOLK object, keeping the app's own answers. */
constexpr const char* recorder =
    "(function(){window.__calls=[];['touch','showPhoneQr'].forEach(function(k){var own=YOLK[k];"
    "YOLK[k]=function(){__calls.push([k].concat(Array.prototype.slice.call(arguments)));return own.apply(YOLK,arguments);};});"
    "return 'ok';})()";

/** A web server of the test's own on the loopback address: it counts every connection the
    moment it is accepted (one that never sends a byte too) and answers every request with a
    short text any page may read. */
class LocalServer
{
public:
    LocalServer()
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (where);
        ::bind (listener, reinterpret_cast<const sockaddr*> (&where), sizeof (where));
        ::listen (listener, 64);
        ::getsockname (listener, reinterpret_cast<sockaddr*> (&where), &length);
        port = ntohs (where.sin_port);
        thread = std::thread ([this] { run(); });
    }

    ~LocalServer()
    {
        stop = true;
        thread.join();
        ::close (listener);
    }

    int port = 0;
    std::atomic<int> connections { 0 };

private:
    void run()
    {
        // The listener first, then the connections accepted and not yet answered.
        std::vector<pollfd> watched { { listener, POLLIN, 0 } };
        while (! stop.load())
        {
            if (::poll (watched.data(), watched.size(), 20) <= 0)
                continue;
            for (auto i = watched.size() - 1; i > 0; --i)
            {
                if (watched[i].revents == 0)
                    continue;
                answer (watched[i].fd);
                ::close (watched[i].fd);
                watched.erase (watched.begin() + (std::ptrdiff_t) i);
            }
            if ((watched[0].revents & POLLIN) != 0)
                if (const int fd = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC); fd >= 0)
                {
                    ++connections;
                    watched.push_back ({ fd, POLLIN, 0 });
                }
        }
        for (std::size_t i = 1; i < watched.size(); ++i)
            ::close (watched[i].fd);
    }

    static void answer (int fd)
    {
        char chunk[4096];
        if (::recv (fd, chunk, sizeof (chunk), MSG_DONTWAIT) <= 0)
            return;
        const std::string text = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nAccess-Control-Allow-Origin: *\r\n"
                                 "Content-Length: 2\r\nConnection: close\r\n\r\nhi";
        ::send (fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    int listener = -1;
    std::atomic<bool> stop { false };
    std::thread thread;
};

class WebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The probe's 20 s limit never runs out here: a page is ready by its own report or the
        // probe's answer, however slowly the machine runs.
        previousProbeClock = CoffeeShogi::useProbeClock ([] { return 0.0; });
        ASSERT_TRUE (logFolder.createDirectory());
        settings.file ("shogi_debug.txt").replaceWithText (logFolder.getFullPathName());
    }
    void TearDown() override
    {
        logFolder.deleteRecursively();
        CoffeeShogi::useProbeClock (previousProbeClock);
    }

    std::unique_ptr<CoffeeWindow> openWebView()
    {
        auto window = std::make_unique<CoffeeWindow> (juce::Rectangle<int> (200, 200, 980, 845), true);
        window->onClose = [this] { ++closeCalls; };
        return window;
    }

    static bool waitForReady (CoffeeWindow& window)
    {
        return runUntil ([&window] { return window.getWebView()->isPageReady(); });
    }

    juce::String log() const { return logFolder.getChildFile ("shogi_web_log.txt").loadFileAsString(); }

    /** Has the page write a line to the debug log, which travels the way its events do, and
        waits for it: by then every event the page sent before has arrived here, and what each
        one posted has run. */
    bool pageCaughtUp (CoffeeShogi& page, const juce::String& mark) const
    {
        page.evaluateScript ("window.__JUCE__.backend.emitEvent('yolkLog',{lv:'mark',msg:'" + mark + "'})");
        return runUntil ([this, &mark] { return log().contains ("mark\t" + mark); }, 60000)
            && morva::test::deliverPostedMessages();
    }

    morva::test::ScopedSettingsFolder settings;
    const juce::File logFolder = juce::File::createTempFile ("shogi_log");
    int closeCalls = 0;
    CoffeeShogi::ProbeClock previousProbeClock = nullptr;
};
} // namespace

TEST_F (WebViewTest, TheStoredAppOpensSizedByTheEnvironmentAndBecomesReady)
{
    ScopedEnv height ("MORVA_COFFEE_H", "800");
    auto window = openWebView();
    ASSERT_TRUE (window->isWebViewMode());
    auto& page = *window->getWebView();
    EXPECT_EQ (page.getWidth(), 392);
    EXPECT_EQ (page.getHeight(), 800);
    EXPECT_TRUE (page.getPageUrl().contains ("&yolkzoom=2.0098&yolkfit=1")) << page.getPageUrl();
    EXPECT_FALSE (page.getPageUrl().contains ("&auto")) << "the marker file turns the log on, not the computer's autoplay";
    EXPECT_TRUE (window->getBareWindow()->isAlwaysOnTop());
    // Resizing keeps the page's shape (the system's title bar lies outside the window's bounds).
    EXPECT_NEAR (window->getBareWindow()->getConstrainer()->getFixedAspectRatio(), 392.0 / 800.0, 1e-9);
    EXPECT_EQ (window->getBareWindow()->getConstrainer()->getMinimumWidth(), 147);

    ASSERT_TRUE (waitForReady (*window)) << log();
    // Ready by the page's own report, or by the phase probe when that answered first (as it
    // may on a busy machine): either way the page reached its play phase.
    const auto readyLine = log().fromFirstOccurrenceOf ("ready\t", false, false).upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (readyLine.contains ("yolkReady") || readyLine.contains ("shogi/play")) << log();
    EXPECT_TRUE (log().contains ("res\t")) << "served from the archive";

    // The probe reads the app's phase: the page counts as ready by it too.
    const auto phase = evaluate (page, morva::shogi_scripts::phaseProbe);
    EXPECT_EQ (phase, "shogi/play");
    EXPECT_TRUE (CoffeeShogi::readyReasonFromProbe (phase).has_value());

    // The engine paints the board into the window on its own time: look until it shows.
    juce::Image shot;
    const auto colourCount = [&shot]
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < shot.getHeight(); y += 7)
            for (int x = 0; x < shot.getWidth(); x += 7)
                colours.insert (shot.getPixelAt (x, y).getARGB());
        return colours.size();
    };
    runUntil ([&]
    {
        shot = morva::test::grabScreen (window->getBareWindow()->getScreenBounds());
        return colourCount() > 8;
    }, 60000);
    const auto folder = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("coffee");
    folder.createDirectory();
    folder.getChildFile ("web_view.png").deleteFile();
    juce::FileOutputStream out (folder.getChildFile ("web_view.png"));
    juce::PNGImageFormat().writeImageToStream (shot, out);
    EXPECT_GT (colourCount(), 8u) << "the page drew its board";

    // Closing tells the page it is hidden, then the window asks its owner to close it, once.
    window->requestClose();
    window->requestClose();
    // A hide begun after both requests ends after anything either began, and what it posts
    // then is delivered after any close they posted.
    bool settled = false;
    page.hidePageThen ([&settled] { juce::MessageManager::callAsync ([&settled] { settled = true; }); });
    EXPECT_EQ (evaluate (page, "document.visibilityState"), "hidden");
    ASSERT_TRUE (runUntil ([this] { return closeCalls > 0; }));
    ASSERT_TRUE (runUntil ([&settled] { return settled; }));
    EXPECT_EQ (closeCalls, 1);
}

// The page's window is shown by the embedding once the engine marks it mapped. When that news
// is read off the X connection by a question of ours to the server (as the embedding's size
// checks and the painter's do), it waits in Xlib's queue, and no later event comes to stir the
// loop: the window still shows.
TEST_F (WebViewTest, ThePagesWindowShowsWhenTheEnginesWordWasReadAheadOfTheLoop)
{
    auto window = openWebView();
    ASSERT_TRUE (waitForReady (*window));
    auto* peer = window->getBareWindow()->getPeer();
    const auto plugs = morva::test::embeddedWindowsIn ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
    ASSERT_EQ (plugs.size(), 1u) << "the engine's page window, embedded";
    const auto plug = plugs.front();
    ASSERT_TRUE (runUntil ([plug] { return morva::test::isViewable (plug); }));

    morva::test::setEmbeddedWindowMapped (plug, false);
    ASSERT_TRUE (runUntil ([plug] { return ! morva::test::isViewable (plug); })) << "hidden at the engine's word";

    morva::test::setEmbeddedWindowMapped (plug, true);
    peer->isMinimised();
    EXPECT_TRUE (runUntil ([plug] { return morva::test::isViewable (plug); }, 20000)) << "the word to show it stayed in the queue";
}

TEST_F (WebViewTest, TheZoomSentToThePageStaysWithinItsRange)
{
    for (const auto& [zoom, text] : { std::pair<float, const char*> { 0.3f, "yolkzoom=0.5000&" }, { 5.0f, "yolkzoom=4.0000&" } })
    {
        CoffeeShogi page (zoom);
        EXPECT_TRUE (page.getPageUrl().contains (text)) << page.getPageUrl();
    }
}

TEST_F (WebViewTest, ASecondRestartWhileOneIsPendingIsIgnored)
{
    auto window = openWebView();
    auto& page = *window->getWebView();
    ASSERT_TRUE (waitForReady (*window));

    int restarts = 0;
    page.onRestart = [&restarts, previous = page.onRestart]
    {
        ++restarts;
        previous();
    };
    evaluate (page, "window.__beforeRestart=1");
    evaluate (page, "(function(){var b=window.__JUCE__.backend;b.emitEvent('yolkRestart',{});b.emitEvent('yolkRestart',{});return 1;})()");
    ASSERT_TRUE (pageCaughtUp (page, "both restarts sent")) << log();
    ASSERT_TRUE (runUntil ([&] { return restarts > 0 && page.isPageReady(); }));
    EXPECT_EQ (evaluate (page, "typeof window.__beforeRestart"), "undefined") << "the page was not reloaded";
    EXPECT_EQ (restarts, 1);
    EXPECT_EQ (page.getRestartCount(), 1);
}

TEST_F (WebViewTest, TheDebugRestartReloadsOnceAfterThePageIsFirstReady)
{
    const auto temporary = juce::File::createTempFile ("tmp");
    ASSERT_TRUE (temporary.createDirectory());
    ScopedEnv tmp ("TMPDIR", temporary.getFullPathName().toRawUTF8());
    ScopedEnv debug ("MORVA_SHOGI_DEBUG", "restart");

    auto window = openWebView();
    auto& page = *window->getWebView();
    EXPECT_TRUE (page.getPageUrl().endsWith ("&auto"));
    int reloads = 0;
    page.onRestart = [&reloads, previous = page.onRestart]
    {
        ++reloads;
        previous();
    };
    ASSERT_TRUE (waitForReady (*window));
    ASSERT_TRUE (runUntil ([&page] { return page.getRestartCount() == 1; })) << "no restart 3 s after the page was ready";
    ASSERT_TRUE (runUntil ([&] { return reloads == 1 && page.isPageReady(); })) << log();

    // The debug delay again, begun after the reloaded page was ready: when it ends, an action
    // that this ready set off has been sent to the page, which answers it before the mark.
    auto due = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (CoffeeShogi::debugActionDelayMs, [due] { *due = true; });
    ASSERT_TRUE (runUntil ([due] { return *due; }));
    ASSERT_TRUE (pageCaughtUp (page, "debug delay passed")) << log();
    EXPECT_EQ (page.getRestartCount(), 1) << "restarted again after the reload";

    window.reset();
    temporary.deleteRecursively();
}

TEST_F (WebViewTest, ThePhonePlaysThePageAndSeesItsFramesDoubled)
{
    auto window = openWebView();
    auto& page = *window->getWebView();
    ASSERT_TRUE (waitForReady (*window));
    ASSERT_EQ (evaluate (page, recorder), "ok");
    const auto calls = [&page] { return evaluate (page, "JSON.stringify(window.__calls)"); };

    // The page's phone button: a server with a secret address, the QR panel waiting for a phone.
    window->togglePhoneRemote();
    const auto* bridge = window->getPhoneBridge();
    ASSERT_TRUE (bridge->isRunning());
    const auto url = bridge->getPhoneUrl();
    EXPECT_TRUE (url.matchesWildcard ("http://*/*/", false));
    EXPECT_EQ (calls(), "[[\"showPhoneQr\",\"" + url + "\",\"wait\"]]");

    const auto* server = bridge->getServer();
    RawHttpClient phone (server->getAddress().toStdString(), server->port());
    const auto host = server->getAddress().toStdString() + ":" + std::to_string (server->port());
    const auto path = [&url] (const char* rest) { return url.fromFirstOccurrenceOf ("//", false, false).fromFirstOccurrenceOf ("/", true, false).toStdString() + rest; };
    ASSERT_TRUE (phone.send (RawHttpClient::get (path (""), host)));
    ASSERT_EQ (phone.read()->status, 200);
    ASSERT_TRUE (runUntil ([&] { return calls().contains ("connected"); })) << calls();

    // A touch crosses into the page as fractions of its 195 x 398 view.
    ASSERT_TRUE (phone.send (RawHttpClient::get (path ("t?e=d&x=97.5&y=199"), host)));
    ASSERT_EQ (phone.read()->status, 204);
    ASSERT_TRUE (runUntil ([&] { return calls().contains ("\"touch\""); })) << calls();
    EXPECT_TRUE (calls().contains ("[\"touch\",0,0.5,0.5]")) << calls();

    // Frames captured from the page reach the phone at twice the view's size.
    juce::Image frame;
    ASSERT_TRUE (runUntil ([&]
    {
        phone.send (RawHttpClient::get (path ("frame?1"), host));
        const auto answer = phone.read();
        if (answer && ! answer->body.empty())
            frame = juce::ImageFileFormat::loadFrom (answer->body.data(), answer->body.size());
        return frame.isValid();
    }));
    EXPECT_EQ (frame.getWidth(), 390);
    EXPECT_EQ (frame.getHeight(), 796);

    // Closing the window stops the server.
    window.reset();
    EXPECT_TRUE (phone.closesWithin (30000));
}

TEST_F (WebViewTest, ClosingTheQrPanelWithNoPhoneStopsTheServer)
{
    auto window = openWebView();
    ASSERT_TRUE (waitForReady (*window));

    window->togglePhoneRemote();
    const auto first = window->getPhoneBridge()->getPhoneUrl();
    ASSERT_TRUE (window->getPhoneBridge()->isRunning());
    window->togglePhoneRemote();
    EXPECT_FALSE (window->getPhoneBridge()->isRunning());

    window->togglePhoneRemote();
    EXPECT_TRUE (window->getPhoneBridge()->isRunning());
    EXPECT_NE (window->getPhoneBridge()->getPhoneUrl(), first) << "a new start keeps the old secret";

    // The page's own close of its panel does the same.
    evaluate (*window->getWebView(), "window.__JUCE__.backend.emitEvent('yolkPhoneQrClosed',{})");
    ASSERT_TRUE (runUntil ([&window] { return ! window->getPhoneBridge()->isRunning(); }));
}

TEST_F (WebViewTest, TheArchivesPageReachesNothingOutsideTheArchive)
{
    auto window = openWebView();
    auto& page = *window->getWebView();
    ASSERT_TRUE (waitForReady (*window));
    const auto archivePage = evaluate (page, "location.href");
    ASSERT_TRUE (archivePage.startsWith (juce::WebBrowserComponent::getResourceProviderRoot())) << archivePage;

    // A server on this machine for each step, never reached before: the engine keeps a
    // connection it opened for later, and would open no second one to the same server.
    std::deque<LocalServer> servers;
    const auto newServer = [&servers]() -> LocalServer&
    {
        auto& server = servers.emplace_back();
        EXPECT_GT (server.port, 0);
        return server;
    };
    const auto address = [] (const LocalServer& server, const char* path)
    {
        return "http://127.0.0.1:" + juce::String (server.port) + "/" + path;
    };
    // A connection the engine opened for a link it was asked to follow came 20 to 100 ms after
    // the navigation reached the browser. Each step waits this long for one after its own sign
    // of having been handled (an outcome, a refusal); every server counts to the end of the test.
    constexpr int connectionGraceMs = 1000;
    int connectionsSeenBySteps = 0;
    const auto connectionsTo = [&connectionsSeenBySteps] (LocalServer& server)
    {
        runUntil ([&server] { return server.connections.load() > 0; }, connectionGraceMs);
        connectionsSeenBySteps += server.connections.load();
        return server.connections.load();
    };

    // A fetch, an image, a WebSocket and an event stream (each notes how it ended), and the
    // hints that have the engine connect or fetch ahead.
    auto& requested = newServer();
    const auto tries = "(function(){var P=window.__tries={marker:1,violations:[]};"
                       "document.addEventListener('securitypolicyviolation',function(e){P.violations.push(e.violatedDirective);});"
                       "fetch('" + address (requested, "fetch") + "').then(function(){P.fetch='answered';},function(){P.fetch='refused';});"
                       "var i=new Image();i.onload=function(){P.image='loaded';};i.onerror=function(){P.image='refused';};"
                       "i.src='" + address (requested, "image.png") + "';"
                       "try{var w=new WebSocket('" + address (requested, "socket").replace ("http:", "ws:") + "');"
                       "w.onopen=function(){P.socket='open';};w.onerror=function(){P.socket='refused';};}catch(e){P.socket='refused';}"
                       "try{var s=new EventSource('" + address (requested, "events") + "');s.onopen=function(){P.events='open';};"
                       "s.onerror=function(){s.close();P.events=P.events||'refused';};}catch(e){P.events='refused';}"
                       "['preconnect','prefetch'].forEach(function(r){var l=document.createElement('link');l.rel=r;"
                       "l.href='" + address (requested, "") + "'+r;document.head.appendChild(l);});"
                       "return 'ok';})()";
    ASSERT_EQ (evaluate (page, tries), "ok");
    const auto outcome = [&page] { return evaluate (page, "JSON.stringify([__tries.fetch,__tries.image,__tries.socket,__tries.events])"); };
    ASSERT_TRUE (runUntil ([&] { return ! outcome().contains ("null"); })) << outcome();
    EXPECT_EQ (outcome(), "[\"refused\",\"refused\",\"refused\",\"refused\"]");
    const auto violations = evaluate (page, "__tries.violations.join(' ')");
    EXPECT_TRUE (violations.contains ("connect-src") && violations.contains ("img-src")) << violations;
    EXPECT_EQ (connectionsTo (requested), 0) << "a request or a hint left the archive";

    // A link out of the archive over the whole view, clicked with the real pointer as a user
    // clicks it, several times: refused each time, and nothing reaches its host.
    ASSERT_EQ (evaluate (page, "(function(){var a=document.createElement('a');a.id='__away';"
                               "a.style.cssText='position:fixed;left:0;top:0;width:100%;height:100%;z-index:2147483647;display:block';"
                               "window.__linkClicks=[];a.addEventListener('click',function(e){__linkClicks.push(e.isTrusted);});"
                               "document.body.appendChild(a);return 'ok';})()"),
               "ok");
    const auto linkClicks = [&page] { return evaluate (page, "__linkClicks.join()"); };
    const int refusedBeforeClicks = page.getRefusedNavigationCount();
    constexpr int clicks = 5;
    for (int click = 1; click <= clicks; ++click)
    {
        auto& linked = newServer();
        ASSERT_EQ (evaluate (page, "document.getElementById('__away').href='" + address (linked, "away") + "';'ok'"), "ok");
        morva::test::clickOnDesktop (page.getScreenBounds().getCentre());
        ASSERT_TRUE (runUntil ([&] { return page.getRefusedNavigationCount() >= refusedBeforeClicks + click; }, 60000))
            << "click " << click << " was not refused; the link saw: " << linkClicks();
        EXPECT_EQ (connectionsTo (linked), 0) << "click " << click << " of " << clicks << " reached the link's host";
    }
    EXPECT_EQ (linkClicks(), "true,true,true,true,true") << "not the user's clicks";
    evaluate (page, "document.getElementById('__away').remove();'ok'");

    // Navigations out of the archive made by the page's script, each refused; then a window
    // of its own, which never opens.
    const std::pair<const char*, const char*> navigations[] = {
        { "location.href", "location.href=to" },
        { "location.replace", "location.replace(to)" },
        { "a script's click on a link outside the document", "var a=document.createElement('a');a.href=to;a.click()" },
    };
    for (const auto& [name, script] : navigations)
    {
        auto& target = newServer();
        const int refusedBefore = page.getRefusedNavigationCount();
        evaluate (page, "setTimeout(function(){var to='" + address (target, "away") + "';" + script + ";},0);'ok'");
        ASSERT_TRUE (runUntil ([&] { return page.getRefusedNavigationCount() > refusedBefore; })) << name << " was not refused";
        EXPECT_EQ (connectionsTo (target), 0) << name << " reached the host";
    }
    auto& windowTarget = newServer();
    evaluate (page, "window.open('" + address (windowTarget, "popup") + "');'ok'");
    ASSERT_TRUE (pageCaughtUp (page, "after the navigations")) << log();
    EXPECT_EQ (evaluate (page, "location.href"), archivePage);
    EXPECT_EQ (evaluate (page, "String(window.__tries&&__tries.marker)"), "1") << "the page was replaced";
    EXPECT_EQ (evaluate (page, morva::shogi_scripts::phaseProbe), "shogi/play");
    EXPECT_EQ (connectionsTo (windowTarget), 0) << "the window reached its host";

    int connections = 0;
    for (const auto& server : servers)
        connections += server.connections.load();
    EXPECT_EQ (connections, connectionsSeenBySteps) << "a connection came after its step's wait";
}
