#pragma once

namespace morva
{
class BimsyApu;
}

namespace morva::game
{

/** Queues the Super King POS show's jingle on the chip from `offset` seconds into it, so that
    the music stays in step with a show that is already running: notes that have ended are
    left out, a note under way starts at once with what is left of it (a slide from where it
    would be by then), and lone accents already past are dropped. Music parts are queued under
    the music tag, effects parts untagged. The chip's queues are cleared first. */
void queueKingShowJingle (BimsyApu& chip, double offset, bool skipExtras);

} // namespace morva::game
