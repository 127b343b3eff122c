// The web view's resource provider: request paths to archive entries and their types, over an
// archive made here with the awkward names a request can carry, and over the stored archive.

#include "PagePolicy.h"
#include "ShogiDebugLog.h"
#include "WebArchive.h"

#include "ScopedEnv.h"
#include "ScopedSettingsFolder.h"

#include <gtest/gtest.h>

#include <juce_gui_extra/juce_gui_extra.h>

using morva::WebArchive;

namespace
{
// Builds a zip in memory from name and text pairs, each entry at compression level 9 with a
// default time. The builder takes ownership of each stream, and the entries are held until the
// write, so the texts must outlive the builder.
juce::MemoryBlock makeArchive (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, name, juce::Time());
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

// Reads a served resource's bytes back as UTF-8 text, so the test can compare it with the text the
// entry was made from.
juce::String textOf (const morva::WebResource& resource)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (resource.data.data()), (int) resource.data.size());
}
} // namespace

// Top-level entries "x" and "b" exist on purpose. If parent steps were simply resolved, "/../x",
// "../x" and "/a/../b" would all reach a real entry. Their refusal therefore shows that such paths
// are rejected, not merely missing.
TEST (WebArchive, RequestPathsFindTheirEntriesAndNothingElse)
{
    const auto bytes = makeArchive ({
        { "kiln-v0.1-20260929/edition.html", "the page" },
        { "kiln-v0.1-20260929/a b/c d.txt", "blanks" },
        { "kiln-v0.1-20260929/img/Logo.PNG", "picture" },
        { "kiln-v0.1-20260929/LICENSE", "licence" },
        { "kiln-v0.1-20260929/empty.css", "" },
        { "x", "outside" },
        { "b", "beside" },
    });
    // The bytes stay alive in this scope for as long as the archive is used.
    const WebArchive archive (bytes.getData(), bytes.getSize());

    const struct
    {
        const char* request;
        const char* text;  ///< nullptr: no resource
        // The type expected for a served resource; nullptr whenever text is nullptr.
        const char* mimeType;
    } cases[] = {
        { "", "the page", "text/html" },
        { "/", "the page", "text/html" },
        { "/?qa&show=shogi", "the page", "text/html" },
        { "//kiln-v0.1-20260929/edition.html?qa#top", "the page", "text/html" },
        { "/kiln-v0.1-20260929/a%20b/c%20d.txt", "blanks", "text/plain" },
        { "/kiln-v0.1-20260929/a+b/c+d.txt", "blanks", "text/plain" },
        { "/kiln-v0.1-20260929/img/Logo.PNG", "picture", "image/png" },
        { "/kiln-v0.1-20260929/LICENSE", "licence", "application/octet-stream" },
        { "/x", "outside", "application/octet-stream" },
        // An empty file is served, empty.
        { "/kiln-v0.1-20260929/empty.css", "", "text/css" },
        // Refused: parent steps however written, other case, missing entries.
        { "/../x", nullptr, nullptr },
        { "../x", nullptr, nullptr },
        { "/a/../b", nullptr, nullptr },
        { "/kiln-v0.1-20260929/%2e%2e/x", nullptr, nullptr },
        { "/Kiln-v0.1-20260929/edition.html", nullptr, nullptr },
        { "/kiln-v0.1-20260929/img/logo.png", nullptr, nullptr },
        { "/kiln-v0.1-20260929/missing.js", nullptr, nullptr },
    };
    // The presence check is an ASSERT, so the first case served when it should not be, or refused
    // when it should be served, ends the test. Text and type are compared only for resources
    // actually served.
    for (const auto& c : cases)
    {
        const auto resource = archive.serve (c.request);
        ASSERT_EQ (resource.has_value(), c.text != nullptr) << c.request;
        if (! resource)
            continue;
        EXPECT_EQ (textOf (*resource), c.text) << c.request;
        EXPECT_EQ (resource->mimeType, c.mimeType) << c.request;
    }
}

