// What the editor's lamps, knobs and buttons do to the processor.

#include "MORVAEditor.h"

#include "MORVAProcessor.h"
#include "ui/look/ParameterValues.h"

void MORVAEditor::writeParameter (const char* id, float plainValue)
{
    // Every write made by these callbacks passes through here as a plain, unnormalised value.
    params.write (id, plainValue);
}

void MORVAEditor::toggleTrimMode()
{
    // Every mode but SMART (STRICT included) goes to SMART; SMART goes to OFF.
    const int mode = juce::roundToInt (processor.parameters.getRawParameterValue ("trim_mode")->load());
    // A rounded raw value of 0 writes 2 and any other value writes 0.
    writeParameter ("trim_mode", mode != 0 ? 0.0f : 2.0f);
}

void MORVAEditor::takeOverAutoEq (bool airOnly)
{
    // Nothing happens unless AUTO EQ is on, and an air-only take-over also needs a valid air
    // target.
    if (! isParamOn ("eq_auto"))
        return;
    if (airOnly && ! processor.published.autoEqTargetValid.load())
        return;

    commitAutoEqResult();
    // A new transaction after the commit keeps the next edit from joining it in the undo history.
    processor.undoManager.beginNewTransaction();
}

void MORVAEditor::clickAutoGainLamp()
{
    const bool running = processor.published.limAutoOn.load();
    // While auto gain runs, its current gain is written as the fixed lim_gain in its own "AUTO
    // GAIN" transaction before auto is switched off; switching it on only toggles.
    if (running && processor.parameters.getParameter ("lim_gain") != nullptr)
    {
        processor.undoManager.beginNewTransaction ("AUTO GAIN");
        writeParameter ("lim_gain", processor.published.limAutoGainDb.load());
    }
    processor.setLimAuto (! running);
}

void MORVAEditor::clickUnitPower (int index, const juce::ModifierKeys& modifiers)
{
    if (index < 0 || index >= (int) powerButtons.size() || powerClickBusy)
        return;

    // The flag stays set until return, so a write whose listeners call back in here is ignored
    // instead of recursing.
    const juce::ScopedValueSetter<bool> busy (powerClickBusy, true);

    for (int j = 0; j < (int) powerButtons.size(); ++j)
    {
        const char* id = powerButtons[(size_t) j].second;
        float target;
        // Alt solos the clicked unit, Ctrl turns every other one on and this one off, a plain
        // click toggles this one only; Alt on unit 1 of three gives targets 0, 1, 0.
        if (modifiers.isAltDown())
            target = j == index ? 1.0f : 0.0f; // solo
        else if (modifiers.isCtrlDown())
            target = j == index ? 0.0f : 1.0f; // all but this one
        else if (j == index)
            target = isParamOn (id) ? 0.0f : 1.0f;
        else
            continue;

        auto* p = processor.parameters.getParameter (id);
        // Parameters already within 1e-6 of the target are skipped, so no needless writes are
        // made.
        if (p != nullptr && std::abs (p->getValue() - target) > 1.0e-6f)
            writeParameter (id, target);
    }
}

void MORVAEditor::stepPreset (int delta)
{
    // The full reset, the factory presets, then the user presets, round in a circle; the save
    // and open-folder entries are no steps.
    std::vector<int> ids { 1 };
    // Entry 1 is the full reset, ids 2000..2029 in the box are factory presets, and user presets
    // follow as 1000 + their file index.
    for (int i = 0; i < presetBox.getNumItems(); ++i)
        if (const int id = presetBox.getItemId (i); id >= 2000 && id < 2030)
            ids.push_back (id);
    for (int j = 0; j < userPresetFiles.size(); ++j)
        ids.push_back (1000 + j);

    const int selected = presetBox.getSelectedId();
    // With nothing selected (id 0) the last shown program stands in for the current entry.
    const int current = selected > 0 ? selected : shownProgram + 1;
    const auto found = std::find (ids.begin(), ids.end(), current);
    const int count = (int) ids.size();
    // A current id not in the list goes to position 0, the reset. Adding count keeps the sum
    // non-negative for negative steps: with 5 ids at position 0 and delta -1, (0 - 1 + 5) % 5 = 4,
    // the last entry.
    const int position = found == ids.end() ? 0 : ((int) (found - ids.begin()) + delta % count + count) % count;
    // The synchronous notification lets the box's change handler load the preset before this
    // returns.
    presetBox.setSelectedId (ids[(size_t) position], juce::sendNotificationSync);
}

