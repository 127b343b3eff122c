#pragma once

// Where a fader is drawn, found by its pixels alone: the difference between a picture with a
// part of the fader and the same picture without it. The scale's eleven marks are the only
// part of a fader drawn as eleven thin vertical strokes side by side; the cap is the only part
// whose picture changes with the value. Positions are in the image's continuous coordinates
// (pixel k covers k .. k + 1), as mouse positions are.

#include "Pixels.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace morva::test
{
/** The drawn scale: the x of its marks 0, 10, ... 100. */
struct DrawnScale
{
    std::array<float, 11> marks {};

    /** Where the scale puts a proportion 0..1 of the range, between the two marks around it. */
    float at (double proportion) const
    {
        const double tenths = juce::jlimit (0.0, 10.0, proportion * 10.0);
        const int i = juce::jmin (9, (int) std::floor (tenths));
        return marks[(size_t) i] + (float) (tenths - i) * (marks[(size_t) i + 1] - marks[(size_t) i]);
    }

    /** The proportion of the range the scale puts at x. */
    double proportionAt (float x) const
    {
        if (x <= marks.front())
            return 0.0;
        for (size_t i = 0; i < 10; ++i)
            if (x <= marks[i + 1])
                return ((double) i + (double) (x - marks[i]) / (double) (marks[i + 1] - marks[i])) / 10.0;
        return 1.0;
    }

    float length() const { return marks.back() - marks.front(); }
};

namespace drawn
{
/** A run of differing pixels along a row, with its centre weighted by how much they differ. */
struct Run
{
    int first = 0, last = 0;
    float centre = 0.0f;
};

inline std::vector<Run> runsInRow (const juce::Image& with, const juce::Image& without, juce::Rectangle<int> area, int y,
                                   int tolerance)
{
    std::vector<Run> runs;
    double weight = 0.0, moment = 0.0;
    bool open = false;
    for (int x = area.getX(); x <= area.getRight(); ++x)
    {
        const int d = x < area.getRight() ? rgbDistance (with.getPixelAt (x, y), without.getPixelAt (x, y)) : 0;
        if (d > tolerance)
        {
            if (! open)
            {
                runs.push_back ({ x, x, 0.0f });
                weight = moment = 0.0;
                open = true;
            }
            runs.back().last = x;
            weight += d;
            moment += d * (x + 0.5);
        }
        else if (open)
        {
            runs.back().centre = (float) (moment / weight);
            open = false;
        }
    }
    return runs;
}
} // namespace drawn

/** The scale's marks inside an area: the longest band of at least four rows in which the
    difference is exactly eleven thin strokes, each mark the mean of its strokes' centres. */
inline std::optional<DrawnScale> findDrawnScale (const juce::Image& with, const juce::Image& without, juce::Rectangle<int> area,
                                                 int tolerance = 40)
{
    area = area.getIntersection (with.getBounds());
    std::vector<std::vector<drawn::Run>> band, best;
    for (int y = area.getY(); y <= area.getBottom(); ++y)
    {
        auto runs = y < area.getBottom() ? drawn::runsInRow (with, without, area, y, tolerance) : std::vector<drawn::Run> {};
        bool strokes = runs.size() == 11;
        for (const auto& r : runs)
            strokes = strokes && r.last - r.first <= 2;
        if (strokes)
        {
            band.push_back (std::move (runs));
            continue;
        }
        if (band.size() > best.size())
            best = band;
        band.clear();
    }
    if (best.size() < 4)
        return std::nullopt;

    DrawnScale scale;
    for (size_t i = 0; i < 11; ++i)
    {
        float sum = 0.0f;
        for (const auto& row : best)
            sum += row[i].centre;
        scale.marks[i] = sum / (float) best.size();
    }
    return scale;
}

/** Where the cap is drawn: the middle of its top rows, and the rows it covers with its shadow. */
struct DrawnCap
{
    float centreX = 0.0f;
    int top = 0, bottom = 0;

    float middleY() const { return (float) (top + bottom + 1) * 0.5f; }
};

/** The cap inside an area, from the picture at a value and one where no cap is drawn. Its centre
    is the middle of the difference in its top rows, which the cap's shadow (cast down and to
    the right) does not reach. Nothing when no cap 12 to 30 pixels wide is there. */
inline std::optional<DrawnCap> findDrawnCap (const juce::Image& withCap, const juce::Image& withoutCap, juce::Rectangle<int> area,
                                             int tolerance = 8)
{
    area = area.getIntersection (withCap.getBounds());
    DrawnCap cap;
    std::vector<float> centres;
    int rows = 0, widest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto runs = drawn::runsInRow (withCap, withoutCap, area, y, tolerance);
        if (runs.empty())
            continue;
        const int left = runs.front().first, right = runs.back().last;
        if (rows++ == 0)
            cap.top = y;
        cap.bottom = y;
        widest = juce::jmax (widest, right - left + 1);
        if (centres.size() < 3)
            centres.push_back ((float) (left + right + 1) * 0.5f);
    }
    if (rows < 10 || widest < 12 || widest > 30)
        return std::nullopt;

    float sum = 0.0f;
    for (auto c : centres)
        sum += c;
    cap.centreX = sum / (float) centres.size();
    return cap;
}
} // namespace morva::test
