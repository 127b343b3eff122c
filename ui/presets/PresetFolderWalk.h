#pragma once

#include "FolderWatch.h"
#include "PresetFile.h"

#include <limits>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace morva
{

/** Lists preset files folder by folder into banks (see listPresetFiles), bounded: it never
    enters a folder that is one of its own parents (a link loop), nor a folder link below the
    folder being listed that leads out of it, goes at most maxDepth folders down, looks into at
    most maxFolders folders of each folder listed and stops once it has listed maxFiles files in
    all. */
class PresetFolderWalk
{
public:
    static constexpr int maxDepth = 16;
    static constexpr int maxFolders = 4096;

    explicit PresetFolderWalk (int maxFiles = std::numeric_limits<int>::max()) : fileBudget (maxFiles) {}

    void list (const juce::File& folder, const juce::String& bankName, std::vector<PresetBank>& banks);

    /** Counts this folder as a parent of every folder listed: a link back to it is skipped. */
    void treatAsParent (const juce::File& folder);

    /** Every folder looked into is watched by this watch from then on. */
    void watchWith (FolderWatch& watch) noexcept { watcher = &watch; }

    int filesListed() const noexcept { return listed; }
    bool isFull() const noexcept { return listed >= fileBudget; }

    /** Sorted by full path without regard to case (exactly, between paths that differ in case
        only), the order of the menu's banks and files. */
    static void sortByPath (juce::Array<juce::File>& files);

private:
    using FolderIdentity = std::pair<dev_t, ino_t>;

    void walk (const juce::File& folder, const juce::String& bankName, std::vector<PresetBank>& banks);

    static bool identify (const juce::File& folder, FolderIdentity& identity);
    static juce::String realPathOf (const juce::File& folder);
    bool leadsOutside (const juce::File& link) const;

    std::vector<FolderIdentity> enclosing, parents;
    juce::String boundary;
    FolderWatch* watcher = nullptr;
    int fileBudget;
    int listed = 0;
    int foldersSeen = 0;
};

} // namespace morva
