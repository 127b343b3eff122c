/*
 * Paints the ending celebration from the intro record's timer. It fills a shaded backdrop, then
 * before lifeBegins draws the rings and the stage cells. After lifeBegins it draws the living
 * stage picture until the launch carries it away, and in both phases it adds the medal drop and
 * particles. MapFrame gathers one frame's geometry: the picture's left edge, its drop, the fade
 * level, the last stage index and the ring centre on that stage. This lets drawRings,
 * drawStageCells and drawMedalDrop agree on positions. The map fills go through paletteShade at
 * the level from getCelebrationFadeLevel.
 */
#include "EndingCelebrationPainter.h"

#include "PaletteFade.h"
#include "PixelDrawing.h"
#include "RoundButton.h"
#include "PixelMedal.h"
#include "TimeCurves.h"
#include "map/StagePicture.h"
#include "sprites/GameSprites.h"
#include "story/EndingCelebration.h"
#include "story/GameStory.h"

#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
// Side of one stage cell in pixels. The ring bands are drawn in squares of the same size.
constexpr int cell = 14;
// Seven bands, each 14 px across, make up a ring's 98 px width.
constexpr std::array<juce::uint32, 7> ringColours { 0xffe40058, 0xfff87858, 0xfff8b800, 0xff58d854,
                                                    0xff3cbcfc, 0xff0078f8, 0xff9878f8 };
// Ring n starts at ringsStart + n x ringGap, and its front moves outward at ringSpeed px/s.
constexpr float ringsStart = 2.6f, ringGap = 0.7f, ringSpeed = 380.0f, ringWidth = 98.0f;
constexpr float medalLands = 2.1f, lifeBegins = 5.6f, eyesOpen = 7.2f, launch = 11.2f;

/** What a frame of the map phase is drawn from. */
struct MapFrame
{
    const GameView& view;
    const EndingIntroState& show;
    StagePicture picture;
    int left, drop, level, lastStage;
    float t, centreX, centreY;

    /** The ring colour over a point, or 0 where no ring's band lies. */
    juce::uint32 ringAt (float x, float y) const
    {
        if (lastStage < 0)
            return 0;
        const float d = std::hypot (x - centreX, y - centreY);
        for (int n = 2; n >= 0; --n)
        {
            const float start = ringsStart + ringGap * (float) n;
            if (t < start)
                continue;
            const float into = (t - start) * ringSpeed - d;
            if (into >= 0.0f && into < ringWidth)
                return ringColours[(size_t) std::floor (into / (float) cell)];
        }
        return 0;
    }

    bool firstRingPassed (float x, float y) const
    {
        // True once the whole width of the first ring has passed the point; from then on the cell
        // shows in full.
        return lastStage >= 0 && (t - ringsStart) * ringSpeed - ringWidth > std::hypot (x - centreX, y - centreY);
    }

    int starsOf (int index) const
    {
        // The last stage shows the finale variant's stars until the medal lands, then 3. Variant 2
        // reads its stars from the second lap's block of stageStars.
        if (index == lastStage)
            return t >= medalLands ? 3 : show.finaleVariant;
        const size_t lap = show.variant == 2 ? (size_t) ProgressRecords::stagesPerLap : 0;
        return view.progress.stageStars[lap + (size_t) std::clamp (index, 0, ProgressRecords::stagesPerLap - 1)];
    }
};

int snap (float v) noexcept
{
    // Rounds to the nearest even pixel: 5.0 gives 2 x floor(3.0) = 6, and 4.9 gives 2 x
    // floor(2.95) = 4.
    return 2 * (int) std::floor (v / 2.0f + 0.5f);
}

void fillShaded (juce::Graphics& g, juce::uint32 argb, int level, int x, int y, int w, int h)
{
    g.setColour (juce::Colour (paletteShade (argb, level)));
    g.fillRect (x, y, w, h);
}

