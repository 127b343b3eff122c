#pragma once

#include "engine/dsp/AirBandFilter.h"
#include "engine/dsp/Biquad.h"
#include "engine/dsp/LowCutFilter.h"

namespace morva::look
{

/** The tone stage's magnitude response as the processing really runs it, for the spectrum
    display's curve: the low cut's four sections with their slope blend, heard twice (before and
    after the compressor); the air band's shelf or its hi-cut blend; the Vuvir Ede's peaking
    section. Each part is evaluated from the engine's own filter designs, so the drawn curve
    cannot drift from the sound. No allocation; message thread. */
class ToneCurveResponse
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;

        bool lowCutOn = false;
        double lowCutHz = 20.0;
        double lowCutAmount = 0.7;   // eq_q - 0.5, 0..1

        bool airOn = false;
        double airHz = 2000.0;
        double airGainDb = 0.0;
        double airSlope = 0.0;       // 0..1

        bool peakOn = false;         // shown and not muted
        double peakHz = 1000.0;
        double peakGainDb = 0.0;
        double peakQ = 1.0;
    };

    /** Takes new settings and redesigns the parts whose inputs changed. */
    void setSettings (const Settings& newSettings) noexcept;

    const Settings& getSettings() const noexcept { return settings; }

    /** The low cut's two passes in dB at f (0 while the low cut is off or at 20 Hz). */
    double lowCutDb (double frequency) const noexcept;
    /** The air band in dB at f (0 while it is off or its gain is 0 dB). */
    double airDb (double frequency) const noexcept;
    /** The Vuvir Ede in dB at f (0 while it is off, muted or flat). */
    double peakDb (double frequency) const noexcept;
    /** The peaking section alone, whatever its switch: the band-listen view draws it. */
    double peakShapeDb (double frequency) const noexcept;

    /** The sum of the three, unclamped. */
    double totalDb (double frequency) const noexcept
    {
        return lowCutDb (frequency) + airDb (frequency) + peakDb (frequency);
    }

    bool isLowCutActive() const noexcept { return lowCutActive; }
    bool isAirActive() const noexcept { return airActive; }
    bool isPeakActive() const noexcept { return peakActive; }

private:
    Settings settings;
    dsp::LowCutFilter lowCut;
    dsp::AirBandFilter air;
    dsp::Biquad peak;
    bool lowCutActive = false, airActive = false, peakActive = false;
    bool designed = false;

    double omegaOf (double frequency) const noexcept;
};

} // namespace morva::look
