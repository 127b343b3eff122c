#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <stdexcept>

namespace morva::test
{
/** A settings folder of the test's own, so that no test reads or writes the user's files: a
    temporary XDG_CONFIG_HOME holding the plug-in's folder, with the tutorial counted as seen so
    it does not cover the rack. Declare it before the processor, so that it outlives it. */
class ScopedSettingsFolder
{
public:
    ScopedSettingsFolder()
    {
        if (! folder().createDirectory())
            throw std::runtime_error ("cannot create the test's settings folder " + folder().getFullPathName().toStdString());
        setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
        file ("tutorial_done.txt").replaceWithText ("1");
    }

    ~ScopedSettingsFolder()
    {
        unsetenv ("XDG_CONFIG_HOME");
        config.deleteRecursively();
    }

    juce::File folder() const { return config.getChildFile ("DRAVIK/MORVA"); }
    juce::File file (const char* name) const { return folder().getChildFile (name); }

private:
    const juce::File config = juce::File::createTempFile ("config");

    JUCE_DECLARE_NON_COPYABLE (ScopedSettingsFolder)
};
} // namespace morva::test
