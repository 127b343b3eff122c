#include "MORVAProcessor.h"
#include "PresetBackup.h"
#include "UserDataFolder.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

namespace
{
/** Points HOME (and so the Documents folder) at a fresh temporary folder for one test. */
class TemporaryHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* h = std::getenv ("HOME"))
            savedHome = h;
        home = juce::File::createTempFile ("home");
        ASSERT_TRUE (home.createDirectory());
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    void TearDown() override
    {
        setenv ("HOME", savedHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File userFolder() const { return home.getChildFile ("Documents/DRAVIK/MORVA ENCORE/User"); }
    juce::File backupRoot() const { return home.getChildFile ("Documents/DRAVIK/_backup/MORVA ENCORE"); }

    void writePreset (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    juce::String savedHome;
    juce::File home;
};
/** The backups' time while it lives: the start delay ends when the test says so (and stays over),
    and the day is a fixed one. */
class BackupClock final : public morva::PresetBackup::Clock
{
public:
    BackupClock() : previous (morva::PresetBackup::useClock (this)) {}
    ~BackupClock() override { morva::PresetBackup::useClock (previous); }

    void endStartDelay() { delayOver.signal(); }

    bool waitForStart (juce::Thread& backupThread) override
    {
        // Whichever comes first: the end of the delay, or the backup's owner stopping it.
        while (! backupThread.threadShouldExit())
            if (delayOver.wait (5))
                return true;
        return false;
    }

    juce::Time now() override { return day; }

    const juce::Time day { 2026, 2, 14, 10, 0 };

private:
    morva::PresetBackup::Clock* const previous;
    juce::WaitableEvent delayOver { true };
};

/** While it lives, no file of this process may grow past limitBytes: a disk that fills up in the
    middle of a copy. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t limitBytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN); // the write fails instead of killing us
        rlimit limited = saved;
        limited.rlim_cur = limitBytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST_F (TemporaryHome, FoldersLiveUnderDocuments)
{
    EXPECT_EQ (morva::getUserDataFolder(), home.getChildFile ("Documents/DRAVIK/MORVA ENCORE"));
    const auto day = juce::Time (2026, 2, 14, 10, 0); // months count from 0
    EXPECT_EQ (morva::getPresetBackupFolder (day), backupRoot().getChildFile ("2026-03-14"));
    EXPECT_FALSE (userFolder().exists());
    EXPECT_EQ (morva::getUserPresetFolder(), userFolder());
    EXPECT_TRUE (userFolder().isDirectory());
}

TEST_F (TemporaryHome, CopiesTopLevelPresetsOnlyAndOnlyWhatChanged)
{
    const auto backup = backupRoot().getChildFile ("2026-03-14");

    userFolder().createDirectory();
    EXPECT_EQ (morva::PresetBackup::copyPresets (userFolder(), backup), 0);
    EXPECT_FALSE (backupRoot().exists()) << "an empty preset folder must not create a backup folder";

    writePreset (userFolder().getChildFile ("Warm.morvapreset"), "<MORVAPreset presetName=\"Warm\"/>");
    writePreset (userFolder().getChildFile ("Loud.morvapreset"), "<MORVAPreset presetName=\"Loud\"/>");
    writePreset (userFolder().getChildFile ("notes.txt"), "not a preset");
    writePreset (userFolder().getChildFile ("Old/Deep.morvapreset"), "<MORVAPreset presetName=\"Deep\"/>");

    EXPECT_EQ (morva::PresetBackup::copyPresets (userFolder(), backup), 2);
    EXPECT_EQ (backup.getChildFile ("Warm.morvapreset").loadFileAsString(), juce::String ("<MORVAPreset presetName=\"Warm\"/>"));
    EXPECT_TRUE (backup.getChildFile ("Loud.morvapreset").existsAsFile());
    EXPECT_FALSE (backup.getChildFile ("notes.txt").exists());
    EXPECT_FALSE (backup.getChildFile ("Deep.morvapreset").exists());

    // A second run the same day: the unchanged preset is left alone, the changed one replaced.
    writePreset (userFolder().getChildFile ("Loud.morvapreset"), "<MORVAPreset presetName=\"Louder\"/>");
    EXPECT_EQ (morva::PresetBackup::copyPresets (userFolder(), backup), 1);
    EXPECT_EQ (backup.getChildFile ("Loud.morvapreset").loadFileAsString(), juce::String ("<MORVAPreset presetName=\"Louder\"/>"));
    EXPECT_EQ (backup.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 2)
        << "no temporary copies may remain";
}

TEST_F (TemporaryHome, AStoppedCopyKeepsTheEarlierCopy)
{
    const auto backup = backupRoot().getChildFile ("2026-03-14");
    writePreset (userFolder().getChildFile ("A.morvapreset"), "first");
    ASSERT_EQ (morva::PresetBackup::copyPresets (userFolder(), backup), 1);

    writePreset (userFolder().getChildFile ("A.morvapreset"), "second");
    EXPECT_EQ (morva::PresetBackup::copyPresets (userFolder(), backup, [] { return true; }), 0);
    EXPECT_EQ (backup.getChildFile ("A.morvapreset").loadFileAsString(), juce::String ("first"));
}

TEST_F (TemporaryHome, FirstProcessorBacksUpOncePerProcessAndAScanLeavesNothing)
{
    BackupClock clock;
    writePreset (userFolder().getChildFile ("Warm.morvapreset"), "<MORVAPreset presetName=\"Warm\"/>");
    const auto today = morva::getPresetBackupFolder (clock.day);

    // A host scanning the plug-in creates and destroys it within the start delay: no folder,
    // and no backup left waiting to make one once the delay is over.
    {
        MORVAProcessor scanned;
    }
    clock.endStartDelay();
    EXPECT_FALSE (backupRoot().exists());

    // The scan did not use up the process's backup: the next instance makes it.
    auto first = std::make_unique<MORVAProcessor>();
    ASSERT_TRUE (morva::test::waitUntil ([&] { return today.getChildFile ("Warm.morvapreset").existsAsFile(); }, 60000));

    // Once made, later instances of the same process start no second backup.
    first.reset();
    EXPECT_EQ (morva::PresetBackup::startOncePerProcess(), nullptr);
}

TEST_F (TemporaryHome, ACopyThatFailsHalfWayKeepsTheEarlierCopyWhole)
{
    const auto backup = backupRoot().getChildFile ("2026-03-14");
    writePreset (userFolder().getChildFile ("A.morvapreset"), "first");
    ASSERT_EQ (morva::PresetBackup::copyPresets (userFolder(), backup), 1);

    // The new version is larger than what still fits on the disk.
    writePreset (userFolder().getChildFile ("A.morvapreset"), juce::String::repeatedString ("preset ", 3000));
    {
        ScopedFileSizeLimit diskFull (16 * 1024);
        EXPECT_EQ (morva::PresetBackup::copyPresets (userFolder(), backup), 0);
    }
    EXPECT_EQ (backup.getChildFile ("A.morvapreset").loadFileAsString(), juce::String ("first"));
    EXPECT_EQ (backup.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1)
        << "no partial copy may remain";
}

TEST_F (TemporaryHome, AHostScanningThePlugInCreatesNoUserFolder)
{
    // A fresh account: no Documents/DRAVIK at all. The plug-in is created and destroyed as a
    // host's scan does, and the backup task runs to its end.
    {
        MORVAProcessor scanned;
    }
    EXPECT_EQ (morva::PresetBackup::backUpUserPresets (juce::Time (2026, 2, 14, 10, 0)), 0);
    EXPECT_FALSE (home.getChildFile ("Documents/DRAVIK").exists());
}
