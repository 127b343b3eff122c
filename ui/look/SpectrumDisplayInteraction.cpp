// The mouse and keyboard side of SpectrumDisplay: node drags, band switches, the Vuvir Ede's
// creation, mute and band listen, node locks and group drags.

#include "SpectrumDisplay.h"

#include "EditorClock.h"
#include "ParameterValues.h"

#include "engine/MORVAProcessor.h"

#include <cmath>
#include <limits>

namespace
{
// A press within this many pixels of a node's centre hits that node; nodeAt compares each node's
// distance against it.
constexpr float hitRadius = 16.0f;
// The least horizontal distance, in pixels, that a dragged node keeps from a bound neighbour
// outside the drag.
constexpr float nodeGap = 12.0f;
// At grab time, a node this close to its bound neighbour already counts as colliding, so startBump
// waits until the two part and meet again.
constexpr float pressGap = 12.5f;
// Normalised slope change per pixel of vertical drag: 50 px downwards lowers a slope by 0.3.
constexpr float slopePerPixel = 0.006f;
constexpr float infinity = std::numeric_limits<float>::infinity();

// Slope drags move in whole-pixel steps, so a 0.4 px wobble at the press rounds to 0 and leaves
// the slope as it was grabbed.
float roundedPixels (float v) { return (float) juce::roundToInt (v); }
} // namespace

