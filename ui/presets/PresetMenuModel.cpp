/*
 * Builds the preset box's menu as a flat entry list: a heading, the full reset, factory rows by
 * bank, the user data folder's banks, then the save and open-folder commands. An id maps back to a
 * factory row, to a user file by its index in userFiles, or to a command; a name maps to an id.
 * The watch filled while user banks are read lets refresh skip rebuilds.
 */
#include "PresetMenuModel.h"

#include "FactoryPresets.h"
#include "PresetFile.h"
#include "PresetFolderWalk.h"
#include "PresetTexts.h"

#include <algorithm>
#include <cstring>

namespace morva
{

namespace
{
constexpr const char* fullResetName = "MORVA Full Reset";
constexpr const char* userFolderName = "User";
} // namespace

void PresetMenuModel::addHeading (const juce::String& text)
{
    entries.push_back ({ PresetMenuEntry::Kind::heading, text, 0 });
}

void PresetMenuModel::addItem (int id, const juce::String& text)
{
    // An item with empty text is dropped, so its id appears nowhere in the menu.
    if (text.isNotEmpty())
        entries.push_back ({ PresetMenuEntry::Kind::item, text, id });
}

void PresetMenuModel::addSeparator()
{
    // A separator is never the first entry and never follows another separator.
    if (! entries.empty() && entries.back().kind != PresetMenuEntry::Kind::separator)
        entries.push_back ({ PresetMenuEntry::Kind::separator, {}, 0 });
}

bool PresetMenuModel::refresh (const juce::File& userDataFolder)
{
    // A rebuild happens on the first call, when the folder path differs from the last build, or
    // when the watch reports a change.
    if (built && builtFrom == userDataFolder.getFullPathName() && ! watch.changed())
        return false;
    rebuild (userDataFolder);
    return true;
}

void PresetMenuModel::rebuild (const juce::File& userDataFolder)
{
    built = true;
    builtFrom = userDataFolder.getFullPathName();
    watch.clear();
    entries.clear();
    addHeading (presetText::menuHeading());
    addItem (fullResetId, fullResetName);
    addFactoryRows();
    addUserBanks (userDataFolder);
    addSeparator();
    addItem (saveId, presetText::saveCommand());
    addItem (openFolderId, presetText::openFolderCommand());
}

void PresetMenuModel::addFactoryRows()
{
    const char* previousBank = "";
    for (int r = 0; r < numFactoryPresets; ++r)
    {
        const auto& row = factoryPresets[(size_t) r];
        // A heading starts at each change of bankKey from the row before, so a bank whose rows are
        // split into two runs gets two headings.
        if (std::strcmp (row.bankKey, previousBank) != 0)
        {
            addSeparator();
            addHeading (juce::String (row.bankKey).replace ("/", " / "));
            previousBank = row.bankKey;
        }
        addItem (firstFactoryId + r, row.name);
    }
}

void PresetMenuModel::addUserBanks (const juce::File& userDataFolder)
{
    userFiles.clear();
    // An empty path lists no user banks; the menu then holds only the factory part and the
    // commands.
    if (userDataFolder.getFullPathName().isEmpty())
        return;
    userDataFolder.getChildFile (userFolderName).createDirectory(); // creates the data folder too
    if (! userDataFolder.isDirectory())
        return;
    // Watched before it is read, so that a change while it is read is seen at the next opening.
    watch.add (userDataFolder);

    juce::Array<juce::File> folders;
    for (const auto& entry : juce::RangedDirectoryIterator (userDataFolder, false, "*", juce::File::findDirectories))
        if (! entry.getFile().getFileName().startsWith ("_"))
            folders.add (entry.getFile());
    PresetFolderWalk::sortByPath (folders);

    // The User folder is listed last but walked first, so that the user's own presets are the
    // ones that stay when there are more files than items.
    PresetFolderWalk walk (maxUserFiles);
    walk.treatAsParent (userDataFolder);
    walk.watchWith (watch);
    std::vector<PresetBank> userBanks, otherBanks;
    for (const auto& folder : folders)
        if (folder.getFileName() == userFolderName)
            walk.list (folder, folder.getFileName(), userBanks);
    for (const auto& folder : folders)
        if (folder.getFileName() != userFolderName)
            walk.list (folder, folder.getFileName(), otherBanks);
    otherBanks.insert (otherBanks.end(), userBanks.begin(), userBanks.end());

    for (const auto& bank : otherBanks)
    {
        addSeparator();
        addHeading (bank.name);
        for (const auto& file : bank.files)
        {
            userFiles.add (file);
            // Each file's id is firstUserId plus its index in userFiles, the index that
            // userFileFor and idForUserFile map back through.
            addItem (firstUserId + userFiles.size() - 1, presetNameOf (file));
        }
    }
}

juce::File PresetMenuModel::userFileFor (int itemId) const
{
    const int index = itemId - firstUserId;
    // An id below firstUserId or past the last user file gives an empty File.
    return itemId >= firstUserId && index < userFiles.size() ? userFiles[index] : juce::File();
}

int PresetMenuModel::idForUserFile (const juce::File& file) const
{
    for (int i = 0; i < userFiles.size(); ++i)
        if (userFiles.getReference (i).getFullPathName() == file.getFullPathName())
            return firstUserId + i;
    return 0;
}

int PresetMenuModel::idForPresetName (const juce::String& name) const
{
    auto factoryId = [] (const juce::String& n)
    {
        for (int r = 0; r < numFactoryPresets; ++r)
            if (n == factoryPresets[(size_t) r].name)
                return firstFactoryId + r;
        return 0;
    };

    // The full reset and factory names win over a user file of the same name; an old factory name
    // is tried last, after its renames.
    if (name == fullResetName)
        return fullResetId;
    if (const int id = factoryId (name); id != 0)
        return id;
    for (int i = 0; i < userFiles.size(); ++i)
        if (presetNameOf (userFiles.getReference (i)) == name)
            return firstUserId + i;
    return factoryId (withLegacyRenames (name));
}

int PresetMenuModel::stepFrom (int selectedId, int lastProgramIndex, int delta) const
{
    std::vector<int> walk;
    for (const auto& entry : entries)
        if (entry.kind == PresetMenuEntry::Kind::item && entry.id != saveId && entry.id != openFolderId)
            walk.push_back (entry.id);

    // With nothing selected, the walk starts from lastProgramIndex + 1; an id not in the walk
    // starts it from the full reset.
    const int from = selectedId != 0 ? selectedId : lastProgramIndex + 1;
    auto at = std::find (walk.begin(), walk.end(), from);
    if (at == walk.end())
        at = std::find (walk.begin(), walk.end(), fullResetId);

    const auto size = (int) walk.size();
    const auto index = (int) (at - walk.begin());
    // The double modulo wraps both ways: with 10 items, index 0 and delta -1 give (-1 % 10 + 10) %
    // 10 = 9, the last item.
    return walk[(size_t) (((index + delta) % size + size) % size)];
}

int PresetMenuModel::factoryRowOf (int itemId) noexcept
{
    const int row = itemId - firstFactoryId;
    return row >= 0 && row < numFactoryPresets ? row : -1;
}

juce::String PresetMenuModel::withLegacyRenames (const juce::String& name)
{
    return name.replace ("[AfReco]", "[Speech]").replace ("[Anime]_Vo_Serifu", "[Anime]_Vo_Speech");
}

} // namespace morva
