#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace morva
{

/** Copies the user presets, once per process, into the day's backup folder, so that each day
    keeps the presets as they were when the plug-in was first used that day.

    The copy runs on a thread of its own that its owner (the first processor of the process)
    stops and joins when it goes away. It waits a moment before touching the disk, so an instance
    that a host only creates to scan it leaves no folders behind; a backup that was stopped before
    it finished lets a later instance of the same process try again. */
class PresetBackup : private juce::Thread
{
public:
    /** Starts the backup unless this process already made one or is making one. */
    static std::unique_ptr<PresetBackup> startOncePerProcess();

    ~PresetBackup() override;

    /** Copies every *.morvapreset directly inside presetFolder into backupFolder: a file whose
        copy already holds the same bytes is skipped; any other is written under a temporary name
        and then moved over the old copy, so an earlier copy is never lost to a failed write.
        Creates nothing when there is nothing to copy. Returns the number of files written. */
    static int copyPresets (const juce::File& presetFolder, const juce::File& backupFolder,
                            const std::function<bool()>& shouldStop = {});

    /** The task the backup thread runs once its start delay is over: the user preset folder's
        presets into the backup folder of the given day. A missing preset folder is left missing:
        a folder appearing is the user's business. Returns the number of files written. */
    static int backUpUserPresets (juce::Time day, const std::function<bool()>& shouldStop = {});

    static constexpr int startDelayMs = 2000;

    /** Where a backup's time comes from: the end of its start delay and the day it files the
        copies under. The plug-in runs on real time; tests drive their own. */
    class Clock
    {
    public:
        virtual ~Clock() = default;
        /** Waits out the start delay on the backup's thread; false when the thread was asked to
            stop first (its owner notifies it then). */
        virtual bool waitForStart (juce::Thread& backupThread) = 0;
        virtual juce::Time now() = 0;
    };

    /** The clock of backups started from now on (nullptr: real time). The clock must outlive
        them. Returns the clock chosen before, for a caller that puts it back. For tests. */
    static Clock* useClock (Clock* clock) noexcept;

private:
    explicit PresetBackup (Clock& clock);
    void run() override;

    Clock& clock;
    std::atomic<bool> finished { false };
};

} // namespace morva
