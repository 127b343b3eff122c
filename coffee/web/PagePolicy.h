#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

/*  What keeps the coffee break's web page inside the stored archive: the content security
    policy every page of the archive is served with, and the test that decides which addresses
    the web view may go to. Together with the browser refusing every other navigation and every
    new window, and the engine's own connections ahead of a request turned off in the web child
    (WebChildEngine.h), no request of the page leaves the process.
*/

namespace morva::page_policy
{
/** Everything the page loads comes from the archive's own origin (its scripts, styles, images,
    media, and the bridge's requests); images and media may also be made in the page itself
    (data: and blob: addresses). Nothing else: no other host, no frames, plug-ins, forms or
    base address. */
inline constexpr const char* contentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; media-src 'self' data: blob:; "
    "font-src 'self'; connect-src 'self'; worker-src 'self'; manifest-src 'self'; frame-src 'none'; object-src 'none'; "
    "base-uri 'none'; form-action 'none'";

/** The page with the policy as a meta element at the start of its head: after the opening tag of
    the head when there is one, else after the document type, else at the very start, so that
    it is in force before any script or style of the page is read. */
std::vector<std::byte> withContentSecurityPolicy (const std::vector<std::byte>& html);

/** True for an address the web view may show: one under the resource provider's root (the
    archive), or the blank page the engine starts on. */
bool isArchiveAddress (const juce::String& url);
} // namespace morva::page_policy
