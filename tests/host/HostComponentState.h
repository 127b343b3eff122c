#pragma once

// The plug-in's own IComponent state inside what JUCE's VST3 hosting saves for a project: an XML
// document ("VST3PluginState") in the framework's binary form, whose "IComponent" element holds
// the component's state in base 64. Handing a state back the same way goes through the host's
// whole restore: IComponent::setState, then IEditController::setComponentState.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace morva::test
{
inline std::vector<std::uint8_t> componentStateOf (const juce::MemoryBlock& hostState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock bytes;
    if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText()))
        return {};
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    return { data, data + bytes.getSize() };
}

/** The host's state with its IComponent state replaced (the controller's part kept). */
inline juce::MemoryBlock hostStateWith (const juce::MemoryBlock& hostState, const std::vector<std::uint8_t>& component)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    jassert (xml != nullptr);
    if (auto* old = xml->getChildByName ("IComponent"))
        xml->removeChildElement (old, true);
    xml->prependChildElement (new juce::XmlElement ("IComponent"));
    xml->getChildByName ("IComponent")->addTextElement (juce::MemoryBlock (component.data(), component.size()).toBase64Encoding());

    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*xml, out);
    return out;
}
} // namespace morva::test
