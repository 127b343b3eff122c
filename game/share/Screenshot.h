#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace morva::game
{

/** Screenshots of the game as PNG files: the share card's camera and the ending's automatic
    picture both write through here. A picture lands under its final name whole or not at all:
    it is written to a hidden file in the folder first and then renamed to a name that is not
    taken, so a failed write leaves nothing and a file that appears meanwhile is never touched. */

/** "Bimsy_" + the local time as %y%m%d_%H%M%S + ".png". */
juce::String makeScreenshotName (juce::Time localTime);

/** The name with "(n)" before its extension: Bimsy_261212_134501(2).png. n below 2 gives the
    name itself. */
juce::String makeNumberedScreenshotName (const juce::String& name, int n);

/** The folder a screenshot goes to: the chosen folder itself when one is set (it must be an
    absolute path), else the "Bimsy" folder in the pictures folder; none (an empty File) when
    neither is known, so that nothing is ever written beside the working directory or at the
    filesystem's root. */
juce::File chooseScreenshotFolder (const juce::String& chosenFolder, const juce::File& picturesFolder);

/** The user's pictures folder (the XDG pictures folder on Linux); none when the home folder
    cannot be named, since the framework would then answer a folder at the root. */
juce::File findUserPicturesFolder();

/** Writes the image as a PNG into the folder (created with its parents when missing) under
    makeScreenshotName (localTime), or the first free numbered name when that is taken.
    Returns the file written, or an empty File on any failure: no folder, a folder that cannot
    be created or written, a failed encoding or write. */
juce::File saveScreenshot (const juce::Image& image, const juce::File& folder, juce::Time localTime);

/** Where a game's pictures go and how a saved one is shown: its pictures folder, its local
    time (the system's when unset) and the desktop's reveal of a file (none when unset). */
struct ScreenshotPlace
{
    juce::File picturesFolder;
    std::function<juce::Time()> localTime;
    std::function<void (const juce::File&)> revealFile;
};

/** The folder screenshots go to when set (an absolute path); empty at first, for the process. */
juce::String& chosenScreenshotFolder();

/** A game's picture saved into chooseScreenshotFolder (chosenScreenshotFolder(), pictures folder)
    under its local time; with reveal, a picture saved under the pictures folder is shown.
    True when the file was written. */
bool saveGameScreenshot (const juce::Image& image, const ScreenshotPlace& place, bool reveal);

} // namespace morva::game
