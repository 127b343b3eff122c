/*
 * Loads every picture the game draws from named resources, derives the altered copies the painters
 * need, and hands them out through getters that clamp each index into range. load() runs the cast,
 * board, marks-and-map and logo steps first, then makeEndingCopies(), which works from castFrames,
 * heroineImages and stackFrames filled by those steps. A missing resource leaves a null image, and
 * every copy derived from a null image stays null. Faded cast frames are rebuilt only when
 * makeFadedCastFrames is called. Turned sprites are built on first request through the mutable
 * cache, so the const getter can fill it.
 */
#include "GameSprites.h"

#include "NamedImages.h"
#include "PixelOps.h"

namespace morva::game
{
namespace
{
juce::Image png (const juce::String& name) { return loadNamedImage (name, "png"); }
juce::Image gif (const juce::String& name) { return loadNamedImage (name, "gif"); }
// numbered ("dust", 3) gives "dust3"; the loaders pass i + 1, so resource numbering starts at 1.
juce::String numbered (const char* stem, int n) { return stem + juce::String (n); }

/** The mark's cells as the painters fill them: opaque colours of the pixels at least half
    covered, clear elsewhere. */
std::array<juce::uint32, 48> sampleMarkCells (const juce::Image& mark)
{
    // Cells start at zero, so a skipped cell stays clear, and a missing picture yields 48 clear
    // cells.
    std::array<juce::uint32, 48> cells {};
    if (! mark.isValid())
        return cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
        {
            // Cell (r, c) reads pixel (5 + c, 4 + r): for r = 2 and c = 3 that is pixel (8, 6).
            // Cells falling outside a smaller picture stay clear.
            const int x = 5 + c, y = 4 + r;
            if (x >= mark.getWidth() || y >= mark.getHeight())
                continue;
            const auto colour = mark.getPixelAt (x, y);
            // Alpha 0x7f leaves the cell clear; alpha 0x80 stores the pixel's colour made fully
            // opaque.
            if (colour.getAlpha() >= 0x80)
                cells[(size_t) (r * 6 + c)] = colour.withAlpha ((juce::uint8) 0xff).getARGB();
        }
    return cells;
}

// Scans rows from the top and returns the first row holding any pixel with nonzero alpha. An image
// with no ink, or a null image of height 0, gives 16.
int firstInkedRow (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return y;
    return 16;
}
} // namespace

// The kind is clamped, so -1 gives the first id and 8 the last.
const char* GameSprites::castId (int kind) noexcept
{
    static const char* const ids[castKinds] { "rumbo", "pidge", "mossa", "tesk", "vonny", "quib", "zarra", "kelp" };
    return ids[juce::jlimit (0, castKinds - 1, kind)];
}

const char* GameSprites::directionName (int direction) noexcept
{
    static const char* const names[directions] { "front", "back", "left", "right" };
    return names[juce::jlimit (0, directions - 1, direction)];
}

// Clamps the index into 0..N-1 and returns the element by value: with N = 7, index 9 gives element
// 6. The nested calls in castFrame clamp each level separately.
template <typename T, size_t N>
T GameSprites::at (const std::array<T, N>& list, int index)
{
    return list[(size_t) juce::jlimit (0, (int) N - 1, index)];
}

void GameSprites::load()
{
    for (int kind = 0; kind < castKinds; ++kind)
        loadCast (kind);
    loadBoardSprites();
    loadMarksAndMap();
    loadLogosAndFont();
    makeEndingCopies();
}

// Desaturates with factor 0, so this must run after loadCast and loadMarksAndMap have filled
// castFrames and heroineImages. The quarter-turned pos_air reads stackFrames[stackAir] after
// hardenAlpha, so it inherits the hard edges.
void GameSprites::makeEndingCopies()
{
    for (size_t k = 0; k < castKinds; ++k)
        for (size_t d = 0; d < directions; ++d)
            for (size_t f = 0; f < walkFrames; ++f)
                endingGreyFrames[k][d][f] = adjustImageSaturation (castFrames[k][d][f], 0.0f);
    for (size_t f = 0; f < heroineImages.size(); ++f)
        endingGreyHeroine[f] = adjustImageSaturation (heroineImages[f], 0.0f);
    posAirTurnedImage = makeQuarterTurnedImage (stackFrames[stackAir]);
}

void GameSprites::loadCast (int kind)
{
    // Kind 0, direction 2, frame 0 looks up "rumbo_left1", which loadNamedImage turns into the key
    // "rumbo_left1_gif".
    const juce::String id (castId (kind));
    for (int d = 0; d < directions; ++d)
        for (int f = 0; f < walkFrames; ++f)
            castFrames[(size_t) kind][(size_t) d][(size_t) f] = gif (id + "_" + directionName (d) + juce::String (f + 1));

    auto& portrait = castPortraits[(size_t) kind];
    portrait = png (id);
    // The small portrait is made only when the big one decoded; otherwise it stays null.
    if (portrait.isValid())
        castPortraitsSmall[(size_t) kind] = scaleToHeight (portrait, 44);

    // Direction 0 is "front". The grey sprite and the top ink row both come from its first walk
    // frame, and each front walk frame also gets its own grey copy.
    const auto& front = castFrames[(size_t) kind][0];
    castGreyImages[(size_t) kind] = makeGreySprite (front[0]);
    standingTopRows[(size_t) kind] = firstInkedRow (front[0]);
    for (int f = 0; f < walkFrames; ++f)
        castGreyFrames[(size_t) kind][(size_t) f] = makeGreySprite (front[(size_t) f]);
}

void GameSprites::loadBoardSprites()
{
    // All six frames are loaded, then each is turned into a dark silhouette; a missing frame stays
    // null because makeSilhouette skips it.
    const char* const chaserNames[numChaserFrames] { "oni_s1", "oni_s2", "oni_s3", "oni_w1", "oni_w2", "oni_atk" };
    for (int i = 0; i < numChaserFrames; ++i)
        chaserFrames[(size_t) i] = png (chaserNames[i]);
    for (auto& frame : chaserFrames)
        makeSilhouette (frame);

    const char* const stackNames[4] { "pos_ground", "pos_air", "pos_land", "pos_held" };
    for (int i = 0; i < 4; ++i)
        stackFrames[(size_t) i] = png (stackNames[i]);
    // Hardening runs on the four loaded frames before the upside-down and mirrored copies are
    // made, so the copies carry the same hard edges.
    for (int i = 0; i < 4; ++i)
        hardenAlpha (stackFrames[(size_t) i]);
    stackFrames[stackAirUpsideDown] = makeUpsideDownImage (stackFrames[stackAir]);
    stackFrames[stackHeldMirrored] = makeMirroredImage (stackFrames[stackHeld]);

    // The loop bounds come from the array sizes: posflip1..posflip5, nyoki1..nyoki7, and
    // dust1..dust6, each dust frame with a mirrored copy.
    for (int i = 0; i < (int) stackFlipFrames.size(); ++i)
        stackFlipFrames[(size_t) i] = png (numbered ("posflip", i + 1));
    for (int i = 0; i < (int) sproutFrames.size(); ++i)
        sproutFrames[(size_t) i] = png (numbered ("nyoki", i + 1));
    for (int i = 0; i < (int) dustFrames.size(); ++i)
    {
        dustFrames[(size_t) i] = png (numbered ("dust", i + 1));
        dustFramesMirrored[(size_t) i] = makeMirroredImage (dustFrames[(size_t) i]);
    }
}

void GameSprites::loadMarksAndMap()
{
    kingFrames = { png ("pos_king_ground"), png ("pos_king_air") };
    peekImage = png ("pos_peek");
    crownImage = png ("crown");
    heroineImages = { png ("lumo1"), png ("lumo2") };
    smallMarkWhiteImage = png ("poschibi_white");
    // The cells are sampled right after the white mark loads; a missing mark gives all-clear
    // cells.
    smallMarkCellColours = sampleMarkCells (smallMarkWhiteImage);
    bubbleImage = png ("tutorial_bubble");
    smallMarks = { png ("poschibi"), png ("poschibi_t2"), png ("poschibi_t3") };
    medalImages = { png ("medal_gold"), png ("medal_empty"), png ("medal_mini_gold"), png ("medal_mini_empty") };

    mapPieceImage = png ("map_pos_seisou");
    // The grey copy and the point list both come from the same map image; only pixels with alpha
    // exactly 255 become points.
    mapPieceGreyImage = adjustImageSaturation (mapPieceImage, 0.0f);
    mapPointList = findOpaquePixels (mapPieceImage);

    // Frame i uses smallWidths[i] on the 7-pixel medal and bigWidths[i] on the 28-pixel gold
    // medal; widths of 2 or less draw a plain bar.
    static constexpr int smallWidths[] { 7, 5, 3, 1, 1 }, bigWidths[] { 28, 22, 14, 6, 2 };
    const auto small = makeMedalPixelImage();
    const auto& gold = medalImages[medalGold];
    for (int i = 0; i < 5; ++i)
    {
        spinFrames[(size_t) i] = makeSpinFrame (small, 7, smallWidths[i]);
        // Without the gold picture, slots 5-9 are null images rather than bars.
        spinFrames[(size_t) i + 5] = gold.isValid() ? makeSpinFrame (gold, 28, bigWidths[i]) : juce::Image();
    }

    starImages = { gif ("star_blue"), gif ("star_orange"), gif ("star_pink") };
    // Pure white pixels of each star become fully transparent.
    for (auto& star : starImages)
        clearKeyColour (star, juce::Colours::white);
}

void GameSprites::loadLogosAndFont()
{
    logoCleanImage = png ("bimsy_logo_clean");
    logoGreyImage = adjustImageSaturation (logoCleanImage, 0.0f);

    shareBackgrounds = { loadNamedImage ("share_color", "jpg"), loadNamedImage ("share_line", "jpg") };
    logoPlainImage = png ("bimsy_logo_orig");

    typeface = loadNamedTypeface ("BestTenDOT_otf");
}

void GameSprites::makeFadedCastFrames (float saturation)
{
    for (int k = 0; k < castKinds; ++k)
        for (int d = 0; d < directions; ++d)
            for (int f = 0; f < walkFrames; ++f)
            {
                auto& faded = fadedCastFrames[(size_t) k][(size_t) d][(size_t) f];
                // Saturation 1 or more resets every slot to null, emptying the set. Below 1, each
                // frame is derived again from the original castFrames, so repeated calls never
                // compound the fade.
                faded = saturation >= 1.0f ? juce::Image() : adjustImageSaturation (castFrames[(size_t) k][(size_t) d][(size_t) f], saturation);
            }
}

juce::Image GameSprites::castFrame (int kind, int direction, int frame) const
{
    return at (at (at (castFrames, kind), direction), frame);
}

juce::Image GameSprites::fadedCastFrame (int kind, int direction, int frame) const
{
    return at (at (at (fadedCastFrames, kind), direction), frame);
}

int GameSprites::standingSpriteTopRow (int kind) const noexcept
{
    return standingTopRows[(size_t) juce::jlimit (0, castKinds - 1, kind)];
}

juce::Image GameSprites::castPortrait (int kind) const { return at (castPortraits, kind); }
juce::Image GameSprites::castPortraitSmall (int kind) const { return at (castPortraitsSmall, kind); }
juce::Image GameSprites::castGreyImage (int kind) const { return at (castGreyImages, kind); }
juce::Image GameSprites::castGreyFrame (int kind, int frame) const { return at (at (castGreyFrames, kind), frame); }
juce::Image GameSprites::chaserFrame (int index) const { return at (chaserFrames, index); }
juce::Image GameSprites::stackFrame (int index) const { return at (stackFrames, index); }
juce::Image GameSprites::stackFlipFrame (int index) const { return at (stackFlipFrames, index); }
juce::Image GameSprites::sproutFrame (int index) const { return at (sproutFrames, index); }
juce::Image GameSprites::dustFrame (int index, bool mirrored) const { return at (mirrored ? dustFramesMirrored : dustFrames, index); }
// Indexes directly: false gives the ground frame, true the air frame.
juce::Image GameSprites::kingFrame (bool air) const { return kingFrames[air ? 1 : 0]; }
juce::Image GameSprites::heroine (int frame) const { return at (heroineImages, frame); }
juce::Image GameSprites::greyCastFrame (int kind, int direction, int frame) const
{
    return at (at (at (endingGreyFrames, kind), direction), frame);
}
juce::Image GameSprites::greyHeroine (int frame) const { return at (endingGreyHeroine, frame); }
juce::Image GameSprites::smallMark (int index) const { return at (smallMarks, index); }
juce::Image GameSprites::medal (int index) const { return at (medalImages, index); }
juce::Image GameSprites::spinFrame (int index) const { return at (spinFrames, index); }

// Chooses the source image by sprite id; an unknown id returns null without touching the cache.
// The cache key holds the id, not the image, so each id must always map to the same source.
juce::Image GameSprites::turnedSprite (int sprite, int scale, int angle) const
{
    juce::Image source;
    switch (sprite)
    {
        case turnedPeek: source = peekImage; break;
        case turnedPosAir: source = stackFrames[stackAir]; break;
        case turnedPosGround: source = stackFrames[stackGround]; break;
        case turnedHeroine1: source = heroineImages[0]; break;
        case turnedHeroine2: source = heroineImages[1]; break;
        default: return {};
    }
    return turnedSprites.get (source, sprite, scale, angle);
}

juce::Image GameSprites::star (int colour) const { return at (starImages, colour); }
juce::Image GameSprites::shareBackground (int index) const { return at (shareBackgrounds, index); }

} // namespace morva::game
