#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace morva
{

/** One bank of the preset menu: a heading and the preset files of one folder. */
struct PresetBank
{
    juce::String name;
    juce::Array<juce::File> files;
};

/** The extension of a preset file; matched in any letter case when reading. */
inline constexpr const char* presetExtension = ".morvapreset";

/** A preset file larger than this is not read. */
inline constexpr juce::int64 maxPresetFileBytes = 1 << 20;

/** True when the path ends with the preset extension, in any letter case. */
bool hasPresetExtension (const juce::String& path);

/** The file name (with extension) that a preset of this name is saved under: surrounding white
    space removed, the characters a file name cannot hold removed, cut to fit a file name; empty
    when no character is left. */
juce::String presetFileNameFor (const juce::String& presetName);

/** The preset name of a file: its name without folder and last extension ("Lead.alt" for
    Lead.alt.morvapreset; a name that is only an extension stays whole). */
juce::String presetNameOf (const juce::File& file);

/** Saves the parameter tree's current state as a preset in the User preset folder, replacing a
    file of the same name. On failure the error text says why and no file is left half written. */
bool savePresetFile (juce::AudioProcessorValueTreeState& tree, const juce::String& name, juce::String& errorText);

/** Applies a preset file: false when it is no readable preset, larger than maxPresetFileBytes, or
    gives no parameter a value. When uiSelect is given it receives the root's node-lock list
    (empty without one), also when applying then fails, but not when the file is too large. */
bool loadPresetFile (juce::AudioProcessorValueTreeState& tree, const juce::File& file,
                     juce::UndoManager* undoManager, juce::String* uiSelect = nullptr);

/** Why a preset file cannot be loaded. */
enum class PresetProblem
{
    none,
    tooLarge,   ///< more than maxPresetFileBytes
    gone,       ///< nothing at that path (any more)
    folder,     ///< a folder, named like a preset
    unreadable, ///< not a plain file (a pipe, a device), not ours to read, or a read failed
    notAPreset, ///< empty, not XML, or XML of another kind
    noSettings  ///< a preset that gives no parameter a value
};

/** Reads a preset file once, through the same bounded reader and checks as loadPresetFile,
    without applying it: PresetProblem::none exactly when loadPresetBytes will apply the bytes
    read. The bytes are kept only then, so that what is checked is what is applied, whatever
    happens to the file afterwards. */
PresetProblem readPresetFile (const juce::AudioProcessorValueTreeState& tree, const juce::File& file, juce::MemoryBlock& bytes);

/** Applies a preset from the bytes of its file, under the given preset name, as loadPresetFile
    applies the file. */
bool loadPresetBytes (juce::AudioProcessorValueTreeState& tree, const juce::MemoryBlock& bytes, const juce::String& presetName,
                      juce::UndoManager* undoManager, juce::String* uiSelect = nullptr);

/** Applies a preset held as text (null-terminated UTF-8), under the given preset name. */
bool loadPresetText (juce::AudioProcessorValueTreeState& tree, const char* xmlText, const juce::String& presetName,
                     juce::UndoManager* undoManager, juce::String* uiSelect = nullptr);

/** The state element of a preset document (the first child element of a MORVAPreset root, or a
    bare MORVA root); an invalid tree when there is none. */
juce::ValueTree findPresetState (const juce::AudioProcessorValueTreeState& tree, const juce::XmlElement* document);

/** Sets every parameter from the state, inside one undo transaction named "Preset: " + the name
    when an undo manager is given, each with a gesture the host sees. Parameters the state does
    not give, and trim_mode always, go to their defaults; values are clamped into range and
    snapped to the parameter's step. False, with nothing touched, when the state gives no
    parameter a value. The state's own properties are never applied. */
bool applyPresetState (juce::AudioProcessorValueTreeState& tree, const juce::ValueTree& state,
                       const juce::String& presetName, juce::UndoManager* undoManager);

/** Appends to banks one bank per folder that holds preset files, depth first: the folder's own
    files under bankName, then each subfolder under bankName + " / " + its name. Files and
    folders are sorted by path without regard to case. Folder links that lead back to a folder
    already listed are skipped, and the walk stops at a fixed depth. */
void listPresetFiles (const juce::File& folder, const juce::String& bankName, std::vector<PresetBank>& banks);

} // namespace morva
