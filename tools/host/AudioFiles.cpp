/*
 * Reads an audio file into a float buffer with its sample rate, writes a buffer as a 32-bit WAV by
 * way of a temporary file, and makes a stereo drum, bass and pad demo signal. The two file
 * functions return false with a message naming the file in error, and readAudioFile fills out only
 * after every check has passed.
 */
#include "AudioFiles.h"

#include <cmath>

namespace morva::host
{

bool readAudioFile (const juce::File& file, LoadedAudio& out, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no such file: " + file.getFullPathName();
        return false;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        error = "not a readable audio file: " + file.getFullPathName();
        return false;
    }

    // The cap of 2^30 samples keeps lengthInSamples within the int casts below, and a file with no
    // samples or no channels is refused too.
    constexpr juce::int64 maxSamples = (juce::int64) 1 << 30;
    if (reader->lengthInSamples <= 0 || reader->lengthInSamples > maxSamples || reader->numChannels < 1)
    {
        error = "empty or oversized audio file: " + file.getFullPathName();
        return false;
    }

    out.sampleRate = reader->sampleRate;
    out.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&out.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, juce::String& error)
{
    // The WAV is first written to a temporary file, so a failed write leaves any file already at
    // the target as it was.
    juce::TemporaryFile temp (file);
    {
        auto stream = temp.getFile().createOutputStream();
        if (stream == nullptr)
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }

        // 32 bits means floating point in JUCE's WAV writer, so nothing is clipped on the way out.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned) samples.getNumChannels(), 32, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot encode WAV for " + file.getFullPathName();
            return false;
        }
        stream.release(); // the writer owns it now

        if (! writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }
    }

    // The inner scope has ended before this line, so the writer is destroyed and its file finished
    // before it replaces the target.
    if (! temp.overwriteTargetFileWithTemporary())
    {
        error = "cannot replace " + file.getFullPathName();
        return false;
    }
    return true;
}

juce::AudioBuffer<float> makeDemoSignal (double fs, double seconds)
{
    // The count truncates: 48000 Hz for 2.5 s gives 120000 samples.
    const int n = (int) (fs * seconds);
    juce::AudioBuffer<float> out (2, n);
    // A fixed seed gives the same snare noise, and so the same signal, on every call.
    juce::Random noise (1234);
    const double beat = 0.5; // 120 BPM

    for (int i = 0; i < n; ++i)
    {
        const double t = i / fs;
        // inBeat restarts at 0 every 0.5 s, and beatIndex counts whole beats, so odd beats carry
        // the snare.
        const double inBeat = std::fmod (t, beat);
        const int beatIndex = (int) (t / beat);

        // Kick on every beat, a noisy snare on the off beats.
        const double kick = std::exp (-inBeat * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * (50.0 + 90.0 * std::exp (-inBeat * 30.0)) * inBeat);
        const double snare = (beatIndex % 2 == 1) ? std::exp (-inBeat * 25.0) * (noise.nextFloat() * 2.0 - 1.0) * 0.5 : 0.0;

        static constexpr double bassNotes[] = { 55.0, 55.0, 73.42, 65.41 };
        // Each note lasts two beats: beats 0 to 3 play 55 Hz, beats 4 and 5 play 73.42 Hz, beats 6
        // and 7 play 65.41 Hz, and the cycle repeats every 4 s.
        const double bass = 0.35 * std::sin (2.0 * juce::MathConstants<double>::pi * bassNotes[(beatIndex / 2) % 4] * t);

        double pad = 0.0;
        for (double f : { 220.0, 277.18, 329.63 })
            pad += 0.08 * std::sin (2.0 * juce::MathConstants<double>::pi * f * t + f);

        const double mid = 0.5 * kick + 0.3 * snare + bass;
        // The pad is louder on the left (1.2) than the right (0.8), and 0.6 scales the whole mix.
        out.setSample (0, i, (float) (0.6 * (mid + pad * 1.2)));
        out.setSample (1, i, (float) (0.6 * (mid + pad * 0.8)));
    }
    return out;
}

} // namespace morva::host