void drawRings (juce::Graphics& g, const MapFrame& f)
{
    if (f.lastStage < 0)
        return; // with no stages the rings have no centre
    // Covers the screen in 14 px squares, starting above the picture and two cells to its left,
    // and samples the centre of each square.
    for (int y = f.drop - 10; y < 480; y += cell)
        for (int x = f.left - 2 * cell; x < 320; x += cell)
            if (const auto colour = f.ringAt ((float) (x + 7), (float) (y + 7)); colour != 0)
                fillShaded (g, colour, f.level, x, y, cell, cell);
}

void drawStageCells (juce::Graphics& g, const MapFrame& f)
{
    const auto& grey = f.view.sprites.mapPieceGrey();
    const bool greyStart = f.show.variant == 2 && grey.isValid();
    for (int i = 0; i < f.picture.cellCount(); ++i)
    {
        const auto [c, r] = (*f.picture.cells)[(size_t) i];
        const int x = f.left + cell * c, y = f.drop + 4 + cell * r;
        const float cx = (float) (x + 7), cy = (float) (y + 7);
        // Cells under a ring band are left for drawRings to paint.
        if (f.ringAt (cx, cy) != 0)
            continue;
        const bool passed = f.firstRingPassed (cx, cy);
        // In variant 2 the grey picture shows until the first ring has passed over the cell.
        const auto colour = greyStart && ! passed ? grey.getPixelAt (c, r).getARGB() : f.picture.pixel (c, r);
        const bool whole = passed || (f.show.fromMemories && i != f.lastStage);
        // h is the filled height from the bottom of the cell, looked up in starFillHeights by
        // stars 0 to 3; the part above it is filled dark.
        const int h = whole ? cell : starFillHeights[(size_t) std::clamp (f.starsOf (i), 0, 3)];
        if (h < cell)
            fillShaded (g, 0xff101014, f.level, x, y, cell, cell - h);
        if (h > 0)
            fillShaded (g, colour, f.level, x, y + cell - h, cell, h);
    }
    // A white flash covers the last stage's cell briefly as the medal lands.
    if (f.lastStage >= 0 && f.t >= medalLands && f.t < 2.167f)
    {
        const auto [c, r] = (*f.picture.cells)[(size_t) f.lastStage];
        fillShaded (g, 0xffffffff, f.level, f.left + cell * c, f.drop + 4 + cell * r, cell, cell);
    }
}

int getBounce (float t) noexcept
{
    // getBounce returns 0, 2, 4, 2, 0 across each cycle. The cycle is 2.8 s until the eyes open
    // and 2.0 s after, and the value is -4 during the crouch from 11.0 s to launch.
    if (t < lifeBegins)
        return 0;
    if (t >= 11.0f && t < launch)
        return -4; // the crouch
    const float period = t < eyesOpen ? 2.8f : 2.0f;
    const float s = std::fmod (t - lifeBegins, period) / period;
    return s < 0.3f ? 0 : s < 0.42f ? 2 : s < 0.78f ? 4 : s < 0.9f ? 2 : 0;
}

bool areEyesClosed (float t) noexcept
{
    if (t < lifeBegins)
        return false;
    if (t < eyesOpen)
        return true;
    const float u = t - eyesOpen;
    return (u >= 0.3f && u < 0.4f) || (u >= 0.55f && u < 0.65f) || (u > 1.2f && std::fmod (u, 2.3f) >= 2.15f);
}

int getLaunchOffset (float t) noexcept
{
    if (t < launch)
        return 0;
    const float s = (t - launch) * 2.0f;
    return s < 1.0f ? -2 * (int) std::floor (280.0f * s * s + 0.5f) : -10000;
}

