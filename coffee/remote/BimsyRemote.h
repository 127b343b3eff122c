#pragma once

#include "RemoteTouch.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace morva
{

/** The phone remote: a small HTTP/1.1 server on the local network that shows a phone the
    latest frame of the coffee window or the game and hands the phone's touches back.

    It listens only on the machine's LAN address (see getLanAddress), on the first free port of
    45789..45808, and answers only under a random path segment drawn afresh at every start:
    http://ADDRESS:PORT/TOKEN/ is the page, TOKEN/frame the latest frame as PNG and TOKEN/t?
    a touch. Requests must name the server's own address and port as Host, touches may come
    from no other Origin, and everything a peer sends is bounded before it is read (see
    RemoteRoutes.h). The token travels in clear on the network: anyone on the same network who
    can watch the traffic can use the remote while it runs.

    Two threads: the network thread serves every connection (at most eight at once; more are
    closed on arrival; idle ones time out) and calls onTouch; the encoder thread turns a newly
    published frame into PNG, only while a phone is connected. stop() ends both, and every socket
    is closed by the thread that used it. */
class BimsyRemote
{
public:
    using Touch = remote::Touch;

    static constexpr int firstPort = 45789, lastPort = 45808;
    static constexpr int maxConnections = 8;

    /** How long a connection may stay silent: before its first request, and later on (and how
        long one request head may take to arrive). */
    struct Timeouts
    {
        int firstRequestMs = 5000;
        int idleMs = 15000;
    };

    BimsyRemote();
    explicit BimsyRemote (Timeouts timeouts);
    ~BimsyRemote();

    /** Called on the network thread for each accepted touch, position already clamped into the
        view. Set it before start; it must be safe to call from that thread. */
    std::function<void (const Touch&)> onTouch;

    /** The coordinate space of touches and the page (default 320 x 480). Before start. */
    void setViewSize (int width, int height);
    int getViewWidth() const noexcept { return viewWidth; }
    int getViewHeight() const noexcept { return viewHeight; }

    /** Binds and starts. True when running; false (with nothing left bound or running) when no
        port was free, no secret could be drawn or a thread could not start. A running server
        only answers whether it holds a port; a stopped one never starts again. */
    bool start();
    /** Ends all work: closes every connection and joins both threads. Final; the destructor
        runs it. No onTouch call runs after it returns. */
    void stop();

    /** Keeps a private copy as the latest frame; message thread. The page draws any frame
        stretched to twice the view size. */
    void publishFrame (const juce::Image& frame);

    bool isRunning() const noexcept { return running.load(); }
    /** Connections currently open: a phone is connected while this is 1 or more. */
    int connectionCount() const noexcept { return connections.load(); }
    /** The bound port, 0 until start succeeds. */
    int port() const noexcept { return boundPort; }
    /** "http://ADDRESS:PORT/TOKEN/" once started, else empty. */
    juce::String getUrl() const;
    juce::String getAddress() const { return juce::String (address); }

    /** Frames turned into PNG so far. */
    int getEncodedFrameCount() const noexcept { return encodedFrames.load(); }
    /** Whether the encoder has looked at the latest publication and phone arrival and waits with
        nothing to do: what was published is encoded or waits for a phone. */
    bool isEncoderIdle() const;

private:

    bool bindFirstFreePort();
    void closeDescriptors();
    void wakeNetwork();
    void runNetwork (int listener);
    void runEncoder();
    std::shared_ptr<const std::string> latestPng() const;
    void noteConnectionCount (int count);

    const Timeouts timeouts;
    int viewWidth = 320, viewHeight = 480;

    std::string address, token, page;
    int boundPort = 0;
    int listenFd = -1, wakeFd = -1;
    bool stopped = false;

    std::atomic<bool> running { false }, stopping { false };
    std::atomic<int> connections { 0 }, encodedFrames { 0 };

    std::thread network, encoder;

    mutable std::mutex frameLock;
    std::condition_variable frameWanted;
    juce::Image pendingFrame;
    bool frameIsNew = false;
    bool encoderIdle = false;
    std::shared_ptr<const std::string> png;

    JUCE_DECLARE_NON_COPYABLE (BimsyRemote)
};

} // namespace morva
