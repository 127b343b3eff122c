#include "PresetFile.h"

#include "BoundedFileRead.h"
#include "PresetFolderWalk.h"
#include "PresetTexts.h"
#include "SavedState.h"
#include "UserDataFolder.h"

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace morva
{

namespace
{
const juce::Identifier presetRootTag ("MORVAPreset");
const juce::Identifier uiSelectAttribute ("uiSelect");

/** Longest file name (in bytes) that Linux file systems take, less what the writer adds to it
    for its temporary file beside the target ("_temp" and eight hex digits). */
constexpr int maxFileNameBytes = 255 - 13;

bool isPresetRoot (const juce::XmlElement* document)
{
    return document != nullptr && document->getTagName().equalsIgnoreCase (presetRootTag.toString());
}

const juce::XmlElement* firstChildElement (const juce::XmlElement& parent)
{
    for (const auto* child : parent.getChildIterator())
        if (! child->isTextElement())
            return child;
    return nullptr;
}

std::unique_ptr<juce::XmlElement> parsePresetBytes (const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*> (bytes.getData());
    auto length = bytes.getSize();
    // Editors on other systems like to start UTF-8 files with a byte-order mark.
    if (length >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        length -= 3;
    }
    return SavedState::parseText (text, length, (std::size_t) maxPresetFileBytes);
}

/** The plain value a preset gives a parameter, when it gives one: text that is no number reads
    as 0, a number that is not finite counts as no value. */
std::optional<float> presetValueFor (const juce::ValueTree& element, const juce::RangedAudioParameter& parameter)
{
    static const juce::Identifier valueProperty ("value");
    if (! element.isValid() || ! element.hasProperty (valueProperty))
        return std::nullopt;

    const double v = element.getProperty (valueProperty).toString().getDoubleValue();
    if (! std::isfinite (v))
        return std::nullopt;

    const auto& range = parameter.getNormalisableRange();
    return range.snapToLegalValue ((float) juce::jlimit ((double) range.start, (double) range.end, v));
}

/** The children of a preset's state by their id property and by their tag; the first of each. */
class PresetElements
{
public:
    explicit PresetElements (const juce::ValueTree& state)
    {
        static const juce::Identifier idProperty ("id");
        for (const auto& child : state)
        {
            if (child.hasProperty (idProperty))
                byId.emplace (child.getProperty (idProperty).toString(), child);
            byTag.emplace (child.getType().toString(), child);
        }
    }

    juce::ValueTree find (const juce::String& parameterId) const
    {
        if (const auto it = byId.find (parameterId); it != byId.end())
            return it->second;
        if (const auto it = byTag.find (parameterId); it != byTag.end())
            return it->second;
        return {};
    }

private:
    std::map<juce::String, juce::ValueTree> byId, byTag;
};

/** The parameters a preset's state gives a value, trim_mode never being one of them. */
int countGivenValues (const juce::AudioProcessor& processor, const juce::ValueTree& state)
{
    const PresetElements elements (state);
    int given = 0;
    for (auto* p : processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (parameter->getParameterID() != "trim_mode" && presetValueFor (elements.find (parameter->getParameterID()), *parameter))
                ++given;
    return given;
}

/** The parameter values flush into the state tree, and so into the undo history, only when the
    tree's timer comes round; these loads flush at once so that the whole load is one step. */
void flushParametersIntoState (juce::AudioProcessorValueTreeState& tree)
{
    tree.copyState();
}

bool applyPresetDocument (juce::AudioProcessorValueTreeState& tree, const juce::XmlElement* document,
                          const juce::String& presetName, juce::UndoManager* undoManager, juce::String* uiSelect)
{
    if (uiSelect != nullptr)
        *uiSelect = isPresetRoot (document)
                        ? document->getStringAttribute (uiSelectAttribute).substring (0, SavedState::maxNameLength)
                        : juce::String();

    return applyPresetState (tree, findPresetState (tree, document), presetName, undoManager);
}
} // namespace

bool hasPresetExtension (const juce::String& path)
{
    return path.endsWithIgnoreCase (presetExtension);
}

juce::String presetFileNameFor (const juce::String& presetName)
{
    auto base = juce::File::createLegalFileName (presetName.trim());
    if (base.isEmpty())
        return {};

    const auto extensionBytes = (int) std::strlen (presetExtension);
    while (base.isNotEmpty() && (int) base.getNumBytesAsUTF8() + extensionBytes > maxFileNameBytes)
        base = base.dropLastCharacters (1);
    return base + presetExtension;
}

juce::String presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

bool savePresetFile (juce::AudioProcessorValueTreeState& tree, const juce::String& name, juce::String& errorText)
{
    const auto trimmed = name.trim();
    const auto fileName = presetFileNameFor (trimmed);
    if (fileName.isEmpty())
    {
        errorText = presetText::noNameError();
        return false;
    }

    // The writer would take an empty folder of that name for a file it may replace.
    const auto target = getUserPresetFolder().getChildFile (fileName);
    if (target.isDirectory())
    {
        errorText = presetText::writeError();
        return false;
    }

    auto state = tree.copyState().createXml();
    if (state == nullptr)
    {
        errorText = presetText::noStateError();
        return false;
    }

    juce::XmlElement root (presetRootTag);
    root.setAttribute ("app", "MORVA");
    root.setAttribute ("presetName", trimmed);
    root.addChildElement (state.release());

    // Written beside the target first and then moved over it: a failed write leaves an existing
    // preset as it was.
    if (! root.writeTo (target))
    {
        errorText = presetText::writeError();
        return false;
    }
    return true;
}

bool loadPresetFile (juce::AudioProcessorValueTreeState& tree, const juce::File& file,
                     juce::UndoManager* undoManager, juce::String* uiSelect)
{
    juce::MemoryBlock bytes;
    const auto read = readBoundedFile (file, maxPresetFileBytes, bytes);
    if (read == BoundedRead::tooLarge)
        return false;
    return loadPresetBytes (tree, bytes, presetNameOf (file), undoManager, uiSelect);
}

PresetProblem readPresetFile (const juce::AudioProcessorValueTreeState& tree, const juce::File& file, juce::MemoryBlock& bytes)
{
    const auto problem = [&]
    {
        switch (readBoundedFile (file, maxPresetFileBytes, bytes))
        {
            case BoundedRead::tooLarge:   return PresetProblem::tooLarge;
            case BoundedRead::missing:    return PresetProblem::gone;
            case BoundedRead::folder:     return PresetProblem::folder;
            case BoundedRead::unreadable: return PresetProblem::unreadable;
            case BoundedRead::ok:         break;
        }

        const auto document = parsePresetBytes (bytes);
        const auto state = findPresetState (tree, document.get());
        if (! state.isValid())
            return PresetProblem::notAPreset;
        return countGivenValues (tree.processor, state) > 0 ? PresetProblem::none : PresetProblem::noSettings;
    }();

    if (problem != PresetProblem::none)
        bytes.reset();
    return problem;
}

bool loadPresetBytes (juce::AudioProcessorValueTreeState& tree, const juce::MemoryBlock& bytes, const juce::String& presetName,
                      juce::UndoManager* undoManager, juce::String* uiSelect)
{
    const auto document = bytes.isEmpty() ? nullptr : parsePresetBytes (bytes);
    return applyPresetDocument (tree, document.get(), presetName, undoManager, uiSelect);
}

bool loadPresetText (juce::AudioProcessorValueTreeState& tree, const char* xmlText, const juce::String& presetName,
                     juce::UndoManager* undoManager, juce::String* uiSelect)
{
    const auto document = xmlText != nullptr ? SavedState::parseText (xmlText, std::strlen (xmlText)) : nullptr;
    return applyPresetDocument (tree, document.get(), presetName, undoManager, uiSelect);
}

juce::ValueTree findPresetState (const juce::AudioProcessorValueTreeState& tree, const juce::XmlElement* document)
{
    if (document == nullptr)
        return {};

    const juce::XmlElement* state = nullptr;
    if (isPresetRoot (document))
        state = firstChildElement (*document);
    else if (document->getTagName().equalsIgnoreCase (tree.state.getType().toString()))
        state = document;

    return state != nullptr ? juce::ValueTree::fromXml (*state) : juce::ValueTree();
}

bool applyPresetState (juce::AudioProcessorValueTreeState& tree, const juce::ValueTree& state,
                       const juce::String& presetName, juce::UndoManager* undoManager)
{
    if (! state.isValid())
        return false;

    using Setting = std::pair<juce::RangedAudioParameter*, float>;
    std::vector<Setting> given, rest;
    const PresetElements elements (state);

    for (auto* p : tree.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr)
            continue;

        // The trim's detection mode is a per-session choice, never part of a sound.
        const auto id = parameter->getParameterID();
        const auto value = id == "trim_mode" ? std::nullopt : presetValueFor (elements.find (id), *parameter);
        if (value.has_value())
            given.emplace_back (parameter, parameter->convertTo0to1 (*value));
        else
            rest.emplace_back (parameter, parameter->getDefaultValue());
    }

    if (given.empty())
        return false;
    given.insert (given.end(), rest.begin(), rest.end());

    if (undoManager != nullptr)
    {
        flushParametersIntoState (tree); // what came before stays in the step before
        undoManager->beginNewTransaction ("Preset: " + presetName);
    }

    for (const auto& [parameter, normalised] : given)
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }

    flushParametersIntoState (tree);
    return true;
}

void listPresetFiles (const juce::File& folder, const juce::String& bankName, std::vector<PresetBank>& banks)
{
    PresetFolderWalk().list (folder, bankName, banks);
}

} // namespace morva
