/*
 * Records and mirrors the sound chip calls that the play rules make. Each ChipControl call updates
 * a small copy of the chip's switches in state, appends a ChipCall to the log while recording is
 * on, and then passes the same arguments on to the chip behind, when one is set. The log keeps
 * values exactly as given, while state holds them clamped to the chip's ranges, so a test can
 * check both what was asked and where the switches stand. describe turns one kept call into a line
 * of text.
 */
#include "ChipLog.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace morva::game
{

std::string ChipCall::describe() const
{
    // The name is picked by the Op value, so the order of these names must follow the order of
    // ChipCall::Op.
    static constexpr std::array<const char*, 18> names { "startBgm",      "stopSong",      "setBeatLoop",      "setResultLoop",
                                                         "setSongSpeed",  "setSongDrive",  "setSongLayers",    "setBeatLayers",
                                                         "setBeatFever",  "setBeatDrumsOnly", "setBeatOrigin", "setTrackVolumes",
                                                         "setTickerTone", "queueTone",     "reserveVoices", "clearQueuedEvents",
                                                         "setTrackVolume", "startMainSongAt" };
    std::ostringstream out;
    out << names[(size_t) op];
    // A tone with the default fields reads "queueTone v0 440Hz +0s 0s vol 0 duty 0.5"; for the
    // noise voice 3, the rate is shown in place of the duty.
    if (op == Op::queueTone)
        out << " v" << tone.voice << ' ' << tone.frequency << "Hz +" << tone.delay << "s " << tone.length << "s vol "
            << tone.volume << (tone.voice == 3 ? " rate " : " duty ") << (tone.voice == 3 ? tone.noiseRate : tone.duty)
            << (tone.music ? " music" : "");
    else if (op == Op::setTrackVolume || op == Op::startMainSongAt)
        out << ' ' << index << ' ' << value;
    else if (op != Op::stopSong && op != Op::clearQueuedEvents)
        out << ' ' << value;
    return out.str();
}

bool ChipLog::isSongPlaying() const
{
    // With a chip behind, the answer comes from that chip, not from the mirrored state, which only
    // tracks the calls made through this log.
    return behind != nullptr ? behind->isSongPlaying() : state.songPlaying;
}

// While recording is off, calls still change state and still reach the chip behind; only the log
// skips them.
void ChipLog::keep (ChipCall::Op op, double value, const ChipTone& tone, int index)
{
    if (recording)
        log.push_back ({ op, value, tone, index });
}

void ChipLog::startBgm (double delay)
{
    // A new song starts at speed 1 with all four tracks at the full level 15. startMainSongAt
    // resets only the speed and leaves the track levels as they stand.
    state.songPlaying = true;
    state.songSpeed = 1.0;
    state.trackVolume = 15;
    state.trackVolumes.fill (15);
    keep (ChipCall::Op::startBgm, delay);
    if (behind != nullptr)
        behind->startBgm (delay);
}

void ChipLog::stopSong()
{
    state.songPlaying = false;
    keep (ChipCall::Op::stopSong, 0.0);
    if (behind != nullptr)
        behind->stopSong();
}

void ChipLog::setBeatLoop (bool running)
{
    state.running = running;
    keep (ChipCall::Op::setBeatLoop, running ? 1.0 : 0.0);
    if (behind != nullptr)
        behind->setBeatLoop (running);
}

void ChipLog::setResultLoop (bool result)
{
    state.result = result;
    keep (ChipCall::Op::setResultLoop, result ? 1.0 : 0.0);
    if (behind != nullptr)
        behind->setResultLoop (result);
}

void ChipLog::setSongSpeed (double speed)
{
    // The state keeps the speed clamped to 0.5..2, but the log and the chip behind get the speed
    // as asked: a call with 3 logs 3 and leaves state at 2. The layer and level setters below work
    // the same way.
    state.songSpeed = std::clamp (speed, 0.5, 2.0);
    keep (ChipCall::Op::setSongSpeed, speed);
    if (behind != nullptr)
        behind->setSongSpeed (speed);
}

void ChipLog::setSongDrive (bool drive)
{
    state.drive = drive;
    keep (ChipCall::Op::setSongDrive, drive ? 1.0 : 0.0);
    if (behind != nullptr)
        behind->setSongDrive (drive);
}

void ChipLog::setSongLayers (int layers)
{
    state.songLayers = std::clamp (layers, 0, 3);
    keep (ChipCall::Op::setSongLayers, layers);
    if (behind != nullptr)
        behind->setSongLayers (layers);
}

void ChipLog::setBeatLayers (int layers)
{
    state.beatLayers = std::clamp (layers, 0, 3);
    keep (ChipCall::Op::setBeatLayers, layers);
    if (behind != nullptr)
        behind->setBeatLayers (layers);
}

void ChipLog::setBeatFever (bool fever)
{
    state.fever = fever;
    keep (ChipCall::Op::setBeatFever, fever ? 1.0 : 0.0);
    if (behind != nullptr)
        behind->setBeatFever (fever);
}

void ChipLog::setBeatDrumsOnly (bool drumsOnly)
{
    state.drumsOnly = drumsOnly;
    keep (ChipCall::Op::setBeatDrumsOnly, drumsOnly ? 1.0 : 0.0);
    if (behind != nullptr)
        behind->setBeatDrumsOnly (drumsOnly);
}

void ChipLog::setBeatOrigin (double delay)
{
    keep (ChipCall::Op::setBeatOrigin, delay);
    if (behind != nullptr)
        behind->setBeatOrigin (delay);
}

void ChipLog::setTrackVolumes (int level)
{
    state.trackVolume = std::clamp (level, 0, 15);
    state.trackVolumes.fill (state.trackVolume);
    keep (ChipCall::Op::setTrackVolumes, level);
    if (behind != nullptr)
        behind->setTrackVolumes (level);
}

void ChipLog::setTrackVolume (int track, int level)
{
    // A track outside the array leaves state alone but is still logged and passed on.
    if (track >= 0 && track < (int) state.trackVolumes.size())
        state.trackVolumes[(size_t) track] = std::clamp (level, 0, 15);
    keep (ChipCall::Op::setTrackVolume, level, {}, track);
    if (behind != nullptr)
        behind->setTrackVolume (track, level);
}

void ChipLog::startMainSongAt (double positionMs, int section)
{
    state.songPlaying = true;
    state.songSpeed = 1.0;
    keep (ChipCall::Op::startMainSongAt, positionMs, {}, section);
    if (behind != nullptr)
        behind->startMainSongAt (positionMs, section);
}

void ChipLog::setTickerTone (double frequency)
{
    // A negative frequency is kept as 0, the value that stops the ticking tone.
    state.tickerFrequency = std::max (0.0, frequency);
    keep (ChipCall::Op::setTickerTone, frequency);
    if (behind != nullptr)
        behind->setTickerTone (frequency);
}

void ChipLog::queueTone (const ChipTone& tone)
{
    keep (ChipCall::Op::queueTone, 0.0, tone);
    if (behind != nullptr)
        behind->queueTone (tone);
}

void ChipLog::reserveVoices (double seconds)
{
    keep (ChipCall::Op::reserveVoices, seconds);
    if (behind != nullptr)
        behind->reserveVoices (seconds);
}

void ChipLog::clearQueuedEvents()
{
    keep (ChipCall::Op::clearQueuedEvents, 0.0);
    if (behind != nullptr)
        behind->clearQueuedEvents();
}

} // namespace morva::game
