#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace morva::dsp
{

/** Spreads the energy of a stereo signal over 91 positions for the stereo scope, the way a
    goniometer would show it on a half disc: position 0 is hard left of the half disc (a side
    signal leaning left), 45 the centre (mono), 90 the right end. A signal in the left channel
    only sits half way out (about position 22), out-of-phase material reaches the ends, and
    decorrelated material widens the span around its centre.

    Call order: prepare() off the audio thread; per block beginBlock() (and clearStereoField()
    when the editor asked for it); process() on every output pair; endBlock() after the loop,
    then read getSlowDb() / getFastDb() for publication. Audio thread only. */
class StereoField
{
public:
    static constexpr int numPositions = 91;
    static constexpr int centrePosition = 45;

    void prepare (double fs) noexcept;

    /** Forgets every measured energy (the editor's clear request, and prepare). */
    void clearStereoField() noexcept;

    /** Forgets everything it measured, its smoothed powers and held peak too: a field that
        starts again after it was not computed for a while shows nothing from before. */
    void restart() noexcept;

    /** Starts a block: clears the block maxima that feed the fast view. */
    void beginBlock() noexcept;

    void process (double left, double right) noexcept;

    /** process() on each pair of a block. */
    void processBlock (const double* left, const double* right, int n) noexcept;

    /** Lets the fast view decay over the block's length (18 ms time constant) and folds the
        block's maxima into it. */
    void endBlock (int numSamples) noexcept;

    /** Energies in dB (10 log10 (1e-12 + energy)); slow holds the largest since the last clear. */
    double getSlowDb (int position) const noexcept;
    double getFastDb (int position) const noexcept;

    double getSlowEnergy (int position) const noexcept { return slow[(std::size_t) position]; }
    double getFastEnergy (int position) const noexcept { return fast[(std::size_t) position]; }
    int getHopLength() const noexcept { return hopLength; }

private:
    void closeHop() noexcept;
    void spreadHop (double hopPeak) noexcept;

    std::array<double, numPositions> slow {}, fast {}, blockMax {};

    double sumMid = 0.0, sumSide = 0.0, sumProduct = 0.0, hopPeak = 0.0;
    double midPower = 0.0, sidePower = 0.0, product = 0.0;
    double heldPeak = 0.0;
    int32_t hopCounter = 0, hopLength = 240;
    double sampleRate = 48000.0;
};

} // namespace morva::dsp
