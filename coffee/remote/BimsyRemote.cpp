/*
 * Serves a view of the game to phones over HTTP. start binds the first free port in the settings'
 * range, draws a secret token for the URL and runs two threads. The network thread polls the
 * listener and its connections through RemoteConnections and answers requests through
 * routeRequest. The encoder thread turns the newest frame given to publishFrame into PNG bytes.
 * frameLock guards the pending frame, the PNG and the idle flag, and the phone count wakes or
 * parks the encoder. stop signals an eventfd, joins both threads, and the server never starts
 * again afterwards.
 */
#include "BimsyRemote.h"

#include "LanAddress.h"
#include "RemotePage.h"
#include "RemoteConnections.h"
#include "RemoteRoutes.h"
#include "SecureToken.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace morva
{

BimsyRemote::BimsyRemote() : BimsyRemote (Settings {})
{
}

BimsyRemote::BimsyRemote (Settings s) : settings (std::move (s))
{
}

BimsyRemote::~BimsyRemote()
{
    stop();
}

void BimsyRemote::setViewSize (int width, int height)
{
    // The page and the network thread's route context take the view size at start, so a change
    // while running is ignored.
    if (running.load())
        return;
    // Example: a width of 0 becomes 1, and a width of 5000 becomes 4096.
    viewWidth = juce::jlimit (1, 4096, width);
    viewHeight = juce::jlimit (1, 4096, height);
}

juce::String BimsyRemote::getUrl() const
{
    // Empty until a port is bound; closeDescriptors resets boundPort, so the URL is empty again
    // after a failed start or after stop.
    if (boundPort == 0)
        return {};
    return juce::String ("http://") + juce::String (address) + ":" + juce::String (boundPort) + "/" + juce::String (token) + "/";
}

//==============================================================================
bool BimsyRemote::start()
{
    // A repeated start draws no new token and binds nothing; it only reports whether a port is
    // bound.
    if (running.load())
        return boundPort != 0;
    // stop sets stopped even when the server never ran, so a stop before start forbids starting at
    // all.
    if (stopped)
        return fail ("the server was stopped and does not start again");

    // Cleared first so that the error reflects this attempt only; each fail call records its
    // reason here.
    startError = {};
    address = settings.address.empty() ? remote::getLanAddress() : settings.address;
    token = remote::makeSecureToken();
    if (token.empty())
        return fail ("no secret could be drawn from the system's random source");
    // On success, bindFirstFreePort leaves listenFd and boundPort set; on failure, it has already
    // recorded its reason.
    if (! bindFirstFreePort())
        return false;

    // The stop signal; a start that gets this far and no further must not stay bound.
    wakeFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0)
    {
        closeDescriptors();
        return fail ("the server's stop signal could not be made");
    }

    // Built once per start from the view size clamped in setViewSize.
    page = remote::makeRemotePage (viewWidth, viewHeight);
    // Both threads leave as soon as they see stopping set, so it must be false before they start.
    stopping = false;

    // From here the network thread owns the listener and closes it.
    const int listener = std::exchange (listenFd, -1);
    // std::thread throws when no thread can be made. The lambda then never ran, so the listener it
    // would have owned is closed here.
    try
    {
        network = std::thread ([this, listener] { runNetwork (listener); });
    }
    catch (const std::exception&)
    {
        ::close (listener);
        closeDescriptors();
        return fail ("the server's thread could not start");
    }
    // If the encoder cannot start, the network thread is already running. wakeNetwork makes it
    // leave its loop, and it must be joined before the eventfd it polls is closed.
    try
    {
        encoder = std::thread ([this] { runEncoder(); });
    }
    catch (const std::exception&)
    {
        wakeNetwork();
        network.join();
        closeDescriptors();
        return fail ("the server's thread could not start");
    }

    // Set only once both threads run; stop reads it to decide whether there is anything to join.
    running = true;
    return true;
}

// Always returns false, so callers can fail and return in one statement.
bool BimsyRemote::fail (const juce::String& reason)
{
    startError = reason;
    return false;
}

