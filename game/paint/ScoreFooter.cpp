/*
 * Turns play state into the footer's two lines and into pixel-crisp text. The footer's choice
 * follows a fixed order: a stage replayed from a finished map page shows its time, then a time
 * attack shows the run time, and anything else shows the score. The score path runs through
 * getShownScore, which picks the figure for the phase, and then through formatScoreDigits.
 * drawCrispText renders text at half size into a scratch image, snaps every pixel to fully on or
 * off, and doubles it with nearest-neighbour scaling.
 */
#include "ScoreFooter.h"

#include "PixelFonts.h"
#include "RoundButton.h"
#include "menus/MenuPainters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morva::game
{

juce::String formatScoreDigits (double value)
{
    // Flooring first drops fractions from the rolling count-up, so 1234.7 gives 1234 and then
    // "001234".
    const double whole = std::floor (value);
    std::int64_t points = 0;
    // Doubles at or above 9e18 clamp to the int64 maximum rather than being cast out of range.
    // Negative values and NaN fail both tests and leave 0.
    if (whole >= 9.0e18)
        points = std::numeric_limits<std::int64_t>::max();
    else if (whole > 0.0)
        points = (std::int64_t) whole;
    return juce::String (points).paddedLeft ('0', 6);
}

double getShownScore (const GameView& view)
{
    const auto& play = view.play;
    switch (play.phase)
    {
        case BimsyPhase::results: return view.results.shownScore;
        case BimsyPhase::clear:
            // While the stage clears, the four stage-end bonuses are taken back off the score, so
            // the footer starts from the pre-bonus figure while they are counted in.
            return (double) play.score - (double) view.stageEnd.chainBonus - (double) view.stageEnd.friendsBonus
                 - (double) view.stageEnd.posBonus - (double) view.stageEnd.timeBonus;
        case BimsyPhase::deal:
        case BimsyPhase::play: return view.phases.rollingScore;
        case BimsyPhase::title:
        case BimsyPhase::start:
        case BimsyPhase::intro:
        case BimsyPhase::timeUp:
        default: return (double) play.score;
    }
}

void drawScoreFooter (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    if (play.lesson.lessonMode)
        return;

    constexpr juce::uint32 labelColour = 0xffdd2222;
    // Under FEVER the paper is black (see ScreenInk), so values switch to light ink, while the red
    // labels stay the same in both modes.
    const juce::uint32 valueColour = view.fever.feverTimer > 0.0f ? 0xfff2f2f2 : 0xff111111;
    const auto line = [&] (const juce::String& leftLabel, const juce::String& leftValue, const juce::String& rightLabel,
                           const juce::String& rightValue) {
        // Labels sit on y 448 and values on y 464. The left pair is aligned from x 8 and the right
        // pair ends at x 312.
        drawSmallText (g, leftLabel, 8, 448, 2, labelColour, alignLeft, 0);
        drawSmallText (g, leftValue, 8, 464, 2, valueColour, alignLeft, 0);
        drawSmallText (g, rightLabel, 312, 448, 2, labelColour, alignRight, 0);
        drawSmallText (g, rightValue, 312, 464, 2, valueColour, alignRight, 0);
    };
    // Converts seconds to rounded hundredths for formatRecordTime, so 12.346 s becomes 1235.
    const auto hundredths = [] (float seconds) { return (std::int64_t) std::nearbyint ((double) seconds * 100.0); };

    if (view.facts.pageEnding)
    {
        const int stage = play.stageNumber;
        // bestTimes is indexed by stage minus one. Stages outside 1..512 read as 0, and any best
        // below 1 shows as "--.--".
        const int best = stage >= 1 && stage <= 512 ? view.progress.bestTimes[(size_t) (stage - 1)] : 0;
        line ("TIME", formatRecordTime (hundredths (play.stageClock)), "BEST", best >= 1 ? formatRecordTime (best) : "--.--");
    }
    else if (play.timeAttack)
    {
        // The run's time is the play time of its stages while friends were left to save.
        const auto best = view.progress.bestTimeAttack;
        // Adds the current stage's clearClock to the accumulated attack clock, so the shown time
        // already includes the stage being played.
        line ("TIME", formatRecordTime (hundredths (view.phases.timeAttackClock + play.clearClock)), "BEST",
              best >= 1 ? formatRecordTime (best) : "--.--");
    }
    else
    {
        const double shown = getShownScore (view);
        // HI-SCORE is the larger of the stored best and the live figure, so it climbs along with a
        // score that passes it.
        line ("1P SCORE", formatScoreDigits (shown), "HI-SCORE", formatScoreDigits (std::max (shown, (double) view.progress.hiScore)));
    }
}

juce::uint32 rainbowColourAt (float clock, int i) noexcept
{
    // The stripe offset advances 20 per second of clock: at clock 0.5, stripe i takes colour i +
    // 10.
    return rainbowColour (i + (int) (20.0f * clock));
}

void drawCrispText (juce::Graphics& g, juce::Typeface::Ptr typeface, const juce::String& text, juce::Rectangle<int> area,
                    juce::uint32 colour, int size, juce::Justification justification)
{
    // The scratch image is half the area's size but at least 2 x 2. For example, a 200 x 40 area
    // uses a 100 x 20 image.
    const int w = std::max (2, area.getWidth() / 2), h = std::max (2, area.getHeight() / 2);
    juce::Image half (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    {
        juce::Graphics hg (half);
        // A 20-pixel font at half resolution doubles to 40 on screen; sizes of 15 and below use
        // 10, which doubles to 20.
        const float height = size > 15 ? 20.0f : 10.0f;
        hg.setFont (typeface != nullptr ? juce::Font (juce::FontOptions (typeface).withHeight (height))
                                        : juce::Font (juce::FontOptions (height)));
        // Forcing full alpha means the threshold below sees only the glyph's edge coverage, not
        // any transparency in the requested colour.
        hg.setColour (juce::Colour (colour).withAlpha ((juce::uint8) 255));
        hg.drawText (text, half.getBounds(), justification, true);
    }

    // Hard edges: a pixel is the colour or nothing.
    const juce::Colour ink (colour);
    {
        juce::Image::BitmapData pixels (half, juce::Image::BitmapData::readWrite);
        // Pixels with coverage under 110 of 255 become transparent, and all others take the full
        // ink colour, so no antialiased grey survives.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.setPixelColour (x, y, pixels.getPixelColour (x, y).getAlpha() < 110 ? juce::Colours::transparentBlack : ink);
    }

    // Low resampling quality makes the doubling copy whole pixels, so the hard edges are not
    // smoothed back out.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);
    g.drawImage (half, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, w, h);
}

} // namespace morva::game
