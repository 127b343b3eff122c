// The guidance texts: every text the tour, the help sheet and the credits page show exists in
// the five languages and is translated, shortcuts are shown in their Windows form, and the
// flames of the mission's texts land inside their lines.

#include "GuideFixture.h"

#include "ui/guide/GuideText.h"
#include "ui/guide/GuideTextBlock.h"
#include "ui/guide/HelpSheet.h"
#include "ui/guide/TourSteps.h"

using morva::guide::guideText;

namespace
{
// Returns true when the text holds any of the three UTF-8 sequences listed below or the word
// "Option"; the tests treat either as a shortcut written in its Mac form.
bool showsMacKeys (const juce::String& text)
{
    for (const char* mac : { "\xe2\x8c\x98", "\xe2\x8c\xa5", "\xe2\x87\xa7" })
        if (text.contains (juce::String::fromUTF8 (mac)))
            return true;
    // This is checked only after none of the symbols matched; juce::String::contains is
    // case-sensitive, so a lower-case "option" does not count.
    return text.contains ("Option");
}

const char* const missionKeys[] { "mission.title", "mission.instruction", "mission.half", "mission.almost", "mission.great" };
} // namespace

TEST (GuideTexts, EveryShownTextExistsInTheFiveLanguages)
{
    // The list starts with the mission keys and then gains 11 help and credits keys, a language
    // key and a size key for each index 0 to 4, and 16 theme keys: 5 + 11 + 10 + 16 = 42 keys
    // checked in each language.
    std::vector<std::string> keys (std::begin (missionKeys), std::end (missionKeys));
    for (const char* k : { "help.title", "help.close", "credits.product", "credits.tagline", "credits.maker", "credits.edition",
                           "credits.tutorial", "credits.language", "credits.size", "credits.skin", "credits.back" })
        keys.emplace_back (k);
    for (int i = 0; i < 5; ++i)
        keys.push_back ("credits.lang." + std::to_string (i)), keys.push_back ("credits.size." + std::to_string (i));
    for (int k = 0; k < 16; ++k)
        keys.push_back ("credits.theme." + std::to_string (k));

    for (int language = 0; language < 5; ++language)
    {
        for (const auto& key : keys)
            EXPECT_TRUE (guideText (key, language).isNotEmpty()) << key << " in language " << language;

        const auto steps = morva::makeTourSteps (language);
        for (int i = 0; i < morva::numTourSteps; ++i)
        {
            const auto& step = steps[(size_t) i];
            EXPECT_TRUE (step.title.isNotEmpty() && step.body.isNotEmpty()) << "step " << i << " in language " << language;
            // The check runs both ways: a step's comment is empty exactly when its target is
            // autoPilot.
            EXPECT_EQ (step.comment.isEmpty(), step.target == morva::TutTarget::autoPilot) << "step " << i << " in language " << language;
            // Each step's target must also have a title-card text in that language.
            EXPECT_TRUE (guideText (morva::titleCardKey (step.target), language).isNotEmpty());
        }

        const auto rows = morva::guide::makeHelpRows (language);
        // A row-count mismatch in any language ends the whole test there, so later languages are
        // not checked.
        ASSERT_EQ ((int) rows.size(), morva::guide::numHelpRows);
        for (const auto& row : rows)
            EXPECT_TRUE (row.text.isNotEmpty() && (row.heading || row.description.isNotEmpty())) << row.text;
    }
}

TEST (GuideTexts, TheOtherLanguagesSayItInTheirOwnWords)
{
    // Language 1 is English, matching "en" at index 1 of languageCodes, so it is the reference the
    // other four are compared against.
    const auto english = morva::makeTourSteps (1);
    const auto englishRows = morva::guide::makeHelpRows (1);
    for (int language : { 0, 2, 3, 4 })
    {
        SCOPED_TRACE ("language " + std::to_string (language));
        const auto steps = morva::makeTourSteps (language);
        for (int i = 0; i < morva::numTourSteps; ++i)
        {
            EXPECT_NE (steps[(size_t) i].title, english[(size_t) i].title) << "step " << i;
            EXPECT_NE (steps[(size_t) i].body, english[(size_t) i].body) << "step " << i;
            // Comments are compared only where English has one, so the autoPilot step's empty
            // comment is not required to differ.
            if (english[(size_t) i].comment.isNotEmpty())
            {
                EXPECT_NE (steps[(size_t) i].comment, english[(size_t) i].comment) << "step " << i;
            }
        }
        for (const char* key : { "mission.title", "mission.instruction", "credits.tagline", "help.close" })
            EXPECT_NE (guideText (key, language), guideText (key, 1)) << key;

        const auto rows = morva::guide::makeHelpRows (language);
        for (size_t r = 0; r < rows.size(); ++r)
        {
            // Heading flags must line up row for row. Only the descriptions of non-heading rows
            // must differ; a row's key text may stay the same.
            EXPECT_EQ (rows[r].heading, englishRows[r].heading) << "row " << r + 1;
            if (! rows[r].heading)
            {
                EXPECT_NE (rows[r].description, englishRows[r].description) << "row " << r + 1;
            }
        }
    }
}

