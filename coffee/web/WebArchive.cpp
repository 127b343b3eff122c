/*
 * Serves web content out of a ZIP archive held in memory. A request path becomes an entry name,
 * that name is looked up exactly in directory order, and the entry is read whole into a byte
 * vector tagged with a MIME type taken from its extension. The stored archive is opened from
 * embedded bytes on first use and shared for the rest of the process. serveArchiveResource wraps
 * that lookup and, when debug logging is on, records each answer or a 404 line.
 */
#include "WebArchive.h"

#include "MorvaWebArchive.h"
#include "ShogiDebugLog.h"

namespace morva
{

WebArchive::WebArchive (const void* zipBytes, std::size_t size)
    : stream (zipBytes, size, false), zip (stream)
{
}

juce::String WebArchive::toEntryName (const juce::String& requestPath)
{
    // Query and fragment are cut before percent-decoding, so an encoded "%3F" stays part of the
    // name instead of cutting it. Example: "/css/a%20b.css?v=2#x" becomes "/css/a%20b.css", then
    // "/css/a b.css", then "css/a b.css".
    auto path = requestPath.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    path = juce::URL::removeEscapeChars (path);
    // Every leading slash goes, so "//x" and "/x" name the same entry, and "/" alone ends up empty
    // and gets the page path.
    while (path.startsWithChar ('/'))
        path = path.substring (1);
    return path.isEmpty() ? juce::String (pagePath) : path;
}

juce::String WebArchive::getMimeType (const juce::String& path)
{
    // With no dot the whole lower-cased path is compared, which matches no row and falls through
    // to the octet-stream type; "Fonts/A.WOFF2" gives "woff2".
    const auto extension = path.fromLastOccurrenceOf (".", false, false).toLowerCase();
    static const std::pair<const char*, const char*> table[] = {
        { "html", "text/html" },   { "js", "text/javascript" }, { "json", "application/json" }, { "css", "text/css" },
        { "png", "image/png" },    { "jpg", "image/jpeg" },     { "jpeg", "image/jpeg" },       { "gif", "image/gif" },
        { "svg", "image/svg+xml" }, { "wav", "audio/wav" },     { "mp3", "audio/mpeg" },        { "ogg", "audio/ogg" },
        { "otf", "font/otf" },     { "ttf", "font/ttf" },       { "woff2", "font/woff2" },      { "txt", "text/plain" },
    };
    for (const auto& [ext, type] : table)
        if (extension == ext)
            return type;
    return "application/octet-stream";
}

std::optional<WebResource> WebArchive::serve (const juce::String& requestPath) const
{
    const auto name = toEntryName (requestPath);
    // Tested after decoding, so "%2E%2E" is refused too, as is any name holding two dots in a row.
    if (name.contains (".."))
        return std::nullopt;

    // The first entry of that exact name, in directory order.
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || entry->filename != name)
            continue;

        // If the first entry with the name cannot be opened, the lookup fails here without trying
        // a later entry of the same name.
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        if (in == nullptr)
            return std::nullopt;
        juce::MemoryBlock bytes;
        in->readIntoMemoryBlock (bytes);
        // An empty entry leaves both blocks without storage: copied as a range, never as a
        // memcpy from a null pointer.
        const auto* first = static_cast<const std::byte*> (bytes.getData());
        WebResource resource;
        resource.data.assign (first, first + bytes.getSize());
        resource.mimeType = getMimeType (name);
        return resource;
    }
    return std::nullopt;
}

const WebArchive& getStoredWebArchive()
{
    // A function-local static is built once, on the first call, even when several threads call at
    // once.
    static const WebArchive archive (MorvaWebArchive::kiln_web_zip, (std::size_t) MorvaWebArchive::kiln_web_zipSize);
    return archive;
}

std::optional<WebResource> serveArchiveResource (const juce::String& requestPath)
{
    const bool debug = isShogiDebugOn();
    // The clock is read before the lookup and handed to the log along with the result.
    const double started = juce::Time::getMillisecondCounterHiRes();
    auto resource = getStoredWebArchive().serve (requestPath);

    if (debug)
    {
        // A served entry is logged by its entry name, while a miss is logged by the raw request
        // path.
        if (resource)
            noteServedResource (WebArchive::toEntryName (requestPath), resource->data.size(), started);
        else
            appendShogiLog ("404\t" + requestPath + "\r\n");
    }
    return resource;
}

} // namespace morva
