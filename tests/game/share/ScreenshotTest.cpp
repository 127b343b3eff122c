// Screenshots written for real into a temporary pictures folder: their names in local time, two
// in one second, what reads back, folders that cannot be written, a name taken meanwhile, and
// the reveal hook that only the share card's save calls.

#include "ScopedEnv.h"

#include "game/share/Screenshot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>


namespace
{
// juce::Time months count from 0, so this is 12 December 2026, 13:45:01 local time, which the name
// "Bimsy_261212_134501.png" reads back.
const juce::Time someSecond (2026, 11, 12, 13, 45, 1, 0, true);

juce::Image screenPicture()
{
    // An RGB picture, so the saved PNG can be checked for having no alpha.
    juce::Image image (juce::Image::RGB, 960, 1440, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xfff3ead2));
    g.setColour (juce::Colour (0xffc8321e));
    // The red block covers (31, 61) but not (500, 700); these two points are checked after reading
    // back.
    g.fillRect (30, 60, 300, 90);
    return image;
}

juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    // The first search skips hidden files. The second adds names starting with "." so a leftover
    // hidden file would still show, without listing any name twice.
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*"))
        names.add (f.getFileName());
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
        names.addIfNotAlreadyThere (f.getFileName());
    // Case-sensitive sort, so the order is fixed. '(' sorts before '.', so "...501(2).png" comes
    // before "...501.png".
    names.sort (false);
    return names;
}

class Screenshots : public ::testing::Test
{
protected:
    // createTempFile only picks an unused path, so the folder is made here and removed whole in
    // TearDown.
    void SetUp() override { ASSERT_TRUE (pictures.createDirectory()); }
    void TearDown() override { pictures.deleteRecursively(); }

    /** A game's pictures folder, on the test's local time, revealing into `revealed`. */
    morva::game::ScreenshotPlace makePlace (juce::File picturesFolder)
    {
        // Both lambdas capture this: the time comes from `now`, so a test can move it between
        // saves, and every reveal is recorded by full path. A place must not outlive the fixture.
        return { std::move (picturesFolder), [this] { return now; }, [this] (const juce::File& f) { revealed.add (f.getFullPathName()); } };
    }

    const juce::File pictures = juce::File::createTempFile ("bimsy_pictures");
    juce::Time now = someSecond;
    juce::StringArray revealed;
};
} // namespace

