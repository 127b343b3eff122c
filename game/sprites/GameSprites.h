#pragma once

#include "ShowSprites.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace morva::game
{

/** The game's pictures and its pixel typeface, loaded once from the stored resources together
    with the images derived from them (silhouettes, mirrored and upside-down copies, grey
    copies, transparent keys). Any image may be missing: its getter then returns a null image,
    which every painter skips. Getters clamp their indexes. */
class GameSprites
{
public:
    static constexpr int castKinds = 8, directions = 4, walkFrames = 2;

    /** The resource-name stem of each cast kind. */
    static const char* castId (int kind) noexcept;
    /** The resource-name word of each direction (front, back, left, right). */
    static const char* directionName (int direction) noexcept;

    /** Loads and derives everything, in a fixed order. */
    void load();

    juce::Image castFrame (int kind, int direction, int frame) const;
    juce::Image castPortrait (int kind) const;
    juce::Image castPortraitSmall (int kind) const;
    juce::Image castGreyImage (int kind) const;
    juce::Image castGreyFrame (int kind, int frame) const;
    juce::Image fadedCastFrame (int kind, int direction, int frame) const;

    enum ChaserFrame { chaserStand1, chaserStand2, chaserStand3, chaserWalk1, chaserWalk2, chaserAttack, numChaserFrames };
    juce::Image chaserFrame (int index) const;

    enum StackFrame { stackGround, stackAir, stackLand, stackHeld, stackAirUpsideDown, stackHeldMirrored, numStackFrames };
    juce::Image stackFrame (int index) const;

    juce::Image stackFlipFrame (int index) const;   ///< 0..4
    juce::Image sproutFrame (int index) const;      ///< 0..6
    juce::Image dustFrame (int index, bool mirrored) const; ///< 0..5
    juce::Image kingFrame (bool air) const;
    const juce::Image& peek() const noexcept { return peekImage; }
    const juce::Image& crown() const noexcept { return crownImage; }
    juce::Image heroine (int frame) const;          ///< 0..1
    /** The ending scene's grey players: every cast frame and the heroine's two frames with
        their saturation taken away (alpha kept). */
    juce::Image greyCastFrame (int kind, int direction, int frame) const;
    juce::Image greyHeroine (int frame) const;
    /** pos_air turned a quarter turn (the crowd's big jump). */
    const juce::Image& posAirTurned() const noexcept { return posAirTurnedImage; }
    const juce::Image& smallMarkWhite() const noexcept { return smallMarkWhiteImage; }
    const juce::Image& bubble() const noexcept { return bubbleImage; }
    juce::Image smallMark (int index) const;        ///< 0..2

    enum Medal { medalGold, medalEmpty, medalMiniGold, medalMiniEmpty, numMedals };
    juce::Image medal (int index) const;

    const juce::Image& mapPiece() const noexcept { return mapPieceImage; }
    const juce::Image& mapPieceGrey() const noexcept { return mapPieceGreyImage; }
    /** The small POS mark's colours, 6 columns by 8 rows read from the white mark's picture
        (its pixels (5 + c, 4 + r)); 0 marks a clear cell, and every cell is clear without the
        picture. */
    const std::array<juce::uint32, 48>& smallMarkCells() const noexcept { return smallMarkCellColours; }
    /** The first pixel row of a kind's standing sprite that holds any ink (16 without one):
        how far the big portrait's figure sits below the picture's top. */
    int standingSpriteTopRow (int kind) const noexcept;
    /** Every fully opaque pixel of the map piece, row by row. */
    const std::vector<juce::Point<int>>& mapPiecePoints() const noexcept { return mapPointList; }

    /** The spinning medals of the colour-restore show: 0-4 the small medal at widths 7, 5, 3,
        1, 1; 5-9 the big gold medal at widths 28, 22, 14, 6, 2 (null without its picture). */
    juce::Image spinFrame (int index) const;

    /** The sprites the Super King POS show turns: the big pos peeking, in the air, on the
        ground, and the heroine's two frames. */
    enum TurnedSprite { turnedPeek, turnedPosAir, turnedPosGround, turnedHeroine1, turnedHeroine2, numTurnedSprites };
    /** A sprite turned by `angle` degrees at `scale` screen pixels per sprite pixel, drawn at
        twice its size; made once and kept for the life of the sprites. Message thread. */
    juce::Image turnedSprite (int sprite, int scale, int angle) const;

    juce::Image star (int colour) const;            ///< 0 blue, 1 orange, 2 pink
    const juce::Image& logoClean() const noexcept { return logoCleanImage; }
    const juce::Image& logoGrey() const noexcept { return logoGreyImage; }
    const juce::Image& logoPlain() const noexcept { return logoPlainImage; }
    juce::Image shareBackground (int index) const;  ///< 0 colour, 1 line

    /** The game's pixel font; null when it could not be made. */
    juce::Typeface::Ptr pixelTypeface() const { return typeface; }

    /** Desaturated copies of every cast frame for a world that has lost its colours; an empty
        set again for saturation 1 or more. */
    void makeFadedCastFrames (float saturation);

private:
    void loadCast (int kind);
    void loadBoardSprites();
    void loadMarksAndMap();
    void loadLogosAndFont();
    void makeEndingCopies();

    template <typename T, size_t N> static T at (const std::array<T, N>& list, int index);

    using CastFrames = std::array<std::array<std::array<juce::Image, walkFrames>, directions>, castKinds>;
    CastFrames castFrames, fadedCastFrames, endingGreyFrames;
    std::array<juce::Image, walkFrames> endingGreyHeroine;
    juce::Image posAirTurnedImage;
    std::array<juce::Image, castKinds> castPortraits, castPortraitsSmall, castGreyImages;
    std::array<std::array<juce::Image, walkFrames>, castKinds> castGreyFrames;
    std::array<juce::Image, numChaserFrames> chaserFrames;
    std::array<juce::Image, numStackFrames> stackFrames;
    std::array<juce::Image, 5> stackFlipFrames;
    std::array<juce::Image, 7> sproutFrames;
    std::array<juce::Image, 6> dustFrames, dustFramesMirrored;
    std::array<juce::Image, 2> kingFrames, heroineImages, shareBackgrounds;
    juce::Image peekImage, crownImage, smallMarkWhiteImage, bubbleImage;
    std::array<juce::Image, 3> smallMarks, starImages;
    std::array<juce::Image, numMedals> medalImages;
    juce::Image mapPieceImage, mapPieceGreyImage;
    std::array<juce::Image, 10> spinFrames;
    mutable RotatedSpriteCache turnedSprites;
    std::array<juce::uint32, 48> smallMarkCellColours {};
    std::array<int, castKinds> standingTopRows {};
    std::vector<juce::Point<int>> mapPointList;
    juce::Image logoCleanImage, logoGreyImage, logoPlainImage;
    juce::Typeface::Ptr typeface;
};

} // namespace morva::game
