/*
 * Adapts the game's BimsyApu chip to the ChipControl interface that the play rules call, so the
 * rules never depend on the chip type. Almost every override passes its arguments straight to the
 * chip method of the same name. setTrackVolumes and queueTone are defined out of line.
 */
#pragma once

#include "apu/BimsyApu.h"
#include "core/ChipControl.h"

namespace morva::game
{

/** The rules' chip calls played on the game's chip, each under the chip's lock; a music tone
    is queued under the music tag. */
class ApuChipControl final : public ChipControl
{
public:
    // Holds only a reference, so the chip must outlive this object.
    explicit ApuChipControl (BimsyApu& chipToDrive) noexcept : chip (chipToDrive) {}

    // Reports only the playing flag of the chip's song status.
    bool isSongPlaying() const override { return chip.getSongStatus().playing; }
    void startBgm (double delay) override { chip.startBgm (delay); }
    void stopSong() override { chip.stopSong(); }
    void setBeatLoop (bool running) override { chip.setBeatLoop (running); }
    void setResultLoop (bool result) override { chip.setResultLoop (result); }
    void setSongSpeed (double speed) override { chip.setSongSpeed (speed); }
    void setSongDrive (bool drive) override { chip.setSongDrive (drive); }
    void setSongLayers (int layers) override { chip.setSongLayers (layers); }
    void setBeatLayers (int layers) override { chip.setBeatLayers (layers); }
    void setBeatFever (bool fever) override { chip.setBeatFever (fever); }
    void setBeatDrumsOnly (bool drumsOnly) override { chip.setBeatDrumsOnly (drumsOnly); }
    void setBeatOrigin (double delay) override { chip.setBeatOrigin (delay); }
    void setTrackVolumes (int level) override;
    void setTrackVolume (int track, int level) override { chip.setTrackVolume (track, level); }
    void startMainSongAt (double positionMs, int section) override { chip.startMainSongAt (positionMs, section); }
    void setTickerTone (double frequency) override { chip.setTickerTone (frequency); }
    void queueTone (const ChipTone& tone) override;
    void reserveVoices (double seconds) override { chip.reserveVoices (seconds); }
    void clearQueuedEvents() override { chip.clearQueuedEvents(); }

private:
    BimsyApu& chip;
};

} // namespace morva::game