//==============================================================================
void SpectrumDisplay::setNormalised (juce::RangedAudioParameter* p, float normalised)
{
    // A null parameter is ignored, and values outside 0..1 are clamped before they reach the host.
    if (p != nullptr)
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

void SpectrumDisplay::beginDragGesture (juce::RangedAudioParameter* p)
{
    // At most eight gestures stay open. A group of all three nodes opens exactly eight (two for
    // the low cut, three each for air and peak); null or surplus parameters get no gesture.
    if (p == nullptr || numDragGestures >= (int) dragGestures.size())
        return;
    p->beginChangeGesture();
    dragGestures[(size_t) numDragGestures++] = p;
}

void SpectrumDisplay::endDragGestures()
{
    // Closes gestures in the reverse order they were opened and leaves the count at zero, so a
    // call with nothing open does nothing.
    while (numDragGestures > 0)
        dragGestures[(size_t) --numDragGestures]->endChangeGesture();
}

juce::String SpectrumDisplay::currentPresetName() const
{
    return processor.parameters.state.getProperty ("presetName").toString();
}

//==============================================================================
bool SpectrumDisplay::ghostDotAvailable() const noexcept
{
    // The peak can be locked only when it can exist: either its band is switched on, or AUTO EQ is
    // on and the processor publishes peak mode 2.
    return (isOn (eqAuto) && processor.published.autoEqGpMode.load() == 2) || isOn (gpOn);
}

int SpectrumDisplay::nodeAt (juce::Point<int> position) const noexcept
{
    const auto p = position.toFloat();
    const float dAir = p.getDistanceFrom (airNode);
    const float dLc = p.getDistanceFrom (lcNode);
    // A hidden peak is treated as infinitely far away, so it can never be hit.
    const float dGp = gpShown() ? p.getDistanceFrom (gpNode) : infinity;

    // On ties the peak wins over the air band, and the air band over the low cut. For example, a
    // press 10 px from both the peak and the air node returns peakNode.
    if (dGp < hitRadius && dGp <= dAir && dGp <= dLc)
        return peakNode;
    if (dAir < hitRadius && dAir <= dLc)
        return airBandNode;
    if (dLc < hitRadius)
        return lowCutNode;
    return noNode;
}

bool SpectrumDisplay::lockCounts (int node) const noexcept
{
    switch (node)
    {
        case lowCutNode: return lockLc;
        case airBandNode: return lockAir;
        // A peak lock set while its node is hidden is kept but not counted, so it neither arms a
        // group drag nor makes applyLockFocus want focus.
        case peakNode: return lockGp && gpShown();
        default: return false;
    }
}

int SpectrumDisplay::countingLocks() const noexcept
{
    return (lockCounts (lowCutNode) ? 1 : 0) + (lockCounts (airBandNode) ? 1 : 0) + (lockCounts (peakNode) ? 1 : 0);
}

void SpectrumDisplay::applyLockFocus()
{
    // Keyboard focus is wanted only while a counted lock exists, so that Escape reaches keyPressed
    // and can clear the locks.
    const bool any = countingLocks() > 0;
    setWantsKeyboardFocus (any);

    if (! any)
    {
        if (hasKeyboardFocus (false))
            giveAwayKeyboardFocus();
    }
    else if (isVisible() && isShowing() && ! hasKeyboardFocus (false))
    {
        // Focus is grabbed only while the display is actually on screen.
        grabKeyboardFocus();
    }

    repaint();
}

void SpectrumDisplay::clearLocks()
{
    // With no lock set this returns at once and leaves the preset lock flags untouched.
    if (! (lockLc || lockAir || lockGp))
        return;

    lockLc = lockAir = lockGp = false;
    // Clearing locks by hand also withdraws the preset's locks, so refreshPresetLocks does not
    // reapply them while the same preset stays loaded.
    presetLocksApplied = false;
    processor.presetLocksChanged.store (false);
    applyLockFocus();
}

void SpectrumDisplay::applyNodeLocks (const juce::String& lockList)
{
    juce::StringArray tokens;
    // Tokens split on commas and spaces, so "lc, air" and "lc air" both lock the low cut and the
    // air band; unknown tokens are ignored.
    tokens.addTokens (lockList, ", ", {});

    const bool newLc = tokens.contains ("lc");
    const bool newAir = tokens.contains ("air");
    const bool newGp = tokens.contains ("gp") && ghostDotAvailable();
    // This is recorded before the early return, so a list that matches the current locks still
    // marks them as applied by the preset.
    presetLocksApplied = newLc || newAir || newGp;

    if (newLc == lockLc && newAir == lockAir && newGp == lockGp)
        return;

    lockLc = newLc;
    lockAir = newAir;
    lockGp = newGp;

    // Unlike applyLockFocus, this counts a hidden peak's lock and never grabs focus; it can only
    // give focus away.
    const bool any = lockLc || lockAir || lockGp;
    setWantsKeyboardFocus (any);
    if (! any && hasKeyboardFocus (false))
        giveAwayKeyboardFocus();
    repaint();
}

void SpectrumDisplay::setPresetLocks (const juce::String& lockList)
{
    // The list and the name of the preset it belongs to are stored on the processor; an empty list
    // switches the preset locks off.
    processor.presetLockList = lockList;
    processor.presetLockName = currentPresetName();
    processor.presetLocksChanged.store (lockList.isNotEmpty());
    presetLockNameMatches = lockList.isNotEmpty();
    applyNodeLocks (lockList);
}

void SpectrumDisplay::refreshPresetLocks()
{
    // The preset's locks are in force only while they are enabled and non-empty, and the state's
    // preset name still equals the one recorded with them. Loading another preset changes the name
    // and ends them.
    const bool inForce = processor.presetLocksChanged.load() && processor.presetLockList.isNotEmpty()
                         && currentPresetName() == processor.presetLockName;
    // This acts only when that condition changes, so locks set by hand later are not overwritten
    // on every press.
    if (inForce == presetLockNameMatches)
        return;

    presetLockNameMatches = inForce;
    // When the preset's locks lose force, the locks are cleared only if the preset had actually
    // applied some.
    if (inForce)
        applyNodeLocks (processor.presetLockList);
    else if (presetLocksApplied)
        applyNodeLocks ({});
}

void SpectrumDisplay::refreshGpLock()
{
    // Drops a peak lock once there is no peak node left for it to hold.
    if (lockGp && ! ghostDotAvailable())
    {
        lockGp = false;
        applyLockFocus();
    }
}

void SpectrumDisplay::setBandListen (bool on)
{
    // Only switching band listen on is remembered; switching it off here leaves bandListenSetHere
    // as it was.
    processor.published.bandListenOn.store (on);
    if (on)
        bandListenSetHere = true;
}

//==============================================================================
bool SpectrumDisplay::startBump (bool collidingNow, int node, int other)
{
    // A bump starts only on the rising edge of a collision while armed. A node held pressed
    // against its neighbour bumps once, and bumps again only after the two move apart.
    const bool starts = collidingNow && ! colliding && bumpArmed;
    colliding = collidingNow;
    if (! starts)
        return false;

    bumpNode = node;
    bumpOther = other;
    // A bump started here clears the group flags; dragGroup sets them after a start that succeeds.
    bumpGroupLc = bumpGroupAir = bumpGroupGp = false;
    // The start time is clamped to at least 1, so a bump that has started never records 0.
    bumpStartMs = std::max ((juce::uint32) 1, clock.wallMs());
    repaint();
    return true;
}

// A drag opens one gesture for each parameter it may move, switching its band on first, so the
// host records the whole drag as one change of each.
void SpectrumDisplay::openLowCutGestures()
{
    // A switched-off band is switched on first, as a gesture of its own, so dragging its node
    // brings the band back.
    if (! isOn (eqLcOn))
        morva::setPlainValueAsGesture (eqLcOn, 1.0f);
    beginDragGesture (eqFreq);
    beginDragGesture (eqQ);
}

void SpectrumDisplay::openAirGestures()
{
    if (! isOn (eqAirOn))
        morva::setPlainValueAsGesture (eqAirOn, 1.0f);
    beginDragGesture (eqAirFreq);
    beginDragGesture (eqAirGain);
    beginDragGesture (eqAirSlope);
}

void SpectrumDisplay::openPeakGestures()
{
    beginDragGesture (gpFreq);
    beginDragGesture (gpGain);
    beginDragGesture (gpQ);
}

void SpectrumDisplay::startGroupDrag (bool fine)
{
    // The editor's hook runs before any parameter gesture opens.
    if (onNodeGrab)
        onNodeGrab();

    // A peak lock whose band is off is dropped, so the group never moves a band that is switched
    // off.
    if (lockGp && ! isOn (gpOn))
    {
        lockGp = false;
        applyLockFocus();
    }

    // Start values are reset so that a member left out of the group carries nothing over from an
    // earlier drag.
    groupLcX0 = groupAirX0 = groupGpX0 = groupAirGain0 = groupGpGain0 = groupLcSlope0 = groupAirSlope0 = 0.0f;
    groupGpQ0 = 1.0f;
    groupLc = lockLc;
    groupAir = lockAir;
    groupGp = lockGp && gpShown();
    groupFine = fine;
    groupAirSlope = false;
    dragMode = 4;
    groupStarted = true;

    if (groupLc)
    {
        openLowCutGestures();
        groupLcX0 = lcNode.x;
        groupLcSlope0 = normalisedValue (eqQ);
    }

    if (groupAir)
    {
        openAirGestures();
        groupAirSlope0 = normalisedValue (eqAirSlope);
        groupAirX0 = airNode.x;
        groupAirGain0 = morva::plainValueOf (eqAirGain, 0.0f);
        // A fine (Ctrl) group changes the air slope only when the air gain is below about -0.05
        // dB, the same rule grabAirNode uses.
        groupAirSlope = fine && eqAirSlope != nullptr && groupAirGain0 < -0.05f;
    }

    if (groupGp)
    {
        // A muted peak is unmuted before its drag gestures open.
        if (isOn (gpMute))
            morva::setPlainValueAsGesture (gpMute, 0.0f);
        openPeakGestures();
        groupGpX0 = gpNode.x;
        groupGpGain0 = morva::plainValueOf (gpGain, 0.0f);
        groupGpQ0 = morva::plainValueOf (gpQ, 1.0f);
    }

    // Only neighbours outside the group bind a member, because members shift together and cannot
    // meet. Air is bound by an active low cut at or left of it, or by a shown peak at or left of
    // it; the low cut is bound by an active air node at or right of it.
    airBoundByLc = groupAir && ! groupLc && lcNodeActive && groupAirX0 >= lcNode.x;
    airBoundByGp = groupAir && ! groupGp && gpNodeActive && gpShown() && gpNode.x <= groupAirX0;
    lcBoundByAir = groupLc && ! groupAir && airNodeActive && airNode.x >= groupLcX0;
    // A group that starts within pressGap of a binding neighbour counts as already colliding, so
    // it does not bump until the two part.
    colliding = (airBoundByLc && groupAirX0 <= lcNode.x + pressGap) || (airBoundByGp && groupAirX0 <= gpNode.x + pressGap);
    bumpArmed = true;
    repaint();
}

//==============================================================================
void SpectrumDisplay::mouseDown (const juce::MouseEvent& e)
{
    // A press that arrives without the release of the previous one closes what that one opened.
    endDragGestures();
    // These are cleared before any checks, so a press that returns early leaves mouseDrag with
    // nothing to do.
    dragMode = 0;
    groupDragPending = false;

    // Preset locks and the peak lock are brought up to date before any hit is counted.
    refreshPresetLocks();
    if (lockGp && ! ghostDotAvailable())
    {
        lockGp = false;
        applyLockFocus();
    }

    const int hit = nodeAt (e.getPosition());
    const bool right = e.mods.isRightButtonDown();
    const bool alt = e.mods.isAltDown();

    // A left press on a node goes to the lock logic first; Alt on the peak skips it and toggles
    // band listen instead.
    if (hit != noNode && ! right && ! (hit == peakNode && alt) && pressWithLocks (e, hit))
        return;
    // pressPeakBand takes every left press on the peak, and it may place a new band on a miss.
    // Anything that passes is the low cut, the air band or an empty press.
    if (! right && pressPeakBand (e, hit, alt))
        return;

    if (right)
    {
        if (hit != noNode)
            toggleNodeSwitch (hit);
        return;
    }
    // A left press on empty space that did not create a band clears every lock.
    if (hit == noNode)
    {
        clearLocks();
        return;
    }

    dragMode = hit;
    if (onNodeGrab)
        onNodeGrab();
    // Only the low cut or the air node can reach this point; a press on the peak has already
    // returned.
    if (hit == airBandNode)
        grabAirNode (e.mods.isCtrlDown());
    else
        grabLowCutNode (e);
    // Arming happens after grabLowCutNode's first drag call, so that call records any contact
    // without starting a bump.
    bumpArmed = true;
}

bool SpectrumDisplay::pressWithLocks (const juce::MouseEvent& e, int hit)
{
    const bool ctrl = e.mods.isCtrlDown();
    if (e.mods.isShiftDown())
    {
        if (hit == lowCutNode)
            lockLc = ! lockLc;
        else if (hit == airBandNode)
            lockAir = ! lockAir;
        else
            lockGp = ! (lockGp && gpShown());

        presetLocksApplied = false;
        processor.presetLocksChanged.store (false);
        applyLockFocus();

        // Shift toggles the node's lock. If the pressed node is now locked and at least two locks
        // count, a group drag is armed; it starts only on the first move, so a plain Shift-click
        // just toggles the lock.
        const bool armed = lockCounts (hit) && countingLocks() >= 2;
        dragMode = armed ? 4 : 0;
        groupDragPending = armed;
        groupPendingFine = ctrl;
        return true;
    }

    // Pressing an unlocked node releases every lock and drags that node alone. A locked node with
    // no second counted lock is also dragged alone.
    if (! lockCounts (hit))
    {
        clearLocks();
        return false;
    }
    if (countingLocks() < 2)
        return false;
    startGroupDrag (ctrl);
    return true;
}

bool SpectrumDisplay::pressPeakBand (const juce::MouseEvent& e, int hit, bool alt)
{
    if (hit == peakNode && alt)
    {
        // When band listen is switched on, its frequency and Q are seeded from the peak band, with
        // Q at least 0.5; switching it off leaves both values unchanged.
        if (! processor.published.bandListenOn.load())
        {
            processor.published.bandListenFreq.store (morva::plainValueOf (gpFreq, 1000.0f));
            processor.published.bandListenQ.store (std::max (morva::plainValueOf (gpQ, 1.2f), 0.5f));
        }
        setBandListen (! processor.published.bandListenOn.load());
        dragMode = 0;
        repaint();
        return true;
    }

    if (hit == peakNode)
    {
        if (onNodeGrab)
            onNodeGrab();
        if (isOn (gpMute))
            morva::setPlainValueAsGesture (gpMute, 0.0f);
        grabPeak (e);
        // The peak moves to the pointer at once: its frequency comes from x and its gain from y.
        dragPeak (e);
        return true;
    }

    // A press on the 0 dB line while the band is off places a new band there.
    const bool onZeroLine = std::abs (e.position.y - dbToY (0.0f)) <= 6.0f && plotArea.contains (e.position);
    // A new band is placed only when the band is off, no node was hit, and the press lies within 6
    // px of the 0 dB line inside the plot.
    if (isOn (gpOn) || hit != noNode || ! onZeroLine)
        return false;

    // Each write is a gesture of its own, so the host records the new band.
    morva::setPlainValueAsGesture (gpFreq, juce::jlimit (30.0f, 18000.0f, xToFrequency (e.position.x)));
    morva::setPlainValueAsGesture (gpGain, 0.0f);
    morva::setPlainValueAsGesture (gpMute, 0.0f);
    morva::setPlainValueAsGesture (gpOn, 1.0f);
    // The new band starts unlocked.
    if (lockGp)
    {
        lockGp = false;
        applyLockFocus();
    }
    // The press carries on as a drag of the new band.
    grabPeak (e);
    repaint();
    return true;
}

void SpectrumDisplay::grabPeak (const juce::MouseEvent& e)
{
    dragMode = 3;
    lastDragY = e.position.y;
    openPeakGestures();
}

void SpectrumDisplay::toggleNodeSwitch (int hit)
{
    // The peak node mutes its band; the other two switch theirs.
    if (hit == peakNode)
    {
        morva::setPlainValueAsGesture (gpMute, isOn (gpMute) ? 0.0f : 1.0f);
    }
    else
    {
        auto* bandSwitch = hit == airBandNode ? eqAirOn : eqLcOn;
        morva::setPlainValueAsGesture (bandSwitch, isOn (bandSwitch) ? 0.0f : 1.0f);
    }
    dragMode = 0;
    repaint();
}

void SpectrumDisplay::grabAirNode (bool ctrl)
{
    openAirGestures();
    airSlopeAtGrab = normalisedValue (eqAirSlope);
    airGainAtGrab = morva::plainValueOf (eqAirGain, 0.0f);
    // Ctrl drags the air slope only for a cut (gain below about -0.05 dB); otherwise Ctrl gives
    // the normal gain and frequency drag.
    airSlopeDrag = ctrl && airGainAtGrab < -0.05f;
    grabNodeX = airNode.x;
    // Binding is fixed at grab time: an active neighbour at or left of the air node becomes a
    // floor that the air node cannot pass.
    airBoundByLc = lcNodeActive && airNode.x >= lcNode.x;
    airBoundByGp = gpNodeActive && gpShown() && airNode.x >= gpNode.x;
    colliding = (airBoundByLc && airNode.x <= lcNode.x + pressGap) || (airBoundByGp && airNode.x <= gpNode.x + pressGap);
}

void SpectrumDisplay::grabLowCutNode (const juce::MouseEvent& e)
{
    openLowCutGestures();
    lcSlopeAtGrab = normalisedValue (eqQ);
    grabNodeX = lcNode.x;
    // The low cut is bound only by an active air node at or to its right.
    lcBoundByAir = airNodeActive && lcNode.x <= airNode.x;
    colliding = false;
    // A node grabbed against its neighbour bumps only when a drag brings them together.
    bumpArmed = false;
    dragLowCut (e);
}

//==============================================================================
void SpectrumDisplay::dragPeak (const juce::MouseEvent& e)
{
    const float y = e.position.y;

    if (e.mods.isCtrlDown())
    {
        // Q follows vertical motion. With gain at or above 0 dB, moving up 10 px multiplies Q by
        // exp(-0.2), about 0.82; for a cut the direction flips. Q stays within 0.35..8.
        const float d = morva::plainValueOf (gpGain, 0.0f) >= 0.0f ? lastDragY - y : y - lastDragY;
        morva::setPlainValue (gpQ, juce::jlimit (0.35f, 8.0f, morva::plainValueOf (gpQ, 1.2f) * std::exp (-0.02f * d)));
    }
    else
    {
        // The display's scale (12 dB per half height), so the dot stays under the pointer.
        const float half = std::max (plotArea.getHeight() / 2.0f, 1.0f);
        // On a 200 px plot, half is 100 px, so a pointer 50 px above the centre gives 6 dB. Gain
        // is clamped to ±12 dB and frequency to 30 Hz..18 kHz.
        morva::setPlainValue (gpFreq, juce::jlimit (30.0f, 18000.0f, xToFrequency (e.position.x)));
        morva::setPlainValue (gpGain, juce::jlimit (-12.0f, 12.0f, 12.0f * (plotArea.getCentreY() - y) / half));
    }

    lastDragY = y;
    repaint();
}

void SpectrumDisplay::dragLowCut (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown())
    {
        const float dy = e.position.y - e.mouseDownPosition.y;
        // The slope moves relative to its value at grab: 50 px down lowers it by 0.3.
        setNormalised (eqQ, juce::jlimit (0.0f, 1.0f, lcSlopeAtGrab - slopePerPixel * roundedPixels (dy)));
    }
    else
    {
        float x = e.position.x;
        if (lcBoundByAir)
        {
            // The low cut stops nodeGap short of the air node. If it was grabbed closer than that,
            // it stops at its grab position instead, so it never jumps back.
            const float limit = std::max (grabNodeX, airNode.x - nodeGap);
            // There is no bump once the limit reaches the 1 kHz end of the low cut's range, where
            // the frequency clamp stops the node anyway.
            startBump (x > limit && limit < frequencyToX (1000.0f), lowCutNode, airBandNode);
            x = std::min (x, limit);
        }
        morva::setPlainValue (eqFreq, juce::jlimit (20.0f, 1000.0f, xToFrequency (x)));
    }
    repaint();
}

