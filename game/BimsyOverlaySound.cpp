// The overlay's sound: its device and the cues, each routed to GameSound.

#include "BimsyOverlay.h"

namespace morva
{

// Packs the play facts the sound side reads. The super bonus counts as showing only while its flag
// is set and the bonus show timer is still above zero. Fever is on while its timer is above zero,
// and the game clock is widened to double.
game::GameSound::PlayFacts BimsyOverlay::readPlayForSound() const
{
    const auto& p = rules.play();
    return { p.superBonusShow && p.bonusShowTimer > 0.0f, p.tickerOn, p.feverTimer > 0.0f, double (p.gameClock) };
}

// Device handling and the permission check belong to the sound object; the overlay only forwards
// them.
void BimsyOverlay::updateAudioDevice() { sound.updateAudioDevice(); }
bool BimsyOverlay::isSoundAllowed() const { return sound.isSoundAllowed(); }

// Each cue below passes its arguments unchanged to the sound's cue set. These wrappers add no
// check or state of their own, so changing a cue's behaviour means changing it there.
void BimsyOverlay::playChimeSe() { sound.cues().playChimeSe(); }
void BimsyOverlay::playChainSe (int chain) { sound.cues().playChainSe (chain); }
void BimsyOverlay::playBuzzSe() { sound.cues().playBuzzSe(); }
void BimsyOverlay::playBeepSe() { sound.cues().playBeepSe(); }
void BimsyOverlay::playFanfareSe() { sound.cues().playFanfareSe(); }
void BimsyOverlay::playCountUpTickSe (int step) { sound.cues().playCountUpTickSe (step); }
void BimsyOverlay::playStarSe (int star) { sound.cues().playStarSe (star); }
void BimsyOverlay::playRiseSe() { sound.cues().playRiseSe(); }
void BimsyOverlay::playSuccessSe() { sound.cues().playSuccessSe(); }
void BimsyOverlay::playTapSe() { sound.cues().playTapSe(); }
void BimsyOverlay::playGrabSe() { sound.cues().playGrabSe(); }
void BimsyOverlay::playReleaseSe() { sound.cues().playReleaseSe(); }
void BimsyOverlay::playDrumRollSe() { sound.cues().playDrumRollSe(); }
void BimsyOverlay::playPosSe() { sound.cues().playPosSe(); }
void BimsyOverlay::playTickSe() { sound.cues().playTickSe(); }
void BimsyOverlay::playTimeBonusSe() { sound.cues().playTimeBonusSe(); }
void BimsyOverlay::playStarBonusSe() { sound.cues().playStarBonusSe(); }
void BimsyOverlay::playFeverSe() { sound.cues().playFeverSe(); }
void BimsyOverlay::playCountSe (int count) { sound.cues().playCountSe (count); }
// The King's bonus counts its points from 1.0 to 1.8 s into its show.
void BimsyOverlay::playCountUpSe() { sound.cues().playCountUpSe (1.0, 0.8); }
void BimsyOverlay::playSuperKingSe() { sound.cues().playSuperKingSe(); }
// The cascade's times and length reach the cue set as given, with no validation here.
void BimsyOverlay::playCascadeSe (std::span<const double> times, double length) { sound.cues().playCascadeSe (times, length); }
void BimsyOverlay::playArpeggioNoteSe (float x) { sound.cues().playArpeggioNoteSe (x); }
void BimsyOverlay::playClickSe() { sound.cues().playClickSe(); }
void BimsyOverlay::playNoiseTickSe() { sound.cues().playNoiseTickSe(); }
void BimsyOverlay::playSweepSe() { sound.cues().playSweepSe(); }
void BimsyOverlay::playBellSe() { sound.cues().playBellSe(); }
// Both the offset into the jingle and the choice to skip its extras come from the caller.
void BimsyOverlay::playKingShowJingle (double offset, bool skipExtras) { sound.cues().playKingShowJingle (offset, skipExtras); }

} // namespace morva
