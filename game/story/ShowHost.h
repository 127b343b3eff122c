#pragma once

#include "SceneNotes.h"
#include "core/ChipControl.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace morva::game
{

/** The short cues the shows ask for by name. */
enum class ShowCue
{
    tap,
    click,
    sweep,
    noiseTick, ///< a typed character
    rise,
    success,
    bell,
    star       ///< value: the medal's number, 1..3
};

/** The world around a running show (the ending celebration, the colour-restore show): the
    chip, the cues and the host's game events. The overlay implements it; tests hand the shows a
    host that records what it is asked. A show asks for what changes the game itself (the title
    beneath, its own end) through what its frame returns. */
class ShowHost
{
public:
    virtual ~ShowHost() = default;

    /** Cues and notes sound only while this is true. */
    virtual bool isSoundAllowed() const = 0;
    /** Queues a list of notes in one go. */
    virtual void queueNotes (const SceneNotes& notes, bool music) = 0;
    virtual void playCue (ShowCue cue, int value) = 0;
    /** The chip's song and switches. */
    virtual ChipControl& chip() = 0;
    virtual void sendGameEvent (int code, float value) = 0;
};

/** The stage map's picture as the shows read it: the picture (null or invalid when missing)
    and its stage cells, one per stage in stage order. */
struct StagePicture
{
    const juce::Image* image = nullptr;
    const std::vector<juce::Point<int>>* cells = nullptr;

    int width() const noexcept { return image != nullptr && image->isValid() ? image->getWidth() : 0; }
    int cellCount() const noexcept { return cells != nullptr ? (int) cells->size() : 0; }
    /** The picture's pixel, transparent black outside it or without it. */
    std::uint32_t pixel (int x, int y) const;
};

/** The shows' own 48-bit linear congruential generator over a state the show keeps, so that a
    show looks the same every time it starts from its seed. */
struct ShowRandom
{
    static std::uint64_t step (std::uint64_t s) noexcept
    {
        return (s * 25214903917ull + 11ull) & 0xffffffffffffull;
    }
    /** The state's upper 32 bits as a value in 0..0.9999999. */
    static double unit (std::uint64_t s) noexcept
    {
        const double u = (double) (std::uint32_t) (s >> 16) * (1.0 / 4294967296.0);
        return u < 0.9999999 ? u : 0.9999999;
    }
    /** The state's upper 32 bits scaled to 0..n-1. */
    static int below (std::uint64_t s, int n) noexcept
    {
        return (int) (((std::uint64_t) (std::uint32_t) (s >> 16) * (std::uint64_t) n) >> 32);
    }
};

} // namespace morva::game
