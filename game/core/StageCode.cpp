/*
 * Packs a stage and a score class into five 3-bit symbols and back. encodeStageCode puts a 3-bit
 * check above 12 bits of class and stage, masks and rotates the 15 bits, and reads them out top
 * symbol first. decodeStageCode packs the symbols the same way, undoes the rotation and the mask,
 * and rejects a word whose check differs.
 */
#include "StageCode.h"

#include <algorithm>

namespace morva::game
{
namespace
{
constexpr std::uint32_t fifteenBits = 0x7fff;

constexpr std::uint32_t rotateLeft (std::uint32_t w, int n) noexcept
{
    return ((w << n) | (w >> (15 - n))) & fifteenBits;
}

constexpr std::uint32_t rotateRight (std::uint32_t w, int n) noexcept
{
    return rotateLeft (w, 15 - n);
}

constexpr std::uint32_t checkOf (std::uint32_t v) noexcept
{
    return ((v & 7) + ((v >> 3) & 7) + ((v >> 6) & 7) + ((v >> 9) & 7)) % 8;
}

static_assert (stageCodeMask <= fifteenBits && stageCodeRotation > 0 && stageCodeRotation < 15);
} // namespace

int getScoreClass (std::int64_t score) noexcept
{
    int c = 0;
    for (int i = 0; i < (int) scoreClassThresholds.size(); ++i)
        if (scoreClassThresholds[(size_t) i] <= score)
            c = i;
    return c;
}

StageCode encodeStageCode (int stage, std::int64_t score) noexcept
{
    const auto s = (std::uint32_t) std::clamp (stage, 1, 256);
    // Stage 3 with 5000 points (class 2) gives 2 * 256 + 2 = 514, whose 3-bit groups 2, 0, 0 and 1
    // sum to the check 3.
    const auto v = (std::uint32_t) getScoreClass (score) * 256 + (s - 1);
    const std::uint32_t w = rotateLeft ((checkOf (v) << 12 | v) ^ stageCodeMask, stageCodeRotation);

    StageCode code {};
    for (int i = 0; i < stageCodeLength; ++i)
        code[(size_t) i] = (int) ((w >> (12 - 3 * i)) & 7);
    return code;
}

std::optional<StageCodeContent> decodeStageCode (const StageCode& code) noexcept
{
    std::uint32_t w = 0;
    for (const int symbol : code)
    {
        if (symbol < 0 || symbol > 7)
            return std::nullopt;
        w = w << 3 | (std::uint32_t) symbol;
    }
    w = rotateRight (w, stageCodeRotation) ^ stageCodeMask;
    const std::uint32_t v = w & 0xfff;
    if (w >> 12 != checkOf (v))
        return std::nullopt;
    return StageCodeContent { (int) (v & 0xff) + 1, (int) (v >> 8) };
}

} // namespace morva::game
