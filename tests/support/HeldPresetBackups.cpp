// Linked into every test program over the plug-in's code: the preset backup that the first
// processor of a process starts would otherwise wake up two seconds of real time later, inside
// whichever test is running then, and copy the presets of the real home folder. Here every
// backup waits until its owner stops it; the backup's own tests drive a clock of theirs.

#include "engine/PresetBackup.h"

namespace
{
class HeldPresetBackups final : public morva::PresetBackup::Clock
{
public:
    HeldPresetBackups() { morva::PresetBackup::useClock (this); }
    ~HeldPresetBackups() override { morva::PresetBackup::useClock (nullptr); }

    bool waitForStart (juce::Thread& backupThread) override
    {
        // The owner signals the thread to exit and then notifies it: whichever of the two this
        // loop sees first, it ends.
        while (! backupThread.threadShouldExit())
            backupThread.wait (-1);
        return false;
    }

    juce::Time now() override { return {}; }
};

HeldPresetBackups held;
} // namespace
