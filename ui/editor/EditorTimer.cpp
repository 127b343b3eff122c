// The 33 ms heartbeat: follows state restores and stalled audio, eases the row folds and the
// meters, mirrors the processor into the widgets and repaints.

#include "MORVAEditor.h"

#include "MORVAProcessor.h"
#include "RackRows.h"

using morva::rack::numRows;

void MORVAEditor::timerCallback()
{
    auto& pv = processor.published;
    const auto now = juce::Time::getMillisecondCounter();

    if (pv.stateRestoreCounter.load() != rackChangeSeen)
    {
        rackChangeSeen = pv.stateRestoreCounter.load();
        applyRackMask (loadRackMask());
    }

    // With no audio for 300 ms the meters fall to rest instead of freezing.
    const int blocks = pv.blockCounter.load();
    if (blocks != blockCountSeen)
    {
        blockCountSeen = blocks;
        blockCountChangedMs = now;
    }
    else if (blockCountChangedMs != 0 && now - blockCountChangedMs > 300)
    {
        pv.preLimiterPeakDb.store (-60.0f);
        pv.limiterGainDb.store (0.0f);
        pv.outputPeakDb.store (-60.0f);
        pv.inputPeakDb.store (-60.0f);
        for (auto& a : pv.bandActivity)
            a.store (0.0f);
        pv.limiterOvershoot.store (0.0f);
        pv.limiterMaxReductionDb.store (0.0f);
        for (auto& f : pv.stereoFieldFastDb)
            f.store (-120.0f);
    }

    if (! isShowing())
        return;

    // Row folding: seven ticks from open to folded.
    bool moved = false;
    for (int i = 0; i < numRows; ++i)
    {
        auto& fold = rowFold[(size_t) i];
        const float target = rowShown[(size_t) i] ? 0.0f : 1.0f;
        if (std::abs (fold - target) >= 0.001f)
        {
            fold += (target - fold) * 0.45f;
            if (std::abs (fold - target) < 0.02f)
                fold = target;
            moved = true;
        }
    }
    if (moved)
    {
        setBounds (getX(), getY(), morva::rack::designWidth, getDesignHeight());
        resized();
    }

    syncStereoButtons();

    outMeter[0] += (pv.preLimiterPeakDb.load() - outMeter[0]) * 0.4f;
    outMeter[1] += (pv.limiterGainDb.load() - outMeter[1]) * 0.5f;
    if (grHoldDb > outMeter[1])
    {
        grHoldDb = outMeter[1];
        grHoldTicks = 0;
    }
    else if (++grHoldTicks > 36)
    {
        grHoldDb = juce::jmin (grHoldDb + 0.25f, 0.0f);
    }
    outMeter[2] += (pv.outputPeakDb.load() - outMeter[2]) * 0.4f;
    outMeter[3] += (pv.inputPeakDb.load() - outMeter[3]) * 0.4f;
    outMeter[4] += (pv.outputGainDb.load() - outMeter[4]) * 0.5f;

    for (const auto& [button, id] : powerButtons)
        button->setToggleState (isParamOn (id), juce::dontSendNotification);

    if (processor.getCurrentProgram() != shownProgram)
    {
        shownProgram = processor.getCurrentProgram();
        presetNameDirty = false;
        stereoSyncPending = true;
    }

    if (now >= presetFlashUntilMs && ! juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown()
        && ! isParamOn ("eq_auto") && ! (isParamOn ("ul_auto") && pv.duzurArmed.load()))
        processor.undoManager.beginNewTransaction();

    repaint();
}