// The type comes from the text after the last dot of the last path segment, in any letter case.
// "archive.tar.gz" shows that an unknown final extension gives the fallback type even when an
// earlier one is known. "folder.v2/readme" shows that a dot in a folder name is not an extension.
TEST (WebArchive, TypesFollowTheExtensionInAnyCase)
{
    const struct { const char* path; const char* type; } cases[] = {
        { "a/app.JS", "text/javascript" }, { "x.json", "application/json" }, { "s.Css", "text/css" },
        { "p.jpeg", "image/jpeg" }, { "p.jpg", "image/jpeg" }, { "i.svg", "image/svg+xml" }, { "f.woff2", "font/woff2" },
        { "s.ogg", "audio/ogg" }, { "archive.tar.gz", "application/octet-stream" }, { "folder.v2/readme", "application/octet-stream" },
        { "noext", "application/octet-stream" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WebArchive::getMimeType (c.path), c.type) << c.path;
}

// The stored archive serves its page at "/" as HTML that names the app's script. Each named asset
// is larger than 100 bytes, and a path that steps out of the top folder and back in is still
// refused.
TEST (WebArchive, TheStoredArchiveHoldsTheAppWithItsQrEncoder)
{
    const auto& stored = morva::getStoredWebArchive();
    EXPECT_GE (stored.getNumEntries(), 10);

    const auto page = morva::serveArchiveResource ("/");
    ASSERT_TRUE (page.has_value());
    EXPECT_EQ (page->mimeType, "text/html");
    EXPECT_TRUE (textOf (*page).contains ("js/app.js"));

    for (const char* path : { "/kiln-v0.1-20260929/js/app.js", "/kiln-v0.1-20260929/vendor/qrcode.js", "/kiln-v0.1-20260929/style.css" })
    {
        const auto resource = morva::serveArchiveResource (path);
        ASSERT_TRUE (resource.has_value()) << path;
        EXPECT_GT (resource->data.size(), 100u) << path;
    }
    EXPECT_FALSE (morva::serveArchiveResource ("/kiln-v0.1-20260929/../kiln-v0.1-20260929/edition.html").has_value());
}

TEST (WebArchive, TheDebugLogFollowsItsSwitchAndRecordsWhatWasAndWasNotServed)
{
    morva::test::ScopedSettingsFolder settings;
    const auto temporary = juce::File::createTempFile ("tmp");
    ASSERT_TRUE (temporary.createDirectory());
    // The log for the environment switch goes to the temporary folder, so TMPDIR is pointed at a
    // fresh one that is removed at the end.
    morva::test::ScopedEnv tmp ("TMPDIR", temporary.getFullPathName().toRawUTF8());
    // With the environment switch held empty, only the marker file decides at first.
    morva::test::ScopedEnv debug ("MORVA_SHOGI_DEBUG", nullptr);

    // Off by default; a marker folder is no marker; the marker file turns it on.
    EXPECT_FALSE (morva::isShogiDebugOn());
    // A folder under the marker's name does not count as the marker; only a file does.
    ASSERT_TRUE (settings.file ("shogi_debug.txt").createDirectory());
    EXPECT_FALSE (morva::isShogiDebugOn());
    settings.file ("shogi_debug.txt").deleteRecursively();
    // Any content turns the log on, but a relative folder is ignored. The log then falls back to
    // the temporary folder under the prefixed name.
    settings.file ("shogi_debug.txt").replaceWithText ("not/absolute");
    EXPECT_TRUE (morva::isShogiDebugOn());
    EXPECT_EQ (morva::getShogiWebLogFile(), temporary.getChildFile ("MORVA_shogi_web_log.txt")) << "a relative folder is not used";
    const auto named = temporary.getChildFile ("named");
    // Surrounding blanks and the trailing newline are trimmed, and an absolute folder receives the
    // log under its plain name.
    settings.file ("shogi_debug.txt").replaceWithText ("  " + named.getFullPathName() + "\n");
    EXPECT_EQ (morva::getShogiWebLogFile(), named.getChildFile ("shogi_web_log.txt"));

    // The environment alone turns it on, with the log in the temporary folder.
    settings.file ("shogi_debug.txt").deleteFile();
    // The environment switch is set after the marker file is deleted, so the log file checked
    // below can only come from this switch.
    morva::test::ScopedEnv on ("MORVA_SHOGI_DEBUG", "1");
    EXPECT_TRUE (morva::isShogiDebugOn());
    // Starting the log writes its "start " line first, ahead of every record the two requests
    // below add.
    morva::startShogiLog();
    // A missing entry is recorded as 404 with the request exactly as received, query included.
    EXPECT_FALSE (morva::serveArchiveResource ("/kiln-v0.1-20260929/nothing.js?x=1").has_value());
    ASSERT_TRUE (morva::serveArchiveResource ("/kiln-v0.1-20260929/edition.html").has_value());

    const auto lines = juce::StringArray::fromLines (temporary.getChildFile ("MORVA_shogi_web_log.txt").loadFileAsString());
    EXPECT_TRUE (lines[0].startsWith ("start ")) << lines[0];
    EXPECT_TRUE (lines.contains ("404\t/kiln-v0.1-20260929/nothing.js?x=1")) << lines.joinIntoString ("|");
    // A served entry is recorded with its name, its size in KB and a sum.
    EXPECT_TRUE (lines.joinIntoString ("\n").contains (" edition.html (0KB sum ")) << lines.joinIntoString ("|");
    // The log's lines end in CR LF.
    EXPECT_TRUE (temporary.getChildFile ("MORVA_shogi_web_log.txt").loadFileAsString().contains ("\r\n"));
    temporary.deleteRecursively();
}

TEST (WebPagePolicy, EveryPageCarriesThePolicyBeforeAnythingItLoads)
{
    namespace policy = morva::page_policy;
    const auto served = [] (const std::string& html)
    {
        // (Copied byte by byte: the empty page's vector has no storage to copy into.)
        std::vector<std::byte> bytes;
        for (const char c : html)
            bytes.push_back (static_cast<std::byte> (c));
        const auto out = policy::withContentSecurityPolicy (bytes);
        return std::string (reinterpret_cast<const char*> (out.data()), out.size());
    };
    // The tag every served page must carry, built from the policy text itself, so the cases hold
    // whatever that text is.
    const std::string meta = std::string ("<meta http-equiv=\"Content-Security-Policy\" content=\"") + policy::contentSecurityPolicy + "\">";
    // The tag goes right after the opening head tag, matched in any case and with attributes.
    // Without a head it goes after the document type, and with neither it goes at the very start.
    // An empty page becomes the tag alone.
    const struct
    {
        std::string page, expected;
    } cases[] = {
        { "<!doctype html>\n<html><head>\n<script src=a.js></script>", "<!doctype html>\n<html><head>" + meta + "\n<script src=a.js></script>" },
        { "<!DOCTYPE html><HTML><HEAD lang=x><link rel=stylesheet href=s.css>", "<!DOCTYPE html><HTML><HEAD lang=x>" + meta + "<link rel=stylesheet href=s.css>" },
        // A <header> is no head; without a head the policy follows the document type.
        { "<!doctype html><body><header>x</header><script src=a.js></script>", "<!doctype html>" + meta + "<body><header>x</header><script src=a.js></script>" },
        { "<img src=http://elsewhere/x.png>", meta + "<img src=http://elsewhere/x.png>" },
        { "", meta },
    };
    for (const auto& c : cases)
        EXPECT_EQ (served (c.page), c.expected) << c.page;

    // The stored page: its policy comes before its first script and style.
    const auto page = morva::getStoredWebArchive().serve ("");
    ASSERT_TRUE (page.has_value());
    const auto text = served (std::string (reinterpret_cast<const char*> (page->data.data()), page->data.size()));
    EXPECT_LT (text.find ("Content-Security-Policy"), text.find ("<script"));
    EXPECT_LT (text.find ("Content-Security-Policy"), text.find ("<link"));
}

// Only the resource provider's root, paths under it, and the exact "about:blank" are allowed.
// Refused are loopback servers, and the root appearing inside another site's address. Also refused
// are look-alike juce: addresses with a longer host or a user part, data and file schemes, text
// that extends "about:blank", and the empty string.
TEST (WebPagePolicy, TheBrowserGoesOnlyToTheArchive)
{
    namespace policy = morva::page_policy;
    const auto root = juce::WebBrowserComponent::getResourceProviderRoot();
    const struct
    {
        juce::String url;
        bool allowed;
    } cases[] = {
        { root + WebArchive::pagePath + "?show=shogi", true },
        { root, true },
        { "about:blank", true },
        { "http://127.0.0.1:8080/", false },
        { "https://example.com/" + root, false },
        { "juce://juce.backend.example.com/", false },
        { "juce://juce.backend@example.com/", false },
        { "data:text/html,<p>hi", false },
        { "file:///etc/passwd", false },
        { "about:blankx", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (policy::isArchiveAddress (c.url), c.allowed) << c.url;
}