void SpectrumDisplay::dragAir (const juce::MouseEvent& e)
{
    const float dx = e.position.x - e.mouseDownPosition.x;
    const float dy = e.position.y - e.mouseDownPosition.y;

    if (airSlopeDrag)
    {
        setNormalised (eqAirSlope, juce::jlimit (0.0f, 1.0f, airSlopeAtGrab - slopePerPixel * roundedPixels (dy)));
    }
    else
    {
        // Gain follows vertical motion from the press at 15 dB per half plot height, starting from
        // the gain at grab. With half = 100 px, moving 40 px up adds 6 dB.
        const float gain = juce::jlimit (-15.0f, 15.0f, airGainAtGrab - 15.0f * dy / std::max (plotArea.getHeight() / 2.0f, 1.0f));

        float floor = -1.0e9f;
        int other = 0;
        if (airBoundByLc)
        {
            floor = std::min (grabNodeX, lcNode.x + nodeGap);
            other = lowCutNode;
        }
        // When both neighbours bind the air node, the higher floor wins and names the neighbour
        // that bumps.
        if (airBoundByGp && std::min (grabNodeX, gpNode.x + nodeGap) > floor)
        {
            floor = std::min (grabNodeX, gpNode.x + nodeGap);
            other = peakNode;
        }

        const float x = grabNodeX + dx;
        // There is no bump when the floor lies at or left of 20 Hz, where the frequency clamp
        // stops the node anyway.
        startBump (x < floor && frequencyToX (20.0f) < floor, airBandNode, other);
        morva::setPlainValue (eqAirFreq, juce::jlimit (20.0f, 20000.0f, xToFrequency (std::max (floor, x))));
        morva::setPlainValue (eqAirGain, gain);
    }
    repaint();
}

