#pragma once

#include "AirBandFilter.h"
#include "LowCutFilter.h"
#include "SmoothedAirBand.h"
#include "VuvirEdePeak.h"

#include <algorithm>
#include "WideLoop.h"

#include <array>
#include <cstddef>

namespace morva::dsp
{

/** What the tone stage reads once per block: the parameter values as they stand, and AUTO EQ's
    current proposals, which replace them while AUTO EQ supplies them. */
struct ToneStageSettings
{
    bool on = true;                  // eq_on
    bool lowCutOn = true;            // eq_lc_on
    double lowCutHz = 20.0;          // eq_freq
    double lowCutSlope = 1.2;        // eq_q, 0.5..1.5
    bool airOn = true;               // eq_air_on
    double airHz = 2000.0;           // eq_air_freq
    double airGainDb = 0.0;          // eq_air_gain
    double airSlope = 0.0;           // eq_air_slope, 0..1
    bool peakOn = false;             // gp_on
    bool peakMute = false;           // gp_mute
    double peakHz = 1000.0;          // gp_freq
    double peakGainDb = 0.0;         // gp_gain
    double peakQ = 1.2;              // gp_q

    bool autoEq = false;             // eq_auto: AUTO EQ supplies the low cut
    double autoEqLowCutHz = 20.0;    // autoEqFreq
    bool autoEqPeakPhase = false;    // autoEqGpMode == 2: AUTO EQ supplies the peak
    double autoEqPeakHz = 1000.0;    // autoEqGpFreq
    double autoEqPeakGainDb = 0.0;   // autoEqGpGain
    double autoEqPeakQ = 2.2;        // autoEqGpQ
    bool autoEqAir = false;          // autoEqTargetValid: AUTO EQ supplies the air band
    double autoEqAirHz = 2000.0;     // autoEqAirFreq
    double autoEqAirGainDb = 0.0;    // autoEqAirGain
    double autoEqAirSlope = 0.0;     // autoEqAirSlope
};

/** The tone stage of both channels: low cut (a pre-compressor set and a post-compressor set with
    their own state), the air band in its two realisations with the 20 ms cross-fade between them
    (state-variable below 1 kHz, direct form at and above), and the Vuvir Ede peak band, with the
    per-block control that redesigns them only when their inputs move.

    Call prepare() outside the audio thread, updateBlock() once before each block, process()
    per sample frame before the compressor and processPostLowCut() after it, reset() when the
    rack restarts after a pause. */
class ToneStage
{
public:
    static constexpr int maxChannels = 2;
    /** The low cut runs only above this frequency (the single-precision value of 20.05 Hz, so a
        parameter value read as a float compares the same way everywhere). */
    static constexpr double lowCutActiveHz = (double) 20.05f;
    static constexpr double airCrossoverHz = 1000.0;
    static constexpr double crossfadeSeconds = 0.02;

    void prepare (double sampleRate) noexcept;

    /** Clears every filter state; the air cross-fade jumps to its target, the state-variable
        air band takes its targets at once and the peak band takes the next block's. Settings in
        use are kept. */
    void reset() noexcept;

    void updateBlock (const ToneStageSettings& settings) noexcept;

    /** Low cut, air band and peak on the first numChannels of (left, right); nothing while the
        stage is off. */
    inline void process (double& left, double& right, int numChannels) noexcept
    {
        processBlock (&left, &right, 1, numChannels);
    }

    /** process() on each sample frame of a block. With no section working (the default: low
        cut at 20 Hz, air band at 0 dB and slope 0, no peak) the stage is an identity and the
        block is left as it is. Otherwise each section runs over the block in turn: every filter
        still sees the same samples in the same order. */
    void processBlock (double* left, double* right, int n, int numChannels) noexcept
    {
        if (! on || ! (lowCutActive || airActive || peak.isProcessing()))
            return;

        for (int start = 0; start < n; start += chunk)
        {
            const int m = n - start < chunk ? n - start : chunk;

            if (airActive)
            {
                for (int i = 0; i < m; ++i)
                {
                    crossfade = crossfadeTarget > crossfade ? std::min (crossfade + crossfadeStep, crossfadeTarget)
                                                            : std::max (crossfade - crossfadeStep, crossfadeTarget);
                    crossfadeRun[(std::size_t) i] = crossfade;
                }
            }

            if (numChannels > 1)
                runStereo (left + start, right + start, m);
            else
                runMono (left + start, m);
        }
    }

