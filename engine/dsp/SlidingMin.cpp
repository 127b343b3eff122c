#include "SlidingMin.h"

namespace morva::dsp
{

void SlidingMin::prepare (int windowLength)
{
    // A window of w indices holds at most w entries, plus the one pushed before the front
    // is trimmed; the ring is a power of two so wrapping is a mask.
    int size = 4;
    while (size < windowLength + 2)
        size *= 2;

    entries.assign ((size_t) size, Entry { 1.0, 0 });
    slots = entries.data();
    mask = size - 1;
    reset();
}

} // namespace morva::dsp
