#pragma once

#include "PresetMenuModel.h"

#include <functional>

class MORVAProcessor;

namespace morva
{

/** What the preset box does: applies a menu choice, a dropped file or a saved name to the
    processor and keeps the box's menu and the flags the editor shows from. The editor's header
    owns one and wires its callbacks to the box and the displays; everything runs on the message
    thread. */
class PresetActions
{
public:
    explicit PresetActions (MORVAProcessor& processor);

    /** Re-reads the menu from disk. */
    void rebuildMenu();
    /** Just before the box opens its popup: re-reads the menu only when its folders changed. */
    void refreshMenu();
    const PresetMenuModel& getMenu() const noexcept { return menu; }

    /** The box's choice by item id: the full reset, a factory row, a user file or a command. */
    void choose (int itemId);

    /** The path of a file dropped on the editor, as picked from the drop (see
        pickDroppedPreset): read once, then kept in the User folder and loaded when it is a
        preset that can be loaded; otherwise nothing is copied or loaded and onDropRefused hears
        why (too large, gone, a folder, unreadable, not a preset, no settings), in the editor's
        language. */
    void loadDroppedPreset (const juce::String& droppedPath);

    /** Saves the current sound under this name (as typed) into the User folder, replacing a
        preset of the same name, then saveUserPreset; false with the reason on failure. */
    bool savePreset (const juce::String& typedName, juce::String& errorText);

    /** After a preset was saved under this name (as typed): the menu lists it, the box shows
        it and the state carries its name. */
    void saveUserPreset (const juce::String& typedName);

    /** Selects an item in the box without notification (0: none). */
    void showItem (int itemId);

    /** The box names the preset that the state says is loaded, whether it was loaded in this
        session or came with a restored project: its item, or the name itself when the menu does
        not list it; the current program's item when the state names none. After a command that
        loads no preset (the folder command, a cancelled or failed save) and when the name in
        the state changes. */
    void showLoadedPreset();

    /** The editor's refresh saw the host change the program. */
    void programChanged (int program);

    int getLastProgramIndex() const noexcept { return lastProgramIndex; }

    // What the editor does for the box. Each may be left empty.
    std::function<void()> onFlash;                             ///< the box's short flash
    std::function<void()> onShowSaveDialog;                    ///< the save command
    std::function<void (int itemId)> onShowItem;               ///< select without notification; 0 for none
    std::function<void (const juce::String&)> onShowName;      ///< show a preset name the menu does not list
    std::function<void()> onMenuRebuilt;                       ///< fill the box from getMenu()
    std::function<void (const juce::String&)> onPresetLocks;   ///< the curve nodes a preset locks
    std::function<void (const juce::File&)> onOpenFolder;      ///< by default the file browser
    std::function<void()> onDropHandled;                       ///< repaint after a drop
    std::function<void (const juce::String&)> onDropRefused;   ///< why a dropped file was not loaded
    /** The stereo settings came from a preset, a reset or the host: no stereo button shows them
        as its own until the user picks one. */
    std::function<void()> onStereoFromPreset;

private:
    void fullReset();
    void loadUserPreset (int itemId);
    void loadFactoryPreset (int row);
    void openPresetFolder();
    void presetApplied (const juce::String& name, const juce::String& uiSelect);
    void flash();
    void markStereoFromPreset();

    MORVAProcessor& processor;
    PresetMenuModel menu;
    int lastProgramIndex = 0;
};

} // namespace morva