    /** processPostLowCut() on each sample frame of a block. */
    void processPostLowCutBlock (double* left, double* right, int n, int numChannels) noexcept
    {
        if (! lowCutActive)
            return;

        if (numChannels > 1)
        {
            runPostLowCutStereo (left, right, n);
            return;
        }
        for (int i = 0; i < n; ++i)
            left[i] = lowCutPost[0].process (left[i]);
    }

    /** The second low cut, after the compressor: same frequency and slope, own state. */
    inline void processPostLowCut (double& left, double& right, int numChannels) noexcept
    {
        processPostLowCutBlock (&left, &right, 1, numChannels);
    }

    bool isOn() const noexcept { return on; }
    /** Low-cut frequency in use this block (the parameter, or AUTO EQ's while it supplies it). */
    double getLowCutFrequency() const noexcept { return lowCutHz; }
    bool isLowCutActive() const noexcept { return lowCutActive; }
    bool isAirActive() const noexcept { return airActive; }
    /** 0: direct-form air band, 1: state-variable air band. */
    double getAirCrossfade() const noexcept { return crossfade; }

    const LowCutFilter& getLowCutPre (int channel) const noexcept { return lowCutPre[(std::size_t) channel]; }
    const AirBandFilter& getAirBand (int channel) const noexcept { return airBand[(std::size_t) channel]; }
    const SmoothedAirBand& getSmoothedAirBand (int channel) const noexcept { return smoothedAirBand[(std::size_t) channel]; }
    const VuvirEdePeak& getPeak() const noexcept { return peak; }

private:
    std::array<LowCutFilter, maxChannels> lowCutPre, lowCutPost;
    std::array<AirBandFilter, maxChannels> airBand;
    std::array<SmoothedAirBand, maxChannels> smoothedAirBand;
    VuvirEdePeak peak;

    double sampleRate = 48000.0;
    double lastLowCutHz = -1.0, lastLowCutAmount = -1.0;
    double lastAirHz = -1.0, lastAirGainDb = 0.0, lastAirSlope = 0.0;
    double crossfade = 0.0, crossfadeTarget = 0.0, crossfadeStep = 1.0;
    bool crossfadeSnap = true;
    bool airUpdatePending = false;
    bool lastOn = false;

    // This block's decisions.
    bool on = false, lowCutActive = false, airActive = false;
    double lowCutHz = 20.0;

    static constexpr int chunk = 64;
    std::array<double, chunk> crossfadeRun {};
    std::array<std::array<double, chunk>, maxChannels> smoothedRun {};

    void clearAllStates() noexcept;
    void clearTinyStates() noexcept;

    // A stretch of the block, one channel, each section over the stretch in turn.
    void runMono (double* x, int m) noexcept;
    // Both channels: every section of the low cut, the air band's two realisations and the peak
    // runs side by side in lanes.
    BASELINE_VERSION void runStereo (double* left, double* right, int m) noexcept;
    BASELINE_VERSION void runPostLowCutStereo (double* left, double* right, int n) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void runStereo (double* left, double* right, int m) noexcept;
    AVX2_VERSION void runPostLowCutStereo (double* left, double* right, int n) noexcept;
#endif
    // E: the version's machine vector (four lanes pipeline the low cut).
    template <typename E>
    LANES_INLINE void stereoLanes (double* left, double* right, int m) noexcept;
    LANES_INLINE void runSmoothedAir (const double* left, const double* right, int m) noexcept;
    template <typename E>
    LANES_INLINE void postLowCutLanes (double* left, double* right, int n) noexcept;
};

} // namespace morva::dsp
