#pragma once

#include "Biquad.h"
#include "TptSection.h"

namespace morva::dsp
{

/** Designs an order-N Butterworth high shelf as N/2 direct-form sections. Each section has unity
    gain at DC, so the cascade rises (or falls) by gainDb towards Nyquist. The corner is held
    below 0.49 fs. order must be even. */
void designShelfCascade (Biquad* sections, int order, double frequency, double gainDb, double sampleRate) noexcept;

/** The same shelf as N/2 trapezoidal state-variable sections. */
void designShelfCascadeTpt (TptCoefficients* sections, int order, double frequency, double gainDb, double sampleRate) noexcept;

} // namespace morva::dsp