TEST (ScreenshotNames, LocalTimeTwoDigitYearFirstThenAnUnderscore)
{
    struct Case { juce::Time time; const char* name; };
    const Case cases[] {
        { someSecond, "Bimsy_261212_134501.png" },
        { juce::Time (2027, 0, 5, 9, 7, 3, 0, true), "Bimsy_270105_090703.png" },
        { juce::Time (2030, 6, 31, 23, 59, 59, 999, true), "Bimsy_300731_235959.png" },
        { juce::Time (2031, 1, 1, 0, 0, 0, 0, true), "Bimsy_310201_000000.png" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (morva::game::makeScreenshotName (c.time), c.name);

    // The number goes in brackets just before ".png", with as many digits as it needs.
    EXPECT_EQ (morva::game::makeNumberedScreenshotName ("Bimsy_261212_134501.png", 2), "Bimsy_261212_134501(2).png");
    EXPECT_EQ (morva::game::makeNumberedScreenshotName ("Bimsy_261212_134501.png", 12), "Bimsy_261212_134501(12).png");
}

TEST (ScreenshotFolder, ChosenOrPicturesBimsyAndNeverARootOrRelativePath)
{
    using morva::game::chooseScreenshotFolder;
    // Only a path; nothing is created on disk.
    const juce::File pictures ("/home/someone/Pictures");

    EXPECT_EQ (chooseScreenshotFolder ({}, pictures), pictures.getChildFile ("Bimsy"));
    EXPECT_EQ (chooseScreenshotFolder ("/srv/shots", pictures), juce::File ("/srv/shots")) << "a chosen folder has no Bimsy added";
    // A relative path is refused with an empty File, not resolved against the working folder.
    EXPECT_EQ (chooseScreenshotFolder ("shots", pictures), juce::File()) << "a relative path would follow the working folder";
    EXPECT_EQ (chooseScreenshotFolder ({}, juce::File()), juce::File());
    // Neither a missing folder nor the root gives a place to write.
    EXPECT_EQ (chooseScreenshotFolder ({}, juce::File ("/")), juce::File());
}

TEST (ScreenshotFolder, ThePicturesFolderFollowsHomeAndIsNoneWithoutOne)
{
    const auto home = juce::File::createTempFile ("bimsy_home");
    {
        morva::test::ScopedEnv setHome ("HOME", home.getFullPathName().toRawUTF8());
        // With HOME set, the pictures folder is its "Pictures" child, whether or not it exists.
        EXPECT_EQ (morva::game::findUserPicturesFolder(), home.getChildFile ("Pictures"));
    }
    home.deleteRecursively();
    {
        morva::test::ScopedEnv noHome ("HOME", "");
        EXPECT_EQ (morva::game::findUserPicturesFolder(), juce::File()) << "not /Pictures";
    }
}

TEST_F (Screenshots, TwoSavesInOneSecondAndWhatReadsBack)
{
    const auto place = makePlace (pictures);
    // true asks for a reveal; the second save, at the same `now`, asks for none.
    ASSERT_TRUE (morva::game::saveGameScreenshot (screenPicture(), place, true));
    ASSERT_TRUE (morva::game::saveGameScreenshot (screenPicture(), place, false));

    const auto folder = pictures.getChildFile ("Bimsy");
    // Exactly two names, so no hidden file used while writing remains.
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "Bimsy_261212_134501(2).png", "Bimsy_261212_134501.png" }))
        << "no hidden file stays behind";

    for (const auto* name : { "Bimsy_261212_134501.png", "Bimsy_261212_134501(2).png" })
    {
        const auto file = folder.getChildFile (name);
        juce::FileInputStream in (file);
        ASSERT_TRUE (in.openedOk()) << name;
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.canUnderstand (in)) << name;
        // canUnderstand reads the header and moves the stream, so it is rewound before decoding.
        in.setPosition (0);
        const auto back = png.decodeImage (in);
        ASSERT_TRUE (back.isValid()) << name;
        EXPECT_EQ (back.getWidth(), 960);
        EXPECT_EQ (back.getHeight(), 1440);
        EXPECT_FALSE (back.hasAlphaChannel()) << "RGB, no alpha";
        // One pixel inside the red block and one on the background, to show the colours survive
        // the save unchanged.
        EXPECT_EQ (back.getPixelAt (31, 61), juce::Colour (0xffc8321e));
        EXPECT_EQ (back.getPixelAt (500, 700), juce::Colour (0xfff3ead2));
    }

    ASSERT_EQ (revealed.size(), 1) << "only the save that asks for it reveals";
    EXPECT_EQ (revealed[0], folder.getChildFile ("Bimsy_261212_134501.png").getFullPathName());

    // Moving `now` to 13:45:02 gives a new base name, so numbering starts over.
    now = now + juce::RelativeTime::seconds (1.0);
    ASSERT_TRUE (morva::game::saveGameScreenshot (screenPicture(), place, false));
    EXPECT_TRUE (folder.getChildFile ("Bimsy_261212_134502.png").existsAsFile()) << "the next second starts unnumbered";
}

TEST_F (Screenshots, ANameThatIsTakenIsNeverWrittenInto)
{
    const auto folder = pictures.getChildFile ("Bimsy");
    ASSERT_TRUE (folder.createDirectory());
    // The plain name is taken by a file and "(2)" by a folder, so the save must go on to "(3)".
    ASSERT_TRUE (folder.getChildFile ("Bimsy_261212_134501.png").replaceWithText ("someone else's file"));
    ASSERT_TRUE (folder.getChildFile ("Bimsy_261212_134501(2).png").createDirectory());

    const auto place = makePlace (pictures);
    ASSERT_TRUE (morva::game::saveGameScreenshot (screenPicture(), place, false));

    EXPECT_EQ (folder.getChildFile ("Bimsy_261212_134501.png").loadFileAsString(), "someone else's file");
    EXPECT_TRUE (folder.getChildFile ("Bimsy_261212_134501(2).png").isDirectory());
    // More than 1000 bytes shows a real picture was written there, not an empty file.
    EXPECT_GT (folder.getChildFile ("Bimsy_261212_134501(3).png").getSize(), 1000);
    EXPECT_TRUE (revealed.isEmpty());
}

