/*
 * Allocates and zeroes both dry rings and rewinds their write index.
 */
#include "DryHistory.h"

namespace morva::dsp
{

void DryHistory::prepare()
{
    left.assign ((std::size_t) ringLength, 0.0f);
    right.assign ((std::size_t) ringLength, 0.0f);
    writeIndex = 0;
}

} // namespace morva::dsp
