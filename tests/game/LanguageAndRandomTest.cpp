// The game language from the user's settings, and the game's generator against JUCE's.

#include "game/core/GameRandom.h"
#include "game/story/GameLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include "ScopedEnv.h"

using namespace morva::game;

using morva::test::ScopedEnv;

// Each code is mapped to its language index, and then a list of preferred codes is reduced to one
// game language.
TEST (GameLanguage, CodesAndTheFirstOneTheGameSpeaks)
{
    struct Code { const char* code; int index; };
    // The table shows the matching rules: surrounding spaces and letter case don't matter (" EN_us
    // " gives 1, "JA" gives 0), and anything after the language part is dropped ("ja_JP.UTF-8",
    // "zh-Hant"). A code that matches none of the five gives 5, and that includes "pt", "C", ""
    // and the single letter "j".
    const Code codes[] { { "ja_JP.UTF-8", 0 }, { " EN_us ", 1 }, { "en", 1 }, { "zh-Hant", 2 }, { "zh_TW", 2 }, { "ko", 3 },
                         { "es_ES", 4 },       { "pt_BR", 5 },   { "pt", 5 }, { "C", 5 },       { "", 5 },      { "j", 5 },
                         { "JA", 0 } };
    for (const auto& c : codes)
        EXPECT_EQ (languageIndexFromCode (c.code), c.index) << "\"" << c.code << "\"";

    struct Choice { juce::StringArray preferred; int language; };
    // The first code whose index is below 5 wins, and a list with none of them gives english. For
    // example, in { "pt", "ko_KR", "ja_JP" } the "pt" gives 5 and is passed over, so "ko_KR" picks
    // korean before "ja_JP" is reached.
    const Choice choices[] { { {}, english }, { { "C", "fr_FR" }, english }, { { "pt", "ko_KR", "ja_JP" }, korean },
                             { { "es" }, spanish }, { { "zh_CN.UTF-8", "en" }, chinese } };
    for (const auto& c : choices)
        EXPECT_EQ (chooseGameLanguage (c.preferred), c.language) << c.preferred.joinIntoString (",");
}

TEST (GameLanguage, PreferredLanguagesComeInTheUsersOrder)
{
    // LANGUAGE is split at its colons and its empty entry is dropped. An unset LC_ALL and an empty
    // LC_MESSAGES add nothing, and LANG comes last, after the LANGUAGE entries.
    ScopedEnv language ("LANGUAGE", "ko:ja::fr");
    ScopedEnv all ("LC_ALL", nullptr);
    ScopedEnv messages ("LC_MESSAGES", "");
    ScopedEnv lang ("LANG", "en_US.UTF-8");
    EXPECT_EQ (readPreferredLanguageCodes(), juce::StringArray ({ "ko", "ja", "fr", "en_US.UTF-8" }));
    EXPECT_EQ (chooseGameLanguage (readPreferredLanguageCodes()), korean);
}

TEST (GameRandom, DrawsWhatJuceRandomDraws)
{
    // The seeds cover zero, one, a negative, a value above 32 bits and the largest int64, so every
    // kind of seed must be set up the same way as JUCE does it.
    for (const juce::int64 seed : { (juce::int64) 0, (juce::int64) 1, (juce::int64) -1, (juce::int64) 26092901, (juce::int64) 1 << 40,
                                    std::numeric_limits<juce::int64>::max() })
    {
        GameRandom ours (seed);
        juce::Random theirs (seed);
        for (int i = 0; i < 400; ++i)
        {
            // Cycling through seven kinds of draw mixes them in one sequence. Each kind must
            // advance the shared state exactly as juce::Random does, or every later draw differs
            // too.
            switch (i % 7)
            {
                case 0: ASSERT_EQ (ours.nextInt(), theirs.nextInt()) << seed << " draw " << i; break;
                case 1: ASSERT_EQ (ours.nextInt (7), theirs.nextInt (7)) << seed << " draw " << i; break;
                case 2: ASSERT_EQ (ours.nextInt (std::numeric_limits<int>::max()), theirs.nextInt (std::numeric_limits<int>::max())); break;
                case 3: ASSERT_EQ (ours.nextFloat(), theirs.nextFloat()) << seed << " draw " << i; break;
                case 4: ASSERT_EQ (ours.nextBool(), theirs.nextBool()) << seed << " draw " << i; break;
                case 5: ASSERT_EQ (ours.nextDouble(), theirs.nextDouble()) << seed << " draw " << i; break;
                default: ASSERT_EQ (ours.nextInt64(), theirs.nextInt64()) << seed << " draw " << i; break;
            }
        }
    }

    GameRandom a (5);
    const int first = a.nextInt (100);
    // setSeed starts the sequence over, so the first draw repeats.
    a.setSeed (5);
    EXPECT_EQ (a.nextInt (100), first);
    EXPECT_EQ (a.nextInt (0), 0) << "an empty range gives 0 and still draws";
    EXPECT_LT (a.nextFloat(), 1.0f);
}