TEST_F (Screenshots, FoldersThatCannotBeWrittenFailAndLeaveNothing)
{
    // A file where the folder would go: the folder cannot be made (even by root, as in CI).
    const auto blocker = pictures.getChildFile ("NotAFolder");
    // The place's pictures folder is a file, so no "Bimsy" folder can be made inside it.
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    {
        const auto place = makePlace (blocker);
        EXPECT_FALSE (morva::game::saveGameScreenshot (screenPicture(), place, true));
    }
    {
        // Here "Bimsy" itself is a file. It must be left as it was, not replaced.
        ASSERT_TRUE (pictures.getChildFile ("Bimsy").replaceWithText ("x"));
        const auto place = makePlace (pictures);
        EXPECT_FALSE (morva::game::saveGameScreenshot (screenPicture(), place, true));
        EXPECT_EQ (pictures.getChildFile ("Bimsy").loadFileAsString(), "x");
    }
    // No pictures folder at all: nothing anywhere, not even beside the working folder.
    {
        // The working folder is listed before and after, so a file written there under any name
        // would show.
        const auto cwdBefore = namesIn (juce::File::getCurrentWorkingDirectory());
        const auto place = makePlace ({});
        EXPECT_FALSE (morva::game::saveGameScreenshot (screenPicture(), place, true));
        EXPECT_EQ (namesIn (juce::File::getCurrentWorkingDirectory()), cwdBefore);
    }
    // A folder that exists but takes no file, whoever asks.
    EXPECT_EQ (morva::game::saveScreenshot (screenPicture(), juce::File ("/proc"), someSecond), juce::File());
    // An invalid image also fails before anything is written.
    EXPECT_EQ (morva::game::saveScreenshot (juce::Image(), pictures.getChildFile ("Empty"), someSecond), juce::File());

    // Every failed save above asked for a reveal, and none was made.
    EXPECT_TRUE (revealed.isEmpty());
}

TEST_F (Screenshots, AWriteCutShortLeavesNoPartialPicture)
{
    // A disk that fills after 4 KiB: the picture is larger, so its write fails part way.
    struct FileSizeLimit
    {
        FileSizeLimit()
        {
            ::getrlimit (RLIMIT_FSIZE, &saved);
            auto limit = saved;
            // Only the soft limit changes, to 4096 bytes; the hard limit stays as it was.
            limit.rlim_cur = 4096;
            ::setrlimit (RLIMIT_FSIZE, &limit);
            // Past the limit the kernel sends SIGXFSZ, which would end the test process. Ignored,
            // the write fails with an error instead.
            std::signal (SIGXFSZ, SIG_IGN);
        }
        ~FileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &saved);
            std::signal (SIGXFSZ, SIG_DFL);
        }
        rlimit saved {};
    };

    const auto place = makePlace (pictures);
    // Random pixels don't compress, so the PNG is far larger than 4 KiB and the write must fail
    // part way.
    juce::Image noisy (juce::Image::RGB, 960, 1440, false, juce::SoftwareImageType());
    // Seed 7 makes every run draw the same picture.
    juce::Random random (7);
    for (int y = 0; y < 1440; ++y)
        for (int x = 0; x < 960; ++x)
            noisy.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    bool saved = true;
    {
        FileSizeLimit diskFull;
        // The save runs inside the block, so the limit is lifted before the folder is listed
        // below.
        saved = morva::game::saveGameScreenshot (noisy, place, true);
    }
    EXPECT_FALSE (saved);
    // Listing with hidden names also catches a temporary file left behind.
    EXPECT_TRUE (namesIn (pictures.getChildFile ("Bimsy")).isEmpty()) << "neither the picture nor its hidden part";
    EXPECT_TRUE (revealed.isEmpty());
}

TEST_F (Screenshots, AChosenFolderIsUsedAsItIsAndNeverRevealed)
{
    // A reference to a setting shared by the whole process.
    auto& chosen = morva::game::chosenScreenshotFolder();
    chosen = pictures.getChildFile ("chosen").getFullPathName();
    const auto place = makePlace (pictures.getChildFile ("unused"));
    const bool saved = morva::game::saveGameScreenshot (screenPicture(), place, true);
    // Cleared right after the save and before any check, so later tests never see a chosen folder.
    chosen = {};

    EXPECT_TRUE (saved);
    EXPECT_TRUE (pictures.getChildFile ("chosen").getChildFile ("Bimsy_261212_134501.png").existsAsFile());
    // The place's own folder is never made once a chosen folder is set.
    EXPECT_FALSE (pictures.getChildFile ("unused").exists());
    EXPECT_TRUE (revealed.isEmpty());
}
