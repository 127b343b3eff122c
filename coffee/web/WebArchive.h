#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace morva
{

/** One answer of the coffee break's web content: the bytes of an archive entry and its type. */
struct WebResource
{
    std::vector<std::byte> data;
    juce::String mimeType;
};

/** A ZIP archive of web content held in memory (the plug-in's own copy, or a test's), read once
    and then searched by name for each request. */
class WebArchive
{
public:
    /** The page a bare request gets. */
    static constexpr const char* pagePath = "kiln-v0.1-20260929/edition.html";

    /** Reads the archive's directory; the bytes must outlive the archive. */
    WebArchive (const void* zipBytes, std::size_t size);

    /** The entry a browser's request path names: cut at "?" and "#", percent-decoded ("+" is a
        blank), leading slashes removed; empty means the page. Names are matched exactly, case
        and all. Nothing for a path holding "..", a missing entry or one that cannot be read. */
    std::optional<WebResource> serve (const juce::String& requestPath) const;

    int getNumEntries() const { return zip.getNumEntries(); }

    /** The entry name a request path stands for (steps above, before the ".." test). */
    static juce::String toEntryName (const juce::String& requestPath);
    /** The type by the text after the path's last ".", lower-cased; "application/octet-stream"
        for anything the table lacks. */
    static juce::String getMimeType (const juce::String& path);

private:
    juce::MemoryInputStream stream;
    mutable juce::ZipFile zip;

    JUCE_DECLARE_NON_COPYABLE (WebArchive)
};

/** The plug-in's stored archive, opened on first use (once per process, thread-safe). */
const WebArchive& getStoredWebArchive();

/** The web view's resource provider over the stored archive. In debug mode it also logs what
    it served ("res" lines, timed from the first request) and what it could not ("404"). */
std::optional<WebResource> serveArchiveResource (const juce::String& requestPath);

} // namespace morva
