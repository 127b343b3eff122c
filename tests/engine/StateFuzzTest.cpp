// Damaged saved states, loaded through the processor's real restore as a host loads a project:
// seeded mutations of a real state, and every input that ever crashed kept as a fixture file.
// Set MORVA_STATE_FUZZ_LAST to a file name to have each input written there before it is
// loaded, so that a crash leaves the input behind to be kept as a fixture.

#include "FixtureBytes.h"
#include "MORVAProcessor.h"
#include "SplitMix64.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

/** The fuzz's numbers, with counts as the int the mutations work in. */
class Random : public morva::test::SplitMix64
{
public:
    using SplitMix64::SplitMix64;
    int below (std::size_t n) { return (int) SplitMix64::below (n); }
};

constexpr std::size_t headerSize = 8;

Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

std::string textOf (const Bytes& state)
{
    if (state.size() <= headerSize)
        return {};
    return { state.begin() + (long) headerSize, state.end() };
}

/** A state block around text, with a length field that tells the truth, as a writer that knew
    what it was doing would leave it. */
Bytes withText (const Bytes& original, const std::string& text)
{
    const auto length = (std::uint32_t) (text.empty() ? 0 : text.size() - (text.back() == '\0' ? 1 : 0));
    std::string block (original.begin(), original.begin() + 4);
    for (int i = 0; i < 4; ++i)
        block += (char) (std::uint8_t) (length >> (8 * i));
    block += text;
    return { block.begin(), block.end() };
}

/** Where the value of a random PARAM element sits in the text: [begin, end) of its digits. */
bool findRandomValue (const std::string& text, Random& random, std::size_t& begin, std::size_t& end)
{
    std::vector<std::size_t> starts;
    for (auto at = text.find ("value=\""); at != std::string::npos; at = text.find ("value=\"", at + 1))
        starts.push_back (at + 7);
    if (starts.empty())
        return false;
    begin = starts[(std::size_t) random.below (starts.size())];
    end = text.find ('"', begin);
    return end != std::string::npos;
}

const char* const hostileNumbers[] = {
    "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e309", "-1e309", "1e38", "-1e38", "3.5e38",
    "1e-45", "-1e-45", "1e-310", "4.9e-324", "0x1p3", "", " ", "abc", "1,5", "--3", "1e", "99999999999999999999",
    "-0", "0.0000000000000000000000000000000000000001",
};

const char* const hostileProperties[] = {
    " program=\"2147483647\"", " program=\"-5\"", " rackMask=\"-1\"", " rackMask=\"99999999999\"",
    " outTarget=\"-7\"", " outTarget=\"nan\"", " limAuto=\"nan\"", " outAuto=\"1e309\"",
};

enum Kind { truncation, bitFlips, deepNesting, hostileNumber, duplicatedChunk, lengthField, strayBytes, hostileProperty, numKinds };
const char* const kindNames[] = { "truncation", "bit flips", "deep nesting", "hostile number", "duplicated chunk",
                                  "length field", "stray bytes", "hostile property" };

Bytes mutate (const Bytes& original, Kind kind, Random& random)
{
    const std::string text = textOf (original);
    switch (kind)
    {
        case truncation:
            return { original.begin(), original.begin() + random.below (original.size()) };

        case bitFlips:
        {
            Bytes out = original;
            for (int flips = 1 + random.below (8); flips > 0; --flips)
                out[(std::size_t) random.below (out.size())] ^= (std::uint8_t) (1u << random.below (8));
            return out;
        }

        case deepNesting:
        {
            // Unclosed or closed, at the root or in the middle: the reader goes one level deeper
            // per element either way.
            const int depth = 1000 + random.below (60000);
            const bool closed = random.below (2) == 0;
            std::string open, close;
            open.reserve ((std::size_t) depth * 3);
            for (int i = 0; i < depth; ++i)
                open += "<a>";
            if (closed)
                for (int i = 0; i < depth; ++i)
                    close += "</a>";
            const auto root = text.find ("<MORVA");
            const auto at = random.below (2) == 0 || root == std::string::npos ? root + 7 : text.find ("/>", root) + 2;
            if (at > text.size())
                return withText (original, open + close);
            return withText (original, text.substr (0, at) + open + close + text.substr (at));
        }

        case hostileNumber:
        {
            std::string t = text;
            for (int count = 1 + random.below (4); count > 0; --count)
            {
                std::size_t begin = 0, end = 0;
                if (findRandomValue (t, random, begin, end))
                    t = t.substr (0, begin) + hostileNumbers[random.below (std::size(hostileNumbers))] + t.substr (end);
            }
            return withText (original, t);
        }

        case duplicatedChunk:
        {
            if (text.empty())
                return original;
            std::string t = text;
            if (random.below (2) == 0)
            {
                // A whole PARAM element again, with another value.
                const auto first = t.find ("<PARAM");
                if (first != std::string::npos)
                {
                    const auto end = t.find ("/>", first) + 2;
                    auto copy = t.substr (first, end - first);
                    const auto v = copy.find ("value=\"");
                    if (v != std::string::npos)
                        copy = copy.substr (0, v + 7) + hostileNumbers[random.below (std::size(hostileNumbers))] + copy.substr (copy.find ('"', v + 7));
                    t.insert (end, copy);
                }
            }
            else
            {
                const auto from = (std::size_t) random.below (t.size());
                const auto length = (std::size_t) random.below (std::min<std::size_t> (t.size() - from, 400)) + 1;
                t.insert ((std::size_t) random.below (t.size()), t.substr (from, length));
            }
            return withText (original, t);
        }

        case lengthField:
        {
            Bytes out = original;
            const std::uint32_t lengths[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, (std::uint32_t) random.next() };
            const auto length = lengths[random.below (std::size (lengths))];
            for (int i = 0; i < 4; ++i)
                out[(std::size_t) (4 + i)] = (std::uint8_t) (length >> (8 * i));
            return out;
        }

        case strayBytes:
        {
            // Bytes that are no UTF-8: lone continuation bytes, lead bytes whose sequence is cut.
            std::string t = text;
            for (int count = 1 + random.below (6); count > 0; --count)
            {
                const std::uint8_t stray[] = { 0x80, 0xbf, 0xc0, 0xc3, 0xe2, 0xf0, 0xf4, 0xf8, 0xff, 0x00 };
                t.insert ((std::size_t) random.below (t.size() + 1), 1, (char) stray[random.below (std::size (stray))]);
            }
            if (random.below (2) == 0 && ! t.empty() && t.back() == '\0')
                t.back() = (char) 0xe2; // a sequence cut by the end of the block
            return withText (original, t);
        }

        case hostileProperty:
        {
            std::string t = text;
            const auto at = t.find ("<MORVA") + 6;
            if (random.below (3) == 0)
                t.insert (at, " presetName=\"" + std::string (200000, 'x') + "\"");
            else
                t.insert (at, hostileProperties[random.below (std::size (hostileProperties))]);
            return withText (original, t);
        }

        case numKinds: break;
    }
    return original;
}

