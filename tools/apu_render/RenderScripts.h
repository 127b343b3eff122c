#pragma once

#include "RenderSession.h"

#include <functional>
#include <string>
#include <vector>

namespace morva::apurender
{

/** A named piece of the game's sound, played on a fresh session: a song with its map, a beat
    loop variant, a cue or the King-show jingle. */
struct RenderScript
{
    std::string name;
    std::string description;
    std::function<void (RenderSession&)> play;
};

const std::vector<RenderScript>& renderScripts();
const RenderScript* findRenderScript (const std::string& name);

} // namespace morva::apurender