bool BimsyRemote::bindFirstFreePort()
{
    in_addr bindAddress {};
    // Only dotted IPv4 text is accepted; a host name or an IPv6 address fails here.
    if (::inet_pton (AF_INET, address.c_str(), &bindAddress) != 1)
        return fail ("\"" + juce::String (address) + "\" is no IPv4 address to listen on");

    // Example: firstPort 9000 and lastPort 8000 give last = 9000, so only port 9000 is tried.
    const int first = juce::jlimit (1, 65535, settings.firstPort), last = juce::jlimit (first, 65535, settings.lastPort);
    for (int candidate = first; candidate <= last; ++candidate)
    {
        // Non-blocking because the network thread serves every descriptor through poll.
        const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // A socket that cannot be made ends the search rather than moving on to the next port.
        if (fd < 0)
            return fail ("no socket could be made: " + juce::String (std::strerror (errno)));

        const int yes = 1;
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_port = htons ((std::uint16_t) candidate);
        where.sin_addr = bindAddress;
        // A port held by another socket makes bind fail; that socket is closed and the next port
        // is tried.
        if (::bind (fd, reinterpret_cast<const sockaddr*> (&where), sizeof (where)) == 0 && ::listen (fd, acceptQueueLength) == 0)
        {
            listenFd = fd;
            boundPort = candidate;
            return true;
        }
        ::close (fd);
    }
    return fail ("every port of " + juce::String (first) + ".." + juce::String (last) + " on " + juce::String (address)
                 + " is taken by another program");
}

// Both descriptors go back to -1, so a second call closes nothing.
void BimsyRemote::closeDescriptors()
{
    if (listenFd >= 0)
        ::close (listenFd);
    if (wakeFd >= 0)
        ::close (wakeFd);
    listenFd = wakeFd = -1;
    boundPort = 0;
}

void BimsyRemote::stop()
{
    // stopped is set whether or not the server ran; only a running server has threads to wake and
    // join.
    const bool wasRunning = running.load();
    stopped = true;
    if (! wasRunning)
        return;

    wakeNetwork();
    {
        // stopping was set before this lock is taken, and the notify happens under it. The encoder
        // therefore either sees stopping in its predicate or is already waiting and receives this
        // notify.
        const std::lock_guard<std::mutex> hold (frameLock);
        frameWanted.notify_all();
    }
    // Both threads must have ended before closeDescriptors closes the eventfd that the network
    // thread polls.
    network.join();
    encoder.join();

    // The network thread closed the listener and every connection as it left.
    closeDescriptors();
    running = false;
    connections = 0;
}

//==============================================================================
void BimsyRemote::publishFrame (const juce::Image& frame)
{
    if (! frame.isValid())
        return;
    // Copied outside the lock, so the encoder never shares the caller's image and the lock is held
    // only for the swap.
    auto copy = frame.createCopy();
    const std::lock_guard<std::mutex> hold (frameLock);
    // A pending frame that was not yet encoded is replaced; only the newest frame is ever encoded.
    pendingFrame = std::move (copy);
    frameIsNew = true;
    encoderIdle = false;
    frameWanted.notify_all();
}

bool BimsyRemote::isEncoderIdle() const
{
    const std::lock_guard<std::mutex> hold (frameLock);
    return encoderIdle;
}

// A shared pointer lets a reply keep the bytes alive while the encoder swaps in a newer PNG.
std::shared_ptr<const std::string> BimsyRemote::latestPng() const
{
    const std::lock_guard<std::mutex> hold (frameLock);
    return png;
}

void BimsyRemote::noteConnectionCount (int count)
{
    // exchange gives the previous count in one step; only a change from zero to some phones wakes
    // the encoder.
    const int before = connections.exchange (count);
    if (before == 0 && count > 0)
    {
        // A phone arrived: a frame published while nobody watched is now worth encoding.
        const std::lock_guard<std::mutex> hold (frameLock);
        encoderIdle = false;
        frameWanted.notify_all();
    }
}

