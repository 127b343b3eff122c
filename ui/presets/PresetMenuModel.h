#pragma once

#include "FolderWatch.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace morva
{

/** One line of the preset menu. */
struct PresetMenuEntry
{
    enum class Kind { heading, item, separator };
    Kind kind;
    juce::String text;
    int id = 0;

    bool operator== (const PresetMenuEntry&) const = default;
};

/** The preset box's menu as data: the full reset, the factory banks, the user's preset folders
    and the two commands, with the item ids that the box, its step arrows and the editor's
    refresh share. Kept between openings of the menu: read again from disk when one of the
    folders it listed (or the user data folder) had an entry added, removed or renamed. */
class PresetMenuModel
{
public:
    static constexpr int fullResetId = 1;
    static constexpr int saveId = 900;
    static constexpr int openFolderId = 901;
    static constexpr int firstUserId = 1000;
    static constexpr int maxUserFiles = 1000; ///< the ids below the factory range
    static constexpr int firstFactoryId = 2000;

    /** Lists the factory rows and the preset files below the user data folder (created, with its
        User folder, when missing): every subfolder whose name does not begin with "_", each as
        its banks, the User folder's banks last. At most maxUserFiles files are listed; the User
        folder's own files come first when there are more. */
    void rebuild (const juce::File& userDataFolder);

    /** Rebuilds only when never built, built from another folder, or a folder it listed has
        changed since; true when it rebuilt. */
    bool refresh (const juce::File& userDataFolder);

    const std::vector<PresetMenuEntry>& getEntries() const noexcept { return entries; }

    /** The listed user files; index i belongs to item firstUserId + i. */
    const juce::Array<juce::File>& getUserFiles() const noexcept { return userFiles; }

    /** The user file of an item; a file with no path for any other id. */
    juce::File userFileFor (int itemId) const;

    /** The item of the user file at exactly this path; 0 when it is not listed. */
    int idForUserFile (const juce::File& file) const;

    /** The item that shows a preset name: the full reset, a factory row, a user file, or a
        factory row known by an older name; 0 when there is none. */
    int idForPresetName (const juce::String& name) const;

    /** The item the step arrows go to from the selected item (0 for none: then from the item of
        the last program seen), delta items on, round in a circle of the full reset, the factory
        rows and the user files. */
    int stepFrom (int selectedId, int lastProgramIndex, int delta) const;

    /** The factory row of an item id; -1 for any other id. */
    static int factoryRowOf (int itemId) noexcept;

    /** A preset name with the factory banks' former names replaced by their current ones. */
    static juce::String withLegacyRenames (const juce::String& name);

private:
    void addHeading (const juce::String& text);
    void addItem (int id, const juce::String& text);
    void addSeparator();
    void addFactoryRows();
    void addUserBanks (const juce::File& userDataFolder);

    std::vector<PresetMenuEntry> entries;
    juce::Array<juce::File> userFiles;
    juce::String builtFrom;
    bool built = false;
    FolderWatch watch;
};

} // namespace morva
