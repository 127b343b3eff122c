#pragma once

// The guidance texts as the build generates them from assets/strings/guide_text.txt (see
// tools/assets/make_guide_text.py): one entry per key, its five languages in the editor's order
// ja, en, ko, zh, es, sorted by key.

namespace morva::guide
{
struct GuideTextEntry
{
    const char* key;
    const char* texts[5];
};

extern const GuideTextEntry guideTextTable[];
extern const int guideTextCount;
} // namespace morva::guide
