#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace morva::game
{
/** A QR code's module grid: one row per module row, top to bottom, true for a dark module. */
using QrModules = std::vector<std::vector<bool>>;

/** The text's UTF-8 bytes as a QR code: the encoder's own choice of segments, error correction
    MEDIUM or a stronger level that fits the same version, any version, the best mask. Empty
    when the text is too long for any version. */
QrModules encodeQrModules (const juce::String& text);
} // namespace morva::game
