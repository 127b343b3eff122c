// The overlay's sound: its device and the cues, each routed to GameSound.

#include "BimsyGame.h"

namespace morva
{

game::GameSound::PlayFacts BimsyGame::readPlayForSound() const
{
    const auto& p = rules.play();
    return { p.superBonusShow && p.bonusShowTimer > 0.0f, p.tickerOn, rules.parts().fever.running(), double (p.gameClock) };
}

bool BimsyGame::isSoundAllowed() const { return sound.isSoundAllowed(); }

} // namespace morva
