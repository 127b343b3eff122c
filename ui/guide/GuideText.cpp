/*
 * Finds guidance texts by key with a binary search over the generated table, so the table must
 * stay sorted by key in std::string_view's byte order; all three functions share that one lookup.
 */
#include "GuideText.h"

#include "GuideTextTable.h"

#include <algorithm>

namespace morva::guide
{
namespace
{
const GuideTextEntry* findEntry (std::string_view key)
{
    const auto* begin = guideTextTable;
    const auto* end = guideTextTable + guideTextCount;
    const auto* found = std::lower_bound (begin, end, key, [] (const GuideTextEntry& e, std::string_view k) { return std::string_view (e.key) < k; });
    // lower_bound lands on the first key not below the one sought, so only an exact match counts
    // and anything else is a miss.
    return found != end && std::string_view (found->key) == key ? found : nullptr;
}
} // namespace

juce::String guideText (std::string_view key, int language)
{
    const auto* entry = findEntry (key);
    if (entry == nullptr)
        return {};
    // For example, language 7 or -1 reads texts[1].
    const int index = language >= 0 && language < 5 ? language : 1;
    return juce::String::fromUTF8 (entry->texts[index]);
}

bool hasGuideText (std::string_view key)
{
    return findEntry (key) != nullptr;
}

std::vector<std::string_view> guideTextKeys()
{
    std::vector<std::string_view> keys;
    keys.reserve ((size_t) guideTextCount);
    for (int i = 0; i < guideTextCount; ++i)
        keys.emplace_back (guideTextTable[i].key);
    return keys;
}
} // namespace morva::guide
