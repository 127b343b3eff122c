#pragma once

/*  The web engine's own connections, turned off in the web view's child.

    WebKit connects to other hosts of its own accord, ahead of any request the page makes: when
    a link is activated (clicked by the user, or clicked by a script, even on an anchor that is
    not in the document) it opens a connection to the link's host at once, so that the page
    would load sooner should the navigation go ahead; a <link rel=preconnect> element does the
    same. Neither waits for the browser's navigation policy (a refusal decided at once in the
    child still comes after the connection), and the page's content security policy does not
    cover them. The engine's link features that connect or look up hosts ahead of a request are
    therefore turned off on the view.

    The framework creates the view inside its child with settings of its own making, and offers
    no way to reach them. The child's start-up code (WebChildFolders.cpp) calls this before the
    engine starts; the work is done on the child's main loop, which first runs just after the
    framework has made the view and before any page of ours has loaded.
*/

namespace morva
{
/** In the web view's child, before the engine starts: once the child's main loop runs, the web
    view's link preconnection and link prefetching are turned off. Uses the engine's libraries
    through the names the framework loads them by; where they, the view or these features are
    missing it changes nothing and says so on standard error. */
void turnOffEngineConnectionsAhead();

/** The same, with the library that holds the toolkit's main loop named (the form above names it
    as the framework does). Where it cannot be loaded, or lacks the main loop's idle call, nothing
    changes and that too is said on standard error. */
void turnOffEngineConnectionsAhead (const char* mainLoopLibrary);
} // namespace morva
