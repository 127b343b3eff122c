/*
 * Runs the day's preset backup at most once per process, on a background thread. A process-wide
 * atomic state goes from idle to running in startOncePerProcess. The destructor sets it to done
 * only when run() finished without being stopped, and otherwise back to idle so a later instance
 * can retry. run() waits out the start delay through the chosen clock, then copies presets through
 * backUpUserPresets and copyPresets, checking for an exit request before each file. The clock is a
 * process-wide atomic pointer that falls back to real time when null.
 */
#include "PresetBackup.h"

#include "UserDataFolder.h"

namespace morva
{

namespace
{
// idle means no backup has run or the last one was stopped; running means a PresetBackup owns the
// thread; done means one completed, so none starts again in this process.
enum BackupState { idle, running, done };
std::atomic<int> processBackupState { idle };

class RealTime final : public PresetBackup::Clock
{
public:
    bool waitForStart (juce::Thread& backupThread) override
    {
        // Thread::wait returns true when notify() wakes it early, as the destructor does, so this
        // is true only when the full delay passed and no exit was requested.
        return ! backupThread.wait (PresetBackup::startDelayMs) && ! backupThread.threadShouldExit();
    }

    juce::Time now() override { return juce::Time::getCurrentTime(); }
};

RealTime realTime;
std::atomic<PresetBackup::Clock*> chosenClock { nullptr };
} // namespace

PresetBackup::Clock* PresetBackup::useClock (Clock* clock) noexcept
{
    return chosenClock.exchange (clock);
}

std::unique_ptr<PresetBackup> PresetBackup::startOncePerProcess()
{
    int expected = idle;
    // The exchange succeeds only for a caller that finds idle; callers that find running or done
    // get nullptr.
    if (! processBackupState.compare_exchange_strong (expected, running))
        return {};

    auto* clock = chosenClock.load();
    // The clock is read once here; a later useClock() affects only backups started after it.
    std::unique_ptr<PresetBackup> backup (new PresetBackup (clock != nullptr ? *clock : realTime));
    backup->startThread (juce::Thread::Priority::background);
    return backup;
}

PresetBackup::PresetBackup (Clock& clockToUse) : juce::Thread ("MORVA preset backup"), clock (clockToUse) {}

PresetBackup::~PresetBackup()
{
    // Signalling and notifying wake the thread from its start wait at once; stopThread(-1) then
    // waits without a timeout, so the state below is written only after run() has returned.
    signalThreadShouldExit();
    notify();
    stopThread (-1);

    processBackupState.store (finished.load() ? done : idle);
}

void PresetBackup::run()
{
    if (! clock.waitForStart (*this))
        return;

    bool interrupted = false;
    // interrupted keeps the result of the last stop check, which is true exactly when the copy
    // loop broke off; with no presets the check never runs and the backup counts as finished.
    backUpUserPresets (clock.now(), [this, &interrupted] { return interrupted = threadShouldExit(); });
    finished.store (! interrupted);
}

int PresetBackup::backUpUserPresets (juce::Time day, const std::function<bool()>& shouldStop)
{
    const auto presetFolder = getUserDataFolder().getChildFile ("User");
    // A missing preset folder is not created and yields 0, and the run still counts as finished.
    if (! presetFolder.isDirectory())
        return 0;
    return copyPresets (presetFolder, getPresetBackupFolder (day), shouldStop);
}

int PresetBackup::copyPresets (const juce::File& presetFolder, const juce::File& backupFolder,
                               const std::function<bool()>& shouldStop)
{
    const auto presets = presetFolder.findChildFiles (juce::File::findFiles, false, "*.morvapreset");
    if (presets.isEmpty())
        return 0;

    if (! backupFolder.createDirectory())
        return 0;

    int written = 0;
    for (const auto& source : presets)
    {
        if (shouldStop && shouldStop())
            break;

        const auto target = backupFolder.getChildFile (source.getFileName());
        // Skips a source that is its own target (backup folder equal to the preset folder) or that
        // vanished after listing.
        if (target == source || ! source.existsAsFile())
            continue;
        // Unchanged copies are skipped, so a second run on the same day writes only files whose
        // bytes differ.
        if (target.existsAsFile() && target.hasIdenticalContentTo (source))
            continue;

        // The copy only replaces the earlier one once it is known whole: the framework's copy
        // reports success before its last buffered write, which can still fail (a full disk).
        const auto partial = backupFolder.getChildFile ("." + source.getFileName() + ".partial");
        // Any failed step deletes the temporary file, so no .partial is left and the earlier copy
        // stays as it was.
        if (source.copyFileTo (partial) && partial.hasIdenticalContentTo (source) && partial.replaceFileIn (target))
            ++written;
        else
            partial.deleteFile();
    }
    return written;
}

} // namespace morva
