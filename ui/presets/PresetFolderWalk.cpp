/*
 * Walks a preset folder tree depth first, and each folder that holds preset files becomes one
 * bank. Folders are told apart by stat's device and inode, so a link back into a parent is caught
 * by whatever path reaches it. realpath gives the boundary that links below the listed folder must
 * stay within. parents grows and shrinks with the recursion on top of enclosing, while listed
 * counts files across all list calls on one walk.
 */
#include "PresetFolderWalk.h"

#include <algorithm>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace morva
{

void PresetFolderWalk::sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        const auto& pa = a.getFullPathName();
        const auto& pb = b.getFullPathName();
        // Case-folded order comes first; only paths equal without regard to case fall back to the
        // exact comparison, so "a" and "A" still get a fixed order.
        if (const int folded = pa.compareIgnoreCase (pb); folded != 0)
            return folded < 0;
        return pa.compare (pb) < 0;
    });
}

bool PresetFolderWalk::identify (const juce::File& folder, FolderIdentity& identity)
{
    struct stat info {};
    // Anything stat cannot reach, or that is not a directory after links are followed, gets no
    // identity and is not walked.
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;
    identity = { info.st_dev, info.st_ino };
    return true;
}

void PresetFolderWalk::treatAsParent (const juce::File& folder)
{
    if (FolderIdentity identity; identify (folder, identity))
        enclosing.push_back (identity);
}

juce::String PresetFolderWalk::realPathOf (const juce::File& folder)
{
    char resolved[PATH_MAX];
    if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::String::fromUTF8 (resolved);
}

bool PresetFolderWalk::leadsOutside (const juce::File& link) const
{
    const auto target = realPathOf (link);
    // A link whose target cannot be resolved, or a listing whose own folder could not be resolved,
    // counts as leading outside. A root boundary takes no added slash, so "/x" lies inside "/".
    return target.isEmpty() || boundary.isEmpty()
        || (target != boundary && ! target.startsWith (boundary == "/" ? boundary : boundary + "/"));
}

void PresetFolderWalk::list (const juce::File& folder, const juce::String& bankName, std::vector<PresetBank>& banks)
{
    parents = enclosing;
    // Each folder listed has a folder budget of its own: a large tree in one cannot hide the
    // banks of the next.
    foldersSeen = 0;
    boundary = realPathOf (folder);
    walk (folder, bankName, banks);
}

void PresetFolderWalk::walk (const juce::File& folder, const juce::String& bankName, std::vector<PresetBank>& banks)
{
    FolderIdentity identity {};
    if (isFull() || (int) (parents.size() - enclosing.size()) >= maxDepth || foldersSeen >= maxFolders
        || ! identify (folder, identity))
        return;

    if (std::find (parents.begin(), parents.end(), identity) != parents.end())
        return; // a link back into this very path

    // A link to elsewhere (the system's folders, a network share, a whole disk) would make the
    // walk, and every opening of the menu, as long as that tree.
    if (parents.size() > enclosing.size() && folder.isSymbolicLink() && leadsOutside (folder))
        return;

    ++foldersSeen;
    if (watcher != nullptr)
        watcher->add (folder);
    juce::Array<juce::File> files, folders;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        if (entry.isDirectory())
            folders.add (entry.getFile());
        else if (hasPresetExtension (entry.getFile().getFileName()))
            files.add (entry.getFile());
    }
    sortByPath (files);
    sortByPath (folders);

    if (! files.isEmpty())
    {
        // The bank is cut to what the budget leaves: with 5 left and 8 files, the first 5 in path
        // order are kept and the walk is full from then on.
        if (files.size() > fileBudget - listed)
            files.resize (fileBudget - listed);
        listed += files.size();
        banks.push_back ({ bankName, std::move (files) });
    }

    parents.push_back (identity);
    for (const auto& sub : folders)
        walk (sub, bankName + " / " + sub.getFileName(), banks);
    parents.pop_back();
}

} // namespace morva
