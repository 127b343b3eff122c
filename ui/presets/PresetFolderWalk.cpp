#include "PresetFolderWalk.h"

#include <algorithm>

#include <sys/stat.h>

namespace morva
{

void PresetFolderWalk::sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        const auto& pa = a.getFullPathName();
        const auto& pb = b.getFullPathName();
        if (const int folded = pa.compareIgnoreCase (pb); folded != 0)
            return folded < 0;
        return pa.compare (pb) < 0;
    });
}

bool PresetFolderWalk::identify (const juce::File& folder, FolderIdentity& identity)
{
    struct stat info {};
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

void PresetFolderWalk::list (const juce::File& folder, const juce::String& bankName, std::vector<PresetBank>& banks)
{
    parents = enclosing;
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

    ++foldersSeen;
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
