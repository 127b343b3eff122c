/*
 * Turns text into a square grid of QR modules, stored row by row, for the phone panel to paint.
 */
#include "QrModules.h"

#include <qrcodegen.hpp>

namespace morva::game
{
QrModules encodeQrModules (const juce::String& text)
{
    try
    {
        const auto segments = qrcodegen::QrSegment::makeSegments (text.toRawUTF8());
        // Medium error correction, any version, an automatic mask (-1), and error correction
        // raised when the size allows it.
        const auto code = qrcodegen::QrCode::encodeSegments (segments, qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::MIN_VERSION,
                                                             qrcodegen::QrCode::MAX_VERSION, -1, true);
        // Indexed modules[y][x]: a row per y.
        QrModules modules ((std::size_t) code.getSize(), std::vector<bool> ((std::size_t) code.getSize()));
        for (int y = 0; y < code.getSize(); ++y)
            for (int x = 0; x < code.getSize(); ++x)
                modules[(std::size_t) y][(std::size_t) x] = code.getModule (x, y);
        return modules;
    }
    catch (const qrcodegen::data_too_long&)
    {
        // Text too long to encode gives an empty grid; the panel then paints no code.
        return {};
    }
}
} // namespace morva::game