/** One processor that a host keeps loading states into, with the checks of every load. */
class StateLoader
{
public:
    StateLoader()
    {
        processor.prepareToPlay (48000.0, blockSize);
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            {
                // A value a host could have stored: legal, so it comes back exactly.
                const auto& range = ranged->getNormalisableRange();
                const float plain = range.snapToLegalValue (range.convertFrom0to1 ((float) (random.next() % 1000) / 999.0f));
                ranged->setValueNotifyingHost (range.convertTo0to1 (plain));
            }
        processor.setPresetName ("Fuzz Origin");

        juce::MemoryBlock block;
        processor.getStateInformation (block);
        original = bytesOf (block);
        originalValues = values();
    }

    const Bytes& getOriginal() const { return original; }

    void load (const Bytes& state)
    {
        processor.setStateInformation (state.empty() ? nullptr : state.data(), (int) state.size());
    }

    /** Empty when every parameter is a finite number inside its range. */
    std::string parametersOutOfRange()
    {
        std::string wrong;
        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            if (ranged == nullptr)
                continue;
            const auto& range = ranged->getNormalisableRange();
            const float raw = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();
            const float normalised = ranged->getValue();
            if (! std::isfinite (raw) || raw < range.start || raw > range.end || ! (normalised >= 0.0f && normalised <= 1.0f))
                wrong += ranged->getParameterID().toStdString() + "=" + std::to_string (raw) + " ";
        }
        return wrong;
    }

    /** Plays two blocks of a tone; true when every output sample is finite. */
    bool playsFinite()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        bool finite = true;
        for (int b = 0; b < 2; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = 0.3f * std::sin ((float) (t++) * 0.0575f);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, -x);
            }
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    finite = finite && std::isfinite (buffer.getSample (ch, i));
        }
        return finite;
    }

    bool originalIsBack()
    {
        return values() == originalValues && processor.parameters.state["presetName"].toString() == "Fuzz Origin";
    }

    /** Loads a damaged state, then the original again, and checks both. */
    void check (const Bytes& damaged, const std::string& what)
    {
        if (const char* last = std::getenv ("MORVA_STATE_FUZZ_LAST"))
            juce::File (last).replaceWithData (damaged.data(), damaged.size());
        load (damaged);
        EXPECT_EQ (parametersOutOfRange(), "") << what;
        EXPECT_TRUE (playsFinite()) << what;

        load (original);
        EXPECT_TRUE (originalIsBack()) << what << ": the original state after it";
        EXPECT_TRUE (playsFinite()) << what << ": the original state after it";
    }

private:
    std::vector<float> values()
    {
        std::vector<float> v;
        for (auto* p : processor.getParameters())
            v.push_back (p->getValue());
        return v;
    }

    static constexpr int blockSize = 512;
    MORVAProcessor processor;
    Random random { 20261214 };
    Bytes original;
    std::vector<float> originalValues;
    std::int64_t t = 0;
};

} // namespace

TEST (StateFuzz, SeededMutationsOfARealStateNeverCrashNorLetABadValueThrough)
{
    StateLoader loader;
    Random random { 0x5ea7ed };
    constexpr int cases = 3000;
    for (int i = 0; i < cases; ++i)
    {
        const auto kind = (Kind) (i % numKinds);
        const auto damaged = mutate (loader.getOriginal(), kind, random);
        loader.check (damaged, "case " + std::to_string (i) + " (" + kindNames[kind] + ")");
        if (::testing::Test::HasFailure())
            break; // the first case tells; a flood of the same would hide it
    }
}

TEST (StateFuzz, EveryInputThatEverCrashedLoadsSafely)
{
    const juce::File folder (morva::test::pathFromEnvironment ("MORVA_STATE_FIXTURE_DIR"));
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.state*");
    ASSERT_FALSE (files.isEmpty()) << folder.getFullPathName();

    StateLoader loader;
    for (const auto& file : files)
        loader.check (morva::test::readFixtureBytes (file), file.getFileName().toStdString());
}
