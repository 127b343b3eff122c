/*
 * Owns the phone server's lifetime. The server is started lazily when the panel opens, and the
 * address and QR grid are kept for the panel to paint. The server is dropped when the panel closes
 * with no phone connected, and always in stop().
 */
#include "PhoneRemote.h"

#include "BimsyRemote.h"

namespace morva::game
{

PhoneRemote::PhoneRemote (bool allowed, TouchSink touchSink) : serversAllowed (allowed), sink (std::move (touchSink))
{
}

PhoneRemote::~PhoneRemote()
{
    stop();
}

bool PhoneRemote::startServer()
{
    if (! serversAllowed)
        return false;

    auto started = std::make_unique<BimsyRemote>();
    // The lambda captures this and runs on the server's thread; stop() in the destructor joins
    // that thread before the sink goes away.
    started->onTouch = [this] (const BimsyRemote::Touch& t)
    {
        if (sink)
            sink ({ t.type, t.x, t.y });
    };
    // A failed start keeps nothing, so url and modules still hold the previous server's values.
    if (! started->start())
        return false;

    server = std::move (started);
    url = server->getUrl();
    modules = encodeQrModules (url);
    return true;
}

void PhoneRemote::togglePanel()
{
    if (panelShown)
    {
        hidePanel();
        return;
    }
    // When the server cannot start, the panel stays hidden and the next press tries again.
    if (server == nullptr && ! startServer())
        return;
    panelShown = true;
}

void PhoneRemote::hidePanel()
{
    panelShown = false;
    if (server != nullptr && server->connectionCount() == 0)
    {
        // Nobody came: stop listening. The next press starts afresh with a new address.
        server->stop();
        server.reset();
    }
}

void PhoneRemote::stop()
{
    panelShown = false;
    if (server != nullptr)
        server->stop(); // joins the server's threads: no touch arrives after this
    server.reset();
}

bool PhoneRemote::isPhoneConnected() const
{
    return server != nullptr && server->connectionCount() > 0;
}

void PhoneRemote::publishFrame (const juce::Image& frame)
{
    if (isPhoneConnected())
        server->publishFrame (frame);
}

} // namespace morva::game
