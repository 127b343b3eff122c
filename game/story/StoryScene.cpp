/*
 * Answers questions about one story scene from its parsed fields: its cast list, whether it sings,
 * whether it is a demo or a rescue milestone, and the colour of its window.
 */
#include "StoryRecords.h"

namespace morva::game
{

juce::StringArray StoryScene::getCharaList() const
{
    juce::StringArray list;
    list.addTokens (chara, ",", {});
    list.trim();
    list.removeEmptyStrings();
    return list;
}

bool StoryScene::hasSong() const
{
    if (chara.isEmpty() || isDemo())
        return false;
    for (const auto& song : songs)
        if (song.isNotEmpty())
            return true;
    return false;
}

bool StoryScene::isDemo() const
{
    return typeB && (demo == "stack" || demo == "chain" || demo == "king" || demo == "time");
}

bool StoryScene::isRescueMilestone() const
{
    return ! rescue.empty() && ! whenBefore && ! pool && ! typeB;
}

int StoryScene::getWindowKind() const
{
    // The order of the checks matters. A tip_ or demo scene is green even without a cast, and a
    // hint_ scene is blue before an empty cast could make it black.
    if (isDemo() || (typeB && demo == "learn") || id.startsWith ("tip_"))
        return 1;
    if (id.startsWith ("hint_"))
        return 2;
    if (chara.isEmpty() || isLoreSceneId (id))
        return 0;
    return 3;
}

bool isLoreSceneId (const juce::String& id)
{
    return id.startsWith ("lore") || id.startsWith ("uwasa");
}

} // namespace morva::game
