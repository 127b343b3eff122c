#pragma once

#include "ShowHost.h"
#include "StoryRecords.h"

namespace morva::game
{

/** What a frame of the celebration asks of the game around it. */
struct CelebrationStep
{
    bool titleBeneath = false; ///< 0.4 s: the game under the celebration returns to the title
    bool handOver = false;     ///< 13 s: the celebration is over; the ending scene begins
    int variant = 1;           ///< the ending handed over to
    bool fromMemories = false;
};

/** The ending celebration: 13 seconds over the stage picture that open an ending. The last
    screen darkens, the game beneath goes back to the title, a chime and rising arpeggios sound,
    the picture comes alive and at 11.2 s bursts into particles of its own colours; at 13 s the
    ending scene takes over. It reseeds its own generator at every start, so every celebration
    bursts alike. Its painter is paint/EndingCelebrationPainter.h. */
class EndingCelebration
{
public:
    /** The particles are squares of this many pixels. */
    static constexpr int particleSize = 2;

    const EndingIntroState& state() const noexcept { return record; }

    /** Starts it (the caller checks that neither it nor the ending scene runs): variant 1 after
        the first lap, 2 after the second; lastStageMedals: the medals the lap's last stage held
        before this clear (any value, held to 0..3; a replay from MEMORIES shows 0). The music
        stops. */
    void start (int variant, bool fromMemories, int lastStageMedals, ShowHost& host);
    /** One frame: every mark crossed, in timeline order, then the particles' flight. */
    CelebrationStep update (float dt, const StagePicture& picture, ShowHost& host);
    /** True when a touch-down ends a replay from MEMORIES (its close mark, from 0.6 s). Every
        other touch does nothing. */
    bool isCloseTap (float x, float y) const noexcept;
    /** Back to the default record. */
    void stop() { record = {}; }

    /** The picture bursts into particles from the picture's cells (the two sparkles left out). */
    void burst (const StagePicture& picture);

private:
    EndingIntroState record;
};

/** The picture's downward shift at celebration time t: 0 before 5.6 s, easing out to 60 px
    over 0.5 s, always even. */
int getEndingPictureDrop (float t) noexcept;
/** The sparkle `part` (0 or 1) at time t: 2 (full) before 7.2 s, then flickering among 2, 1 and
    0 every 0.12 s in the same way on every run, 0 from 11.2 s. */
int getEndingFlickerState (float t, int part) noexcept;
/** The two sparkles of the stage picture are decorations, not stages: true for their cells. */
bool isStagePictureSparkleCell (int column, int row) noexcept;

} // namespace morva::game
