// Whether the web view can run is decided without loading the web engine into the process that
// asks: a host that loaded it would carry the engine's threads to its exit.
#include "CoffeeServices.h"
#include "LibraryLocator.h"
#include "ProcessTree.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
struct TemporaryFolder
{
    juce::File root = juce::File::createTempFile ("library-locator");
    TemporaryFolder() { root.createDirectory(); }
    ~TemporaryFolder() { root.deleteRecursively(); }

    std::string path (const char* relative) const { return root.getChildFile (relative).getFullPathName().toStdString(); }
    void write (const char* relative, const juce::String& text) const
    {
        auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }
};
} // namespace

TEST (WebViewAvailability, IsDecidedWithoutLoadingTheWebEngineOrStartingAThread)
{
    const int threadsBefore = morva::test::countThreads();
    EXPECT_TRUE (morva::isWebViewAvailable()) << "no WebKitGTK 4.1 development files: run scripts/setup";
    EXPECT_EQ (morva::test::countThreads(), threadsBefore);
    for (const char* library : { "libwebkit2gtk-4.1.so", "libjavascriptcoregtk-4.1.so", "libgtk-3.so" })
        EXPECT_EQ (::dlopen (library, RTLD_LAZY | RTLD_NOLOAD), nullptr) << library << " was loaded into the asking process";
}

TEST (LibraryLocator, FindsOnlyReadableFilesInTheFoldersItSearches)
{
    TemporaryFolder folders;
    folders.write ("first/libshared.so", "first");
    folders.write ("second/libshared.so", "second");
    folders.write ("second/libonlyinsecond.so", "x");
    folders.write ("second/libtarget.so.1", "x");
    ASSERT_EQ (::symlink ("libtarget.so.1", folders.path ("second/liblinked.so").c_str()), 0);
    ASSERT_EQ (::symlink ("libgone.so.1", folders.path ("second/libdangling.so").c_str()), 0);
    ASSERT_TRUE (folders.root.getChildFile ("first/libfolder.so").createDirectory());

    const morva::LibraryLocator locator ({ folders.path ("first"), folders.path ("missing"), folders.path ("second") });
    struct Case { const char* name; bool found; };
    const Case cases[] {
        { "libshared.so", true },
        { "libonlyinsecond.so", true },   // past a folder that does not exist
        { "liblinked.so", true },         // a development link to the versioned file
        { "libdangling.so", false },      // a link whose file is gone
        { "libfolder.so", false },        // a folder of that name
        { "libnowhere.so", false },
        { "", false },
        { "../second/libshared.so", false }, // a name, never a path
    };
    for (const auto& c : cases)
        EXPECT_EQ (locator.canFind (c.name), c.found) << "\"" << c.name << "\"";
}

TEST (LibraryLocator, ReadsTheLinkersConfigurationWithItsIncludes)
{
    TemporaryFolder folders;
    folders.write ("ld.so.conf", "# comment line\n"
                                 "/opt/first   # trailing comment\n"
                                 "include conf.d/*.conf\n"
                                 "hwcap 1 nosegneg\n"
                                 "\n"
                                 "/opt/a:/opt/b,/opt/c\t/opt/d\r\n"
                                 "include ld.so.conf\n"); // includes itself: read to a bounded depth
    folders.write ("conf.d/10-one.conf", "/opt/one\n");
    folders.write ("conf.d/20-two.conf", "  /opt/two  \ninclude /nonexistent/*.conf\n");
    folders.write ("conf.d/README", "/opt/not-a-conf\n");

    const auto read = morva::LibraryLocator::readLinkerConfig (folders.path ("ld.so.conf"));
    ASSERT_GE (read.size(), 7u);
    const std::vector<std::string> firstPass (read.begin(), read.begin() + 7);
    EXPECT_EQ (firstPass, (std::vector<std::string> { "/opt/first", "/opt/one", "/opt/two", "/opt/a", "/opt/b", "/opt/c", "/opt/d" }));
    EXPECT_EQ (std::count (read.begin(), read.end(), std::string ("/opt/not-a-conf")), 0);
    EXPECT_LE (read.size(), 7u * 8u) << "the self-include ends after a few levels";

    EXPECT_TRUE (morva::LibraryLocator::readLinkerConfig (folders.path ("absent.conf")).empty());

    // A file far larger than any real one is read only up to a bound.
    folders.write ("huge.conf", juce::String::repeatedString ("/opt/x\n", 200000));
    EXPECT_LT (morva::LibraryLocator::readLinkerConfig (folders.path ("huge.conf")).size(), 200000u);
}