void SpectrumDisplay::dragGroup (const juce::MouseEvent& e)
{
    const float dx = e.position.x - e.mouseDownPosition.x;
    const float dy = e.position.y - e.mouseDownPosition.y;
    // A grouped peak moves only while its band is on, and this is checked on every drag event.
    const bool gpMember = groupGp && isOn (gpOn);

    if (groupFine)
    {
        // In fine mode, vertical motion changes only slopes and Q; frequencies and gains stay
        // where they are.
        const float d = -slopePerPixel * roundedPixels (dy);
        if (groupLc)
            setNormalised (eqQ, juce::jlimit (0.0f, 1.0f, groupLcSlope0 + d));
        if (groupAir && groupAirSlope)
            setNormalised (eqAirSlope, juce::jlimit (0.0f, 1.0f, groupAirSlope0 + d));
        if (gpMember)
        {
            // Q follows the same rule as dragPeak, measured from the press and using the gain at
            // grab.
            float s = e.mouseDownPosition.y - e.position.y;
            if (groupGpGain0 < 0.0f)
                s = -s;
            morva::setPlainValue (gpQ, juce::jlimit (0.35f, 8.0f, groupGpQ0 * std::exp (-0.02f * s)));
        }
        repaint();
        return;
    }

    // One gain offset is shared by air and peak, at 15 dB per half plot height.
    const float gainOffset = -15.0f * dy / std::max (plotArea.getHeight() / 2.0f, 1.0f);

    // The shift that keeps every member inside its frequency range (a member already outside
    // never jumps back).
    float lower = -infinity, upper = infinity;
    // For example, with x0 = 100 and 20 Hz at x = 40, lower becomes at most -60. A member already
    // left of its lowest x gives 0: it cannot move further out but is not pushed back in.
    auto limitMember = [&] (float x0, float lowestHz, float highestHz)
    {
        lower = std::max (lower, std::min (0.0f, frequencyToX (lowestHz) - x0));
        upper = std::min (upper, std::max (0.0f, frequencyToX (highestHz) - x0));
    };
    if (groupLc)
        limitMember (groupLcX0, 20.0f, 1000.0f);
    if (gpMember)
        limitMember (groupGpX0, 30.0f, 18000.0f);
    if (groupAir)
        limitMember (groupAirX0, 20.0f, 20000.0f);

    // The air band stops short of a low cut or Vuvir Ede outside the group, and the low cut short
    // of an air band outside it.
    float airFloor = -infinity;
    int airOther = 0;
    if (groupAir)
    {
        float floorX = -infinity;
        if (airBoundByLc)
        {
            floorX = std::min (groupAirX0, lcNode.x + nodeGap);
            airOther = lowCutNode;
        }
        if (airBoundByGp && std::min (groupAirX0, gpNode.x + nodeGap) > floorX)
        {
            floorX = std::min (groupAirX0, gpNode.x + nodeGap);
            airOther = peakNode;
        }
        // The air floor is expressed as a shift from the air node's start position, like lcCeiling
        // below.
        airFloor = floorX - groupAirX0;
    }

    const float lcCeiling = lcBoundByAir ? std::max (groupLcX0, airNode.x - nodeGap) - groupLcX0 : infinity;

    // A bump is reported only when it is the neighbour, not a member's frequency range, that stops
    // the group.
    const bool airHits = dx < airFloor && airFloor > lower;
    const bool lcHits = dx > lcCeiling && lcCeiling < upper;
    if (startBump (airHits || lcHits, airHits ? (int) airBandNode : (int) lowCutNode, airHits ? airOther : (int) airBandNode))
    {
        bumpGroupLc = groupLc;
        bumpGroupAir = groupAir;
        bumpGroupGp = gpMember;
    }

    const float lo = std::max (airFloor, lower);
    // hi is kept at or above lo so the clamp stays ordered. For example, lo = -60, hi = 30 and dx
    // = -80 give a shift of -60.
    const float hi = std::max (std::min (lcCeiling, upper), lo);
    const float shift = dx < lo ? lo : std::min (hi, dx);

    float gainLow = -infinity, gainHigh = infinity;
    auto limitGain = [&] (float start, float limit)
    {
        // For example, air starting at 10 dB with a limit of 15 allows offsets from -25 to +5. A
        // member already beyond its limit allows no further outward move.
        gainLow = std::max (gainLow, std::min (0.0f, -limit - start));
        gainHigh = std::min (gainHigh, std::max (0.0f, limit - start));
    };
    if (groupAir)
        limitGain (groupAirGain0, 15.0f);
    if (gpMember)
        limitGain (groupGpGain0, 12.0f);
    const float offset = juce::jlimit (std::min (gainLow, gainHigh), gainHigh, gainOffset);

    if (groupLc)
        morva::setPlainValue (eqFreq, juce::jlimit (20.0f, 1000.0f, xToFrequency (groupLcX0 + shift)));
    if (groupAir)
    {
        morva::setPlainValue (eqAirFreq, juce::jlimit (20.0f, 20000.0f, xToFrequency (groupAirX0 + shift)));
        morva::setPlainValue (eqAirGain, juce::jlimit (-15.0f, 15.0f, groupAirGain0 + offset));
    }
    if (gpMember)
    {
        morva::setPlainValue (gpFreq, juce::jlimit (30.0f, 18000.0f, xToFrequency (groupGpX0 + shift)));
        morva::setPlainValue (gpGain, juce::jlimit (-12.0f, 12.0f, groupGpGain0 + offset));
    }
    repaint();
}