void drawMedalDrop (juce::Graphics& g, const MapFrame& f)
{
    if (f.lastStage < 0)
        return;
    const auto [c, r] = (*f.picture.cells)[(size_t) f.lastStage];
    if (f.t >= 1.3f && f.t < medalLands)
    {
        // The medal falls over 0.8 s from 1.3 s with k squared easing, snapped to even pixels. At
        // k = 1 it lands at drop + 14r + 4, the top of its cell.
        const float k = std::clamp ((f.t - 1.3f) / 0.8f, 0.0f, 1.0f);
        const int y = 2 * (int) std::floor ((((float) (f.drop + cell * r + 20)) * k * k - 16.0f) / 2.0f + 0.5f);
        drawPixelMedal (g, f.left + cell * c, y, f.level);
    }
    if (f.t >= medalLands && f.t < 2.7f)
        drawPixelSparkle (g, f.left + cell * c + cell, cell * r + f.drop, f.t - medalLands);
}

void drawParticles (juce::Graphics& g, const MapFrame& f)
{
    // Particles past 60% of their life blink, showing only on odd 1/20 s steps.
    const bool blinkOn = (int) std::floor (20.0f * f.t) % 2 != 0;
    for (const auto& p : f.show.particles)
        if (p.age <= 0.6f * p.life || blinkOn)
            fillShaded (g, p.colour, f.level, snap (p.x), snap (p.y), EndingCelebration::particleSize,
                        EndingCelebration::particleSize);
}
} // namespace

int getCelebrationFadeLevel (float t) noexcept
{
    if (t < 0.6f)
        return 4;
    if (t < 0.9f)
        return 3 - std::clamp ((int) std::floor ((t - 0.6f) / 0.1f), 0, 2);
    if (t < 12.6f)
        return 0;
    if (t < 12.9f)
        return 1 + std::clamp ((int) std::floor ((t - 12.6f) / 0.1f), 0, 2);
    return 4;
}

void drawEndingCelebration (juce::Graphics& g, const GameView& view)
{
    const auto& show = view.story.getEndingIntro();
    const float t = show.timer;
    const int level = getCelebrationFadeLevel (t);
    // Level 4 is full black, so nothing else is drawn.
    if (level >= 4)
    {
        g.fillAll (juce::Colours::black);
        return;
    }
    fillShaded (g, 0xff2040dc, level, 0, 0, 320, 480);

    const StagePicture picture { &view.sprites.mapPiece(), &view.sprites.mapPiecePoints() };
    const int count = picture.cellCount();
    // lastStage is the final cell within one lap, or -1 for an empty picture. The helpers check it
    // before indexing cells.
    const int lastStage = count > 0 ? std::min (count - 1, ProgressRecords::stagesPerLap - 1) : -1;
    const int left = getStagePictureLeft (view.sprites.mapPiece());
    const int drop = getEndingPictureDrop (t);
    float centreX = 0.0f, centreY = 0.0f;
    if (lastStage >= 0)
    {
        const auto [c, r] = (*picture.cells)[(size_t) lastStage];
        centreX = (float) (left + cell * c + 7);
        // The +11 is the cell's 4 px drop offset plus half of its 14 px.
        centreY = (float) (drop + cell * r + 11);
    }
    const MapFrame frame { view, show, picture, left, drop, level, lastStage, t, centreX, centreY };

    if (t < lifeBegins)
    {
        drawRings (g, frame);
        drawStageCells (g, frame);
    }
    else if (const int launchOffset = getLaunchOffset (t); launchOffset > -9000)
    {
        StagePicturePose pose;
        pose.bounce = getBounce (t);
        pose.eyesClosed = areEyesClosed (t);
        pose.sparkles = { getEndingFlickerState (t, 0), getEndingFlickerState (t, 1) };
        pose.dropY = launchOffset;
        pose.fadeLevel = level;
        drawStagePicture (g, view.sprites.mapPiece(), view.sprites.mapPiecePoints(), left, drop + 4, pose);
    }
    drawMedalDrop (g, frame);
    drawParticles (g, frame);

    // In the memories replay, a small mark hops in the top-right corner, but only at full
    // brightness.
    if (show.fromMemories && level == 0 && view.sprites.smallMarkWhite().isValid())
    {
        const float clock = view.play.gameClock;
        drawChibiPos (g, view.sprites.smallMarkCells(), 294, 10 - idleHopOffset (clock), 0xfff7f7f7, 0xfff7f7f7, clock, 0);
    }
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