void BimsyRemote::runEncoder()
{
    // The lock is held while waiting and swapping, and released while encoding, so publishFrame
    // and latestPng never wait on PNG writing.
    std::unique_lock<std::mutex> hold (frameLock);
    for (;;)
    {
        // The predicate runs under the lock on every wake. A new frame with no phones leaves the
        // encoder idle with frameIsNew still true, so a phone arriving later gets it encoded.
        frameWanted.wait (hold, [this]
        {
            const bool work = stopping.load() || (frameIsNew && connections.load() > 0);
            encoderIdle = ! work;
            return work;
        });
        // Stopping wins over any pending frame.
        if (stopping.load())
            return;

        auto frame = std::move (pendingFrame);
        pendingFrame = {};
        frameIsNew = false;
        hold.unlock();

        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream (frame, stream);
        // The bytes are copied into an immutable string that readers share through latestPng.
        auto bytes = std::make_shared<const std::string> (static_cast<const char*> (stream.getData()), stream.getDataSize());
        ++encodedFrames;

        // Relocked before png is replaced and before the next wait, which needs the lock held.
        hold.lock();
        png = std::move (bytes);
    }
}

//==============================================================================
void BimsyRemote::wakeNetwork()
{
    // stopping is set before the eventfd is written, so whichever thread wakes sees it. The write
    // adds one to the eventfd counter and makes it readable.
    stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));
}

void BimsyRemote::runNetwork (int listener)
{
    const std::string host = address + ":" + std::to_string (boundPort);
    const std::string origin = "http://" + host;
    const remote::RouteContext context { token, host, origin, viewWidth, viewHeight };

    const remote::RemoteConnections::Limits limits { maxConnections, maxPhones, settings.firstRequestMs, settings.idleMs,
                                                     maxStrangersPerAddress, acceptQueueLength };
    // The callback runs on this network thread for each request head. A touch is therefore handed
    // to onTouch on this thread, not the message thread.
    remote::RemoteConnections pool (listener, limits,
                                    [this, &context] (const remote::RequestHead& request, bool roomForAPhone)
                                    {
                                        const auto decision = remote::routeRequest (request, context, roomForAPhone);
                                        // Declared outside the branches so the PNG stays alive
                                        // until the response is built, because body is only a view
                                        // into it.
                                        std::shared_ptr<const std::string> frameBytes;
                                        std::string_view body;
                                        if (decision.kind == remote::RouteAnswer::Kind::page)
                                            body = page;
                                        else if (decision.kind == remote::RouteAnswer::Kind::frame && (frameBytes = latestPng()) != nullptr)
                                            body = *frameBytes;
                                        else if (decision.kind == remote::RouteAnswer::Kind::touch && onTouch)
                                            onTouch (decision.touch);
                                        return remote::RemoteConnections::Reply {
                                            remote::makeHttpResponse (decision.status, decision.contentType, body, decision.keepAlive),
                                            decision.keepAlive, decision.phone };
                                    });

    // The poll set is rebuilt on every pass with the eventfd at index 0 and the pool's descriptors
    // after it, which is why serve starts at 1.
    std::vector<pollfd> polled;
    while (! stopping.load())
    {
        polled.clear();
        polled.push_back ({ wakeFd, POLLIN, 0 });
        pool.addToPollSet (polled);
        // An interrupted poll just loops again; any other poll error ends the thread.
        if (::poll (polled.data(), polled.size(), pool.pollTimeoutMs (remote::RemoteConnections::Clock::now())) < 0 && errno != EINTR)
            break;
        if ((polled[0].revents & POLLIN) != 0)
            break;
        pool.serve (polled, 1, remote::RemoteConnections::Clock::now());
        // After every pass, the phone count is reported, which can wake the encoder for a frame
        // that nobody was watching before.
        noteConnectionCount (pool.phoneCount());
    }
    // On the way out the count drops to zero, so the encoder's predicate no longer finds phones to
    // encode for.
    noteConnectionCount (0);
}

} // namespace morva
