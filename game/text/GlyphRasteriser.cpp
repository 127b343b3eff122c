/*
 * Turns single characters of the pixel typeface into 10 x 13 bit-row glyphs. create checks its
 * inputs and pairs the framework typeface, which supplies outlines, with a Shaper holding HarfBuzz
 * objects over the raw font bytes, which supplies advances. rasterise samples the outline first
 * and gives up when the typeface has no usable glyph, so shaping runs only for characters that
 * will be kept; the shaped advance is then rounded to whole font pixels.
 */
#include "GlyphRasteriser.h"

#include "NamedResources.h"

#include <juce_graphics/fonts/harfbuzz/hb.h>

#include <cmath>

namespace morva::game
{

bool isWhiteSpaceCodePoint (std::uint32_t c) noexcept
{
    // The ranges cover tab through carriage return and the spaces U+2000 to U+200A; the zero-width
    // space U+200B is not among them.
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f
        || c == 0x3000;
}

namespace
{
// A 1000-unit em over 100-unit pixels gives ten pixels across, one per bit of a glyph row.
constexpr int unitsPerEm = 1000, unitsPerPixel = 100;
// Setting the font scale to unitsPerEm * hbUnit makes x_advance come back as font units times
// 65536.
constexpr int hbUnit = 1 << 16; // HarfBuzz positions in 16.16 fixed point

/** A rounded advance in font units to whole pixels, the remainder rounded half to even. */
std::uint32_t unitsToPixels (double units)
{
    // Negative advances clamp to 0. Example: 1050 gives quotient 10, remainder 50, even, so 10
    // pixels; 1150 gives 11 remainder 50, odd, so 12; 1051 gives 11.
    const auto u = (long) std::max (0.0, std::round (units));
    const auto quotient = u / unitsPerPixel, remainder = u % unitsPerPixel;
    const bool up = remainder > unitsPerPixel / 2 || (remainder == unitsPerPixel / 2 && (quotient & 1) != 0);
    return (std::uint32_t) (quotient + (up ? 1 : 0));
}
} // namespace

/** HarfBuzz's face and font for the typeface's bytes, at 1000 units per em. */
struct GlyphRasteriser::Shaper
{
    // In read-only mode with no destroy callback the blob refers to the caller's bytes, so they
    // must stay alive as long as the Shaper; face index 0 takes the file's first face.
    Shaper (const void* bytes, size_t numBytes)
        : blob (hb_blob_create (static_cast<const char*> (bytes), (unsigned int) numBytes, HB_MEMORY_MODE_READONLY, nullptr, nullptr)),
          face (hb_face_create (blob, 0)),
          font (hb_font_create (face))
    {
        hb_font_set_scale (font, unitsPerEm * hbUnit, unitsPerEm * hbUnit);
    }

    // Releases in the reverse order of creation.
    ~Shaper()
    {
        hb_font_destroy (font);
        hb_face_destroy (face);
        hb_blob_destroy (blob);
    }

    hb_blob_t* blob;
    hb_face_t* face;
    hb_font_t* font;

