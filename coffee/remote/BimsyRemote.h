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

    A connection is a phone's once it has made a request under the secret path with the right
    Host; only phones count as connected, get frames encoded and keep their connection. A
    connection that has made no such request within firstRequestMs of arriving is closed. Room
    is shared by address: a host holding maxStrangersPerAddress such strangers makes room for
    its newcomer with its own oldest, and no host gives up a place to one holding more, so that
    hosts connecting and reconnecting, from one address or many, cannot push out, nor keep out,
    a phone from another address (RemoteConnections.h).

    Two threads: the network thread serves every connection (at most eight phones and
    maxConnections in all; idle phones time out) and calls onTouch; the encoder thread turns a
    newly published frame into PNG, only while a phone is connected. stop() ends both, and every
    socket is closed by the thread that used it. */
class BimsyRemote
{
public:
    using Touch = remote::Touch;

    static constexpr int firstPort = 45789, lastPort = 45808;
    static constexpr int maxPhones = 8, maxConnections = 64;
    /** The places one address may hold with connections that have not asked as a phone yet. */
    static constexpr int maxStrangersPerAddress = 8;
    /** How many arrivals the system may hold for the server before it accepts them; the server
        takes as many off the queue at each turn. */
    static constexpr int acceptQueueLength = 256;

    /** Deadlines and where to listen. The owners keep the defaults; tests choose a port range
        of their own, a loopback address and shorter deadlines. */
    struct Settings
    {
        /** A connection must have made a request under the secret this soon after arriving. */
        int firstRequestMs = 2000;
        /** A phone may stay silent this long, and one request head may take this long. */
        int idleMs = 15000;
        int firstPort = BimsyRemote::firstPort, lastPort = BimsyRemote::lastPort;
        /** Dotted IPv4 address to listen on; empty for the LAN address (getLanAddress). */
        std::string address;
    };

    BimsyRemote();
    explicit BimsyRemote (Settings settings);
    ~BimsyRemote();

    /** Called on the network thread for each accepted touch, position already clamped into the
        view. Set it before start; it must be safe to call from that thread. */
    std::function<void (const Touch&)> onTouch;

    /** The coordinate space of touches and the page (default 320 x 480). Before start. */
    void setViewSize (int width, int height);
    int getViewWidth() const noexcept { return viewWidth; }
    int getViewHeight() const noexcept { return viewHeight; }

    /** Binds and starts. True when running; false (with nothing left bound or running) when no
        port was free, no secret could be drawn or a thread could not start, and
        getStartError() then says which. A running server only answers whether it holds a
        port; a stopped one never starts again. */
    bool start();
    /** Why the last start failed, in a sentence; empty after a start that worked. */
    const juce::String& getStartError() const noexcept { return startError; }
    /** Ends all work: closes every connection and joins both threads. Final; the destructor
        runs it. No onTouch call runs after it returns. */
    void stop();

    /** Keeps a private copy as the latest frame; message thread. The page draws any frame
        stretched to twice the view size. */
    void publishFrame (const juce::Image& frame);

    bool isRunning() const noexcept { return running.load(); }
    /** Phones' connections currently open (those that made a request under the secret): a
        phone is connected while this is 1 or more. */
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

    bool fail (const juce::String& reason);

    const Settings settings;
    juce::String startError;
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