void MORVAEditor::commitDuzurResult()
{
    // Armed and committed with no audio block between: nothing was heard, nothing changes.
    if (processor.withdrawAutoDuzurArm())
    {
        writeParameter ("ul_auto", 0.0f);
        return;
    }

    auto& pv = processor.published;
    // The target is held as a fraction and the parameter in percent: 0.35 is written as 35.
    writeParameter ("depth", pv.duzurDepthTarget.load() * 100.0f);
    writeParameter ("gain_l", pv.duzurGainTargetL.load());
    writeParameter ("gain_m", pv.duzurGainTargetM.load());
    writeParameter ("gain_h", pv.duzurGainTargetH.load());
    writeParameter ("xover_lo", pv.duzurXoverTargetLo.load());
    writeParameter ("xover_hi", pv.duzurXoverTargetHi.load());
    // AUTO DUZUR! is switched off only after all its targets are written.
    writeParameter ("ul_auto", 0.0f);
}

void MORVAEditor::commitAutoEqResult()
{
    // A withdrawn arm means no audio block ran it, so only the AUTO EQ switch is turned off.
    if (processor.withdrawAutoEqArm())
    {
        writeParameter ("eq_auto", 0.0f);
        return;
    }

    auto& pv = processor.published;
    writeParameter ("eq_freq", pv.autoEqFreq.load());
    // The extra band is taken only in mode 2 with more than 0.3 of gain either way, and is then
    // unmuted and switched on.
    if (pv.autoEqGpMode.load() == 2 && std::abs (pv.autoEqGpGain.load()) > 0.3f)
    {
        writeParameter ("gp_freq", pv.autoEqGpFreq.load());
        writeParameter ("gp_gain", pv.autoEqGpGain.load());
        writeParameter ("gp_q", pv.autoEqGpQ.load());
        writeParameter ("gp_mute", 0.0f);
        writeParameter ("gp_on", 1.0f);
    }
    if (pv.autoEqTargetValid.load())
    {
        const float g = pv.autoEqAirGain.load();
        const float fallbackGain = pv.autoEqAirFallbackGain.load();
        // The fallback is used when the air gain lies more than 0.05 below the smaller of the
        // fallback gain and 0: fallback -1 and gain -1.2 fall under -1.05 and take the fallback,
        // gain -1.0 does not.
        const bool useFallback = g < std::min (fallbackGain, 0.0f) - 0.05f;
        writeParameter ("eq_air_freq", useFallback ? pv.autoEqAirFallbackFreq.load() : pv.autoEqAirFreq.load());
        writeParameter ("eq_air_gain", useFallback ? fallbackGain : g);
        writeParameter ("eq_air_slope", 0.0f);
    }
    writeParameter ("eq_auto", 0.0f);
    // Sets the preset flash to run for 400 ms from now.
    presetFlashUntilMs = clock.wallMs() + 400;
}

void MORVAEditor::restoreTutorialSnapshot()
{
    // Snapshot values are normalised; each one that differs by more than 0.0001 is set inside its
    // own change gesture.
    for (const auto& [param, value] : tutorialSnapshot)
        if (param != nullptr && std::abs (param->getValue() - value) > 0.0001f)
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (value);
            param->endChangeGesture();
        }
    // Clearing the snapshot makes a second restore do nothing.
    tutorialSnapshot.clear();

    // The stereo memory page is only switched when it differs from the one saved.
    if (tutorialSnapshotPage != stereoMemoryPage)
        setStereoMemoryPage (tutorialSnapshotPage);
}