TEST (GuideTexts, ShortcutsShowInTheirWindowsForm)
{
    for (int language = 0; language < 5; ++language)
    {
        SCOPED_TRACE ("language " + std::to_string (language));
        for (const auto& row : morva::guide::makeHelpRows (language))
            EXPECT_FALSE (showsMacKeys (row.text) || showsMacKeys (row.description)) << row.text;
        for (const auto& step : morva::makeTourSteps (language))
            for (const auto& text : { step.title, step.body, step.comment })
                EXPECT_FALSE (showsMacKeys (morva::guide::guideDisplayText (text))) << text;

        // The POWER step names both shortcuts of the power switches.
        const auto power = morva::guide::guideDisplayText (morva::makeTourSteps (language)[8].body);
        // Step 8's body must name both modifiers in their Windows spelling.
        EXPECT_TRUE (power.contains ("Alt+") && power.contains ("Ctrl+")) << power;
    }

    // The help title is the same everywhere.
    for (int language = 0; language < 5; ++language)
        EXPECT_EQ (guideText ("help.title", language), "HOW TO MORVA");
}

TEST (GuideTexts, TheMissionsFlamesStandInTheirLines)
{
    // One line is 13.5 × 1.6 = 21.6 units tall, the first-line bound used for the half text below.
    constexpr float width = 390.0f, font = 13.5f, spacing = 1.6f;
    for (int language = 0; language < 5; ++language)
    {
        SCOPED_TRACE ("language " + std::to_string (language));
        const auto instruction = guideText ("mission.instruction", language);
        const auto flames = morva::guide::guideTextFlames (instruction, width, font, spacing);
        // Each mission text must yield exactly one flame rectangle.
        ASSERT_EQ (flames.size(), 1u);
        const float height = morva::guide::measureGuideText (instruction, width, font, spacing);
        // On the second of the two lines, inside the text's width and height.
        EXPECT_GT (flames[0].getCentreY(), 0.5f * height);
        // The flame may reach up to 2 units below the measured height.
        EXPECT_LT (flames[0].getBottom(), height + 2.0f);
        EXPECT_GE (flames[0].getX(), 0.0f);
        EXPECT_LE (flames[0].getRight(), width);

        const auto half = morva::guide::guideTextFlames (guideText ("mission.half", language), width, font, spacing);
        ASSERT_EQ (half.size(), 1u);
        // A centre above 21.6 units, one line height, puts the flame on the first line.
        EXPECT_LT (half[0].getCentreY(), font * spacing) << "on the first line";
        EXPECT_GT (half[0].getX(), 10.0f) << "after the words before it";
    }
    // A text without a flame yields an empty list.
    EXPECT_TRUE (morva::guide::guideTextFlames ("no flame here", width, font, spacing).empty());
}

TEST (GuideTexts, UnknownKeysReadEmptyAndOtherLanguagesReadEnglish)
{
    EXPECT_TRUE (guideText ("no.such.key", 1).isEmpty());
    EXPECT_FALSE (morva::guide::hasGuideText ("no.such.key"));
    // Any index outside 0 to 4, such as 7 or -1, reads the English text.
    EXPECT_EQ (guideText ("mission.title", 7), guideText ("mission.title", 1));
    EXPECT_EQ (guideText ("mission.title", -1), guideText ("mission.title", 1));

    const auto keys = morva::guide::guideTextKeys();
    EXPECT_TRUE (std::is_sorted (keys.begin(), keys.end()));
    // The keys are sorted, and no two neighbours are equal, so no key appears twice anywhere in
    // the list.
    EXPECT_TRUE (std::adjacent_find (keys.begin(), keys.end()) == keys.end());
}
