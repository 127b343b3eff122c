#pragma once

// A small reader of the story-scene script format, written for the story tests: headers open
// scenes, key lines fill them, "|" in a text is a line break. It keeps what the tests check,
// field by field as the game's loader stores it (keys lower-cased, pages and done pages
// appended, song= and fx= set on the page above them, rescue thresholds ascending and unique).

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace morva::storytest
{
struct ScriptScene
{
    juce::String id, name;
    int stage = 0;
    bool whenBefore = false;
    bool card = false;
    juce::String chara;            // as written, trimmed and lower-cased
    juce::StringArray pages;       // "|" replaced by a line feed
    juce::StringArray speakers;    // parallel to pages; "" for page=
    juce::StringArray songs;       // by page index, may be shorter than pages
    juce::StringArray fx;          // by page index, lower case, may be shorter than pages
    bool pool = false;
    juce::StringArray here;
    bool autoAdvance = false;
    juce::String ask, yes, no;
    bool hasChoice = false;
    juce::String choiceLeft, choiceRight;
    bool hasQuit = false;
    int quitMode = 1;              // 0 none, 1 yes (default), 2 no, 3 map
    bool typeB = false;
    juce::String demo;
    juce::String bg = "auto";
    bool hasMenu = false;
    juce::String menu;             // "|" replaced by a line feed
    std::map<juce::String, juce::String> captions;
    int every = 0;
    bool roulette = false;
    juce::StringArray done;
    bool minna = false;
    std::vector<int> rescue;
    std::vector<juce::String> rawTexts; // every text value as written (names, pages, captions ...)

    juce::StringArray getCharaList() const;
    bool isDemo() const;
    bool hasSong() const;
    /** 0 black, 1 green, 2 blue, 3 red: the dialogue window the scene is shown in. */
    int getWindowKind() const;
};

struct ScriptFile
{
    std::vector<ScriptScene> scenes;
    bool hasByteOrderMark = false;
    int lineFeedsWithoutCarriageReturn = 0;
};

/** Reads a script's bytes (UTF-8). Never fails: an empty text gives no scenes. */
ScriptFile readSceneScript (const char* data, size_t size);

/** The script of a stored resource; an empty script when the resource is missing. */
ScriptFile readStoredScript (const char* resourceName);

/** Full-width ASCII forms, the ideographic space and the music sharp sign made plain, trimmed. */
juce::String toHalfWidthTrimmed (const juce::String& text);

/** The eight cast ids in cast-kind order. */
const juce::StringArray& castIds();
} // namespace morva::storytest