void SpectrumDisplay::mouseDrag (const juce::MouseEvent& e)
{
    switch (dragMode)
    {
        case 1: dragLowCut (e); break;
        case 2: dragAir (e); break;
        case 3: dragPeak (e); break;
        case 4:
            if (groupDragPending)
            {
                // A pending group drag starts only once the pointer has moved about one pixel from
                // the press.
                if (juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition)) < 1)
                    return;
                groupDragPending = false;
                startGroupDrag (groupPendingFine);
            }
            dragGroup (e);
            break;
        default: break;
    }
}

void SpectrumDisplay::mouseUp (const juce::MouseEvent&)
{
    endDragGestures();

    // Every group value is reset, so the next press starts from a clean state.
    groupLc = groupAir = groupGp = groupFine = groupAirSlope = false;
    groupLcX0 = groupAirX0 = groupGpX0 = groupAirGain0 = groupGpGain0 = groupLcSlope0 = groupAirSlope0 = 0.0f;
    groupGpQ0 = 1.0f;
    groupStarted = false;
    groupDragPending = false;
    dragMode = 0;
}

void SpectrumDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isShiftDown())
        return;

    // The framework reports the double click after the second release, when the press's
    // gestures are already closed: each reset is a gesture of its own.
    const int hit = nodeAt (e.getPosition());
    // Double-clicking the peak switches its band off, hides its node at once (gpShown becomes
    // false), ends band listen and drops its lock.
    if (hit == peakNode)
    {
        morva::setPlainValueAsGesture (gpOn, 0.0f);
        gpNode = { -100.0f, -100.0f };
        processor.published.bandListenOn.store (false);
        if (lockGp)
        {
            lockGp = false;
            applyLockFocus();
        }
        repaint();
    }
    else if (hit == airBandNode)
    {
        // The air band resets to 0 dB gain, the slope's default and 2000 Hz. A double click on the
        // low cut does nothing.
        morva::setPlainValueAsGesture (eqAirGain, 0.0f);
        if (eqAirSlope != nullptr)
            morva::setPlainValueAsGesture (eqAirSlope, eqAirSlope->convertFrom0to1 (eqAirSlope->getDefaultValue()));
        morva::setPlainValueAsGesture (eqAirFreq, 2000.0f);
        repaint();
    }
}

bool SpectrumDisplay::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Escape with no Shift, Ctrl or Alt clears the locks only while one is set; otherwise it
    // returns false so the key goes elsewhere.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown()
        && (lockLc || lockAir || lockGp))
    {
        clearLocks();
        return true;
    }
    return false;
}
