/*
 * Maps a parameter held by the host back to the plug-in's own string id. It hashes every id in
 * parameterIds the way the VST3 wrapper does, then looks the hosted parameter's id up in that
 * table.
 */
#include "OwnParameterIds.h"

#include "PluginHost.h"

#include "../../engine/ParameterIds.h"

#include <map>

namespace morva::host
{

juce::String ownParameterId (const juce::AudioProcessorParameter& parameter)
{
    // The table is built once, on the first call. If two own ids ever hashed alike, emplace would
    // keep the first.
    static const auto byVst3Id = []
    {
        std::map<juce::String, juce::String> ids;
        for (const auto id : parameterIds)
        {
            const juce::String own (id.data(), id.size());
            ids.emplace (PluginHost::vst3IdFor (own), own);
        }
        return ids;
    }();

    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
    if (hosted == nullptr)
        return {};
    const auto found = byVst3Id.find (hosted->getParameterID());
    return found != byVst3Id.end() ? found->second : juce::String();
}

} // namespace morva::host