    JUCE_DECLARE_NON_COPYABLE (Shaper)
};

std::unique_ptr<GlyphRasteriser> GlyphRasteriser::create (juce::Typeface::Ptr typeface, const void* fontBytes, size_t numBytes)
{
    // Sizes above INT_MAX are refused, so the unsigned int cast in Shaper never truncates.
    if (typeface == nullptr || fontBytes == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return nullptr;
    // The constructor is private, so the object is made with new inside the class's own factory.
    return std::unique_ptr<GlyphRasteriser> (new GlyphRasteriser (std::move (typeface), std::make_unique<Shaper> (fontBytes, numBytes)));
}

std::unique_ptr<GlyphRasteriser> GlyphRasteriser::forStoredTypeface (juce::Typeface::Ptr typeface)
{
    int size = 0;
    // When the resource yields null bytes or a size of 0 or less, create returns null.
    const char* bytes = getNamedResource ("BestTenDOT_otf", size);
    return create (std::move (typeface), bytes, (size_t) std::max (0, size));
}

GlyphRasteriser::GlyphRasteriser (juce::Typeface::Ptr t, std::unique_ptr<Shaper> s)
    : typeface (std::move (t)), shaper (std::move (s))
{
}

GlyphRasteriser::~GlyphRasteriser() = default;

std::optional<Glyph> GlyphRasteriser::rasterise (std::uint32_t codePoint) const
{
    // Zero-initialised, so rows and advance start at 0 and a failed sample returns nothing rather
    // than a partial glyph.
    Glyph glyph {};
    glyph.codePoint = codePoint;
    if (! sampleRows (codePoint, glyph.rows))
        return std::nullopt;
    // The advance is shaped only after the rows succeed.
    glyph.advance = unitsToPixels (shapedAdvance (codePoint));
    return glyph;
}

bool GlyphRasteriser::sampleRows (std::uint32_t codePoint, std::uint16_t (&rows)[13]) const
{
    const auto glyphIndex = typeface->getNominalGlyphForCodepoint ((juce::juce_wchar) codePoint);
    const auto metrics = typeface->getMetrics (juce::TypefaceMetricsKind::portable);
    // The framework's metrics are normalised to a height (ascent + descent) of 1 em / heightToPoints.
    if (! glyphIndex.has_value() || ! (metrics.heightToPoints > 0.0f))
        return false;

    juce::Path outline;
    typeface->getOutlineForGlyph (juce::TypefaceMetricsKind::portable, (int) *glyphIndex, outline);
    // An empty outline passes only for white space, which then keeps all-zero rows but still gets
    // its shaped advance.
    if (outline.isEmpty() && ! isWhiteSpaceCodePoint (codePoint))
        return false;

    // Scaling by 1000 / heightToPoints puts the outline in 1000-unit font space, and the negative
    // y turns the framework's downward y into y up from the baseline; heightToPoints 1.25 gives s
    // = 800.
    const float s = (float) unitsPerEm / metrics.heightToPoints;
    outline.applyTransform (juce::AffineTransform::scale (s, -s));

    // Row j samples y = 1030 - 100 j, so rows 0 to 10 lie above the baseline (row 10 at 30) and
    // rows 11 and 12 below it (-70, -170); bit k of a row is column k from the left, at x = 100 k
    // + 50.
    for (int j = 0; j < 13; ++j)
    {
        std::uint16_t row = 0;
        for (int k = 0; k < 10; ++k)
            if (outline.contains ((float) (unitsPerPixel * k + 50), (float) (1030 - unitsPerPixel * j), 0.25f))
                row = (std::uint16_t) (row | (1u << k));
        rows[j] = row;
    }
    return true;
}

double GlyphRasteriser::shapedAdvance (std::uint32_t codePoint) const
{
    // A line feed would end the run; the zero-width space stands in for it.
    const auto text = juce::String::charToString ((juce::juce_wchar) (codePoint == '\n' ? 0x200b : codePoint));

    auto* buffer = hb_buffer_create();
    hb_buffer_add_utf8 (buffer, text.toRawUTF8(), -1, 0, -1);
    // Script, direction and language are guessed from the single character.
    hb_buffer_guess_segment_properties (buffer);

    const hb_feature_t off[] {
        { HB_TAG ('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END },
        { HB_TAG ('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END },
        { HB_TAG ('h', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END },
        { HB_TAG ('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END },
        { HB_TAG ('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END },
    };
    hb_shape (shaper->font, buffer, off, (unsigned int) std::size (off));

    unsigned int count = 0;
    const auto* positions = hb_buffer_get_glyph_positions (buffer, &count);
    // Every glyph HarfBuzz produces for the character is summed, so a character shaped into
    // several glyphs still gets one advance.
    double advance = 0.0;
    for (unsigned int i = 0; i < count; ++i)
        advance += positions[i].x_advance;
    hb_buffer_destroy (buffer);
    // Dividing by 65536 returns font units, which unitsToPixels then rounds.
    return advance / hbUnit;
}

} // namespace morva::game
