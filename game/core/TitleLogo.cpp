/*
 * Chooses how the title logo is drawn and builds its recoloured pixels. buildPixelMap keeps a copy
 * of the logo and sorts each pixel into a kind. pick returns the clean logo, a flickering grey one
 * or the effect; for the effect it calls recolour, which paints rainbow colours over the copy, but
 * only when the frame, sweep, pass or mode change. A logo whose size does not match its pixels
 * leaves the map empty, and then the effect never shows.
 */
#include "TitleLogo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace morva::game
{

void TitleLogo::buildPixelMap (const std::vector<std::uint32_t>& argb, int w, int h)
{
    cleanPixels.clear();
    pixelMap.clear();
    effectPixels.clear();
    effectKey = -1;
    effectMode = -1;
    width = height = 0;
    if (w <= 0 || h <= 0 || argb.size() != (size_t) w * (size_t) h)
        return;

    width = w;
    height = h;
    cleanPixels = argb;
    pixelMap.resize (argb.size());
    for (size_t i = 0; i < argb.size(); ++i)
    {
        const auto p = argb[i];
        const int alpha = (int) (p >> 24), sum = (int) ((p >> 16) & 0xff) + (int) ((p >> 8) & 0xff) + (int) (p & 0xff);
        // Alpha under 128 is transparent; otherwise the sum of red, green and blue decides: under
        // 90 dark, 760 or more near white, the rest coloured.
        pixelMap[i] = alpha < 128 ? transparent : sum < 90 ? dark : sum >= 760 ? nearWhite : coloured;
    }

    const auto solid = [this] (int x, int y)
    { return x >= 0 && y >= 0 && x < width && y < height && pixelMap[(size_t) (y * width + x)] != transparent; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (auto& k = pixelMap[(size_t) (y * width + x)]; k == dark)
                if (! (solid (x - 1, y) && solid (x + 1, y) && solid (x, y - 1) && solid (x, y + 1)))
                    k = darkEdge;
}

bool TitleLogo::isFlickerGrey (float gameClock) noexcept
{
    const auto c = (std::int64_t) std::floor (gameClock / 5.5f);
    std::uint32_t hash = (std::uint32_t) (c + 11) * 2654435761u;
    hash = (hash ^ (hash >> 15)) * 2246822519u;
    hash ^= hash >> 13;

    // Time runs in 5.5 s windows; each window's hash picks when its flicker opens, 0.5 to 3.49 s
    // in, and whether it has 5 steps or 3.
    const float opens = (float) c * 5.5f + 0.5f + (float) (hash % 300) / 100.0f;
    const float u = gameClock - opens;
    if (u < 0.0f)
        return false;

    const int steps = (hash & (1u << 9)) != 0 ? 5 : 3;
    float end = 0.0f;
    for (int i = 0; i < steps; ++i)
    {
        end += flickerSteps[(size_t) i];
        // Even-numbered steps show grey and odd ones clean; past the last step the logo stays
        // clean.
        if (end > u)
            return i % 2 == 0;
    }
    return false;
}

bool TitleLogo::isEffectActive (const ProgressRecords& progress) const noexcept
{
    if (pixelMap.empty())
        return false;
    const auto& stars = progress.stageStars;
    return progress.crownEarned || stars[255] > 0 || std::all_of (stars.begin(), stars.begin() + 255, [] (auto s) { return s > 0; });
}

TitleLogo::Look TitleLogo::pick (float gameClock, float phaseClock, bool effectActive, int mode, bool greyExists)
{
    if (! effectActive)
        return greyExists && isFlickerGrey (gameClock) ? Look::grey : Look::clean;
    if (pixelMap.empty())
        return Look::clean;

    const auto frame = (std::int64_t) std::floor (gameClock * 12.0f);
    const float s = phaseClock - 1.8f;
    int sweep = -1, pass = 0;
    if (s >= 0.0f)
    {
        if (mode == 4)
        {
            // Mode 4's band moves 24 diagonals a second in 12 s cycles; the other modes move 60 a
            // second in 5 s cycles, which pass counts. Once the band has left the image, sweep
            // goes back to -1.
            sweep = (int) (std::fmod (s, 12.0f) * 24.0f);
            if (sweep - 70 > width + height)
                sweep = -1;
        }
        else
        {
            pass = (int) (s / 5.0f);
            sweep = (int) (std::fmod (s, 5.0f) * 60.0f);
            if (sweep - 40 > width + height)
                sweep = -1;
        }
    }

    // With no sweep, sweep * 8 + 8 is 0, and pass % 7 fits the three low bits, so the key changes
    // whenever frame, sweep or pass % 7 does.
    const std::int64_t key = frame * 65536 + pass % 7 + (std::int64_t) sweep * 8 + 8;
    if (key != effectKey || mode != effectMode || effectPixels.empty())
    {
        recolour (frame, sweep, pass, mode);
        effectKey = key;
        effectMode = mode;
    }
    return Look::effect;
}

void TitleLogo::recolour (std::int64_t frame, int sweep, int pass, int mode)
{
    // Floor division and a non-negative remainder: after an hour on the title the band's offset
    // passes zero and a truncating remainder would point outside the rainbow.
    const auto floorMod = [] (std::int64_t v, std::int64_t m) { return ((v % m) + m) % m; };
    const auto floorDiv = [] (std::int64_t v, std::int64_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); };

    ++effectBuilds;
    effectPixels = cleanPixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto i = (size_t) (y * width + x);
            const int k = pixelMap[i];
            int index = -1;
            if (k == darkEdge)
            {
                // Outlines run through the seven colours in bands 6 diagonals wide, moving one
                // diagonal each frame.
                index = 6 - (int) floorMod (floorDiv (x + y - frame + 42000, 6), 7);
            }
            else if (sweep >= 0)
            {
                const int d = sweep - x - y;
                if (mode == 4 && k == dark && d >= 0 && d <= 69)
                {
                    index = d / 10;
                }
                else if (mode != 4 && k == coloured && d >= 0 && d <= 39)
                {
                    const int late = d >= 20 ? 1 : 0;
                    const int e = std::abs (d + late - 20);
                    // e is the distance from the band's middle (1 at d 19 or 20, 20 at d 0 or 39),
                    // so the threshold falls from 11 (6 in mode 6) to 0. A higher threshold passes
                    // more entries of the dither matrix.
                    const int threshold = (mode == 6 ? 140 - 7 * e : 240 - 12 * e) / 20;
                    if (threshold > ditherMatrix[(size_t) (y % 4)][(size_t) (x % 4)])
                        index = ((700 + 2 * height - y + x) / 7 + 2 * pass + late) % 7;
                }
            }
            if (index >= 0)
                effectPixels[i] = rainbow[(size_t) index];
        }
    }
}

} // namespace morva::game
