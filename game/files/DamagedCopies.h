#pragma once

#include <juce_core/juce_core.h>

namespace morva::game
{

/** The game files that could not be read whole, kept for the player before a new file takes
    their place: each is moved, as it is, into a folder of copies beside the game files, as
    copy 1 of its name; the earlier copies of that name move one number up and the one past
    the last number kept is dropped. So the copies of one file are numbered newest first and a
    second damage never takes the place of the first.

    Nothing is ever moved over something else: when anything is in the way (the copies'
    folder cannot be made, an entry of a copy's name cannot be moved or dropped) the damaged
    file stays where it was and setAside says so, so that no new file is written over it. */
class DamagedCopies
{
public:
    /** The folder of copies, beside the game files. */
    static constexpr const char* folderName = "bimsy_damaged";
    /** Copies kept of each file. */
    static constexpr int copiesKept = 3;

    explicit DamagedCopies (juce::File gameFolder);

    /** Copy n (1 the newest, up to copiesKept) of the game file of that name. */
    juce::File getCopy (const juce::String& fileName, int n) const;

    /** Moves the file (a file, a folder or anything else in its place) in as copy 1. True when
        it is there now, or when nothing was at the path any more. */
    bool setAside (const juce::File& file) const;

private:
    juce::File folder;
};

} // namespace morva::game
