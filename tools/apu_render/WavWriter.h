#pragma once

#include <string>
#include <vector>

namespace morva::apurender
{

/** Writes 16-bit stereo PCM; false (with nothing left behind) when the file cannot be written. */
bool writeStereoWav (const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                     int sampleRate);

} // namespace morva::apurender
