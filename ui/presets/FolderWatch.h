#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

/** Tells whether anything was added to, removed from or renamed in a set of folders since they
    were watched (the kernel's inotify; file contents are not watched). A watch that cannot be
    set up, or whose queue overflowed, reports a change, so a caller that trusts it is never
    left with an old picture. */
class FolderWatch
{
public:
    FolderWatch();
    ~FolderWatch();

    /** Forgets every folder and any change already seen. */
    void clear();

    /** Watches one more folder. */
    void add (const juce::File& folder);

    /** True when a watched folder changed (or could not be watched, or none is) since the last
        clear. */
    bool changed();

private:
    int descriptor = -1;
    bool failed = true;
    bool seenChange = false;
    int watched = 0;

    JUCE_DECLARE_NON_COPYABLE (FolderWatch)
};

} // namespace morva
