#include "ToneStage.h"

#include "DspMath.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double lowCutFrequencyStep = 0.01;
    constexpr double lowCutAmountStep = 0.001;
    constexpr double airFrequencyStep = 0.5;
    constexpr double airGainStep = 0.001;
    constexpr double airSlopeStep = 0.0005;
    constexpr double airActiveGainDb = 0.001;
    constexpr double airActiveSlope = 0.0005;
}

void ToneStage::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (auto& a : airBand)
    {
        a.setSampleRate (sampleRate);
        a.updateCoefficients();
        a.reset();
    }

    for (auto& s : smoothedAirBand)
    {
        s.setSampleRate (sampleRate);
        s.reset();
    }

    crossfadeStep = 1.0 / std::max (crossfadeSeconds * sampleRate, 1.0);
    crossfadeSnap = true;

    for (auto* set : { &lowCutPre, &lowCutPost })
    {
        for (auto& f : *set)
        {
            f.setSampleRate (sampleRate);
            f.setup (f.getFrequency(), f.getAmount());
            f.reset();
        }
    }
    lastLowCutHz = -1.0;

    peak.prepare (sampleRate);
    peak.restart();
}

void ToneStage::reset() noexcept
{
    for (auto& a : airBand)
        a.reset();
    for (auto& s : smoothedAirBand)
        s.reset();
    crossfade = crossfadeTarget;
    for (auto* set : { &lowCutPre, &lowCutPost })
        for (auto& f : *set)
            f.reset();
    peak.reset();
}

void ToneStage::clearAllStates() noexcept
{
    for (auto& a : airBand)
        a.reset();
    for (auto& s : smoothedAirBand)
    {
        s.clearState();
        s.retune();
    }
    for (auto* set : { &lowCutPre, &lowCutPost })
        for (auto& f : *set)
            f.reset();
    // The peak band restarts from silence too, whatever its own switch did meanwhile.
    peak.restart();
}

void ToneStage::clearTinyStates() noexcept
{
    for (auto& a : airBand)
        a.clearTinyStates();
    for (auto& s : smoothedAirBand)
        s.clearTinyStates();
    for (auto* set : { &lowCutPre, &lowCutPost })
        for (auto& f : *set)
            f.clearTinyStates();
    peak.clearTinyStates();
}

void ToneStage::updateBlock (const ToneStageSettings& s) noexcept
{
    clearTinyStates();

    if (s.on != lastOn)
    {
        clearAllStates();
        crossfadeSnap = true;
        lastOn = s.on;
    }

    on = s.on;
    if (! on)
    {
        lowCutActive = airActive = false;
        return;
    }

    // Low cut: eq_q 0.5..1.5 is the slope amount 0..1 (12 to 48 dB per octave).
    const double f = s.autoEq ? s.autoEqLowCutHz : s.lowCutHz;
    const double amount = clampValue (s.lowCutSlope - 0.5, 0.0, 1.0);
    if (std::abs (f - lastLowCutHz) > lowCutFrequencyStep || std::abs (amount - lastLowCutAmount) > lowCutAmountStep)
    {
        for (auto* set : { &lowCutPre, &lowCutPost })
            for (auto& filter : *set)
                filter.setup (f, amount);
        lastLowCutHz = f;
        lastLowCutAmount = amount;
    }
    lowCutHz = f;
    lowCutActive = s.lowCutOn && f > lowCutActiveHz;

    // Air band.
    const bool autoAir = s.autoEq && s.autoEqAir;
    const double airHz = autoAir ? s.autoEqAirHz : s.airHz;
    const double airGainDb = autoAir ? s.autoEqAirGainDb : s.airGainDb;
    const double airSlope = autoAir ? s.autoEqAirSlope : s.airSlope;

    if (std::abs (airHz - lastAirHz) > airFrequencyStep
        || std::abs (airGainDb - lastAirGainDb) > airGainStep
        || std::abs (airSlope - lastAirSlope) > airSlopeStep)
    {
        for (auto& band : smoothedAirBand)
            band.moveTo (airHz, airGainDb, airSlope);
        lastAirHz = airHz;
        lastAirGainDb = airGainDb;
        lastAirSlope = airSlope;
        airUpdatePending = true;
    }

    crossfadeTarget = airHz < airCrossoverHz ? 1.0 : 0.0;
    if (crossfadeSnap)
    {
        crossfade = crossfadeTarget;
        crossfadeSnap = false;
    }

    // The direct form is left alone while it is fading out, so the fade never hears it jump.
    const bool fadingToStateVariable = crossfadeTarget >= 1.0 && crossfade < 1.0;
    if (airUpdatePending && ! fadingToStateVariable)
    {
        for (auto& band : airBand)
            band.updateCoefficients (std::max (lastAirHz, airCrossoverHz), lastAirGainDb, clampValue (lastAirSlope, 0.0, 1.0));
        airUpdatePending = false;
    }

    airActive = s.airOn && (std::abs (airGainDb) > airActiveGainDb || airSlope > airActiveSlope);

    // Vuvir Ede: AUTO EQ's peak while its analysis is in the peak phase, else the user's band
    // unless muted.
    const bool autoPeak = s.autoEq && s.autoEqPeakPhase;
    if (autoPeak)
        peak.updateBlock (true, s.autoEqPeakHz, s.autoEqPeakGainDb, s.autoEqPeakQ);
    else
        peak.updateBlock (s.peakOn && ! s.peakMute, s.peakHz, s.peakGainDb, s.peakQ);
}

} // namespace morva::dsp
