/*
 * Renders the chip offline into two growing sample vectors. Rendering happens in chunks of at most
 * blockSize frames, through fixed scratch buffers sized once in the constructor. After each chunk
 * the gate's clock is set to the rendered time, so cues see the session's clock rather than wall
 * time. writeWav hands the accumulated channels to writeStereoWav.
 */
#include "RenderSession.h"

#include "WavWriter.h"

#include <algorithm>
#include <cmath>

namespace morva::apurender
{

// soundCues takes a reference to cueGate; this is valid because cueGate is declared, and so built,
// before soundCues. The block size is clamped to at least 1 so the render loop always makes
// progress.
RenderSession::RenderSession (double rate, int block, const music::SongBook& songs)
    : sampleRate (rate), blockSize (std::max (block, 1)), apu (songs), soundCues (apu, cueGate),
      blockLeft (static_cast<size_t> (blockSize)), blockRight (static_cast<size_t> (blockSize))
{
    apu.setSampleRate (sampleRate);
}

void RenderSession::run (double seconds)
{
    // Seconds are rounded to whole frames; at 44100 Hz, 0.05 s is 2205 frames, rendered as four
    // 512-frame blocks plus 157. Zero or negative input renders nothing.
    auto remaining = static_cast<long> (std::lround (seconds * sampleRate));
    while (remaining > 0)
    {
        const int n = static_cast<int> (std::min<long> (remaining, blockSize));
        float* outputs[] = { blockLeft.data(), blockRight.data() };
        apu.renderBlock (outputs, 2, n);
        left.insert (left.end(), blockLeft.begin(), blockLeft.begin() + n);
        right.insert (right.end(), blockRight.begin(), blockRight.begin() + n);
        remaining -= n;
        // The clock is updated after every block, so cues issued between run() calls carry the
        // total rendered time.
        cueGate.clock = elapsed();
    }
}

bool RenderSession::writeWav (const std::string& path) const
{
    // The header needs an integer rate, so the session rate is rounded.
    return writeStereoWav (path, left, right, static_cast<int> (std::lround (sampleRate)));
}

} // namespace morva::apurender
