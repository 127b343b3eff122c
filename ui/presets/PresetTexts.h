/*
 * Each text is an inline function that builds a new juce::String on every call. Every text with
 * non-ASCII characters goes through utf8; the ASCII-only heading is returned as a plain literal.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The preset menu's commands, the save dialog and its messages: fixed Japanese texts, whatever
    the editor's language. */
namespace morva::presetText
{
// juce::String reads a bare char pointer as ASCII, so the Japanese literals must be decoded
// explicitly as UTF-8.
inline juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

inline juce::String menuHeading() { return "PRESET BANKS"; }
inline juce::String saveCommand() { return utf8 ("プリセットを保存..."); }
inline juce::String openFolderCommand() { return utf8 ("プリセットフォルダを開く"); }

inline juce::String dialogTitle() { return utf8 ("プリセットを保存"); }
inline juce::String dialogMessage() { return utf8 ("名前を付けて保存します (User バンクに入ります)"); }
inline juce::String nameFieldLabel() { return utf8 ("プリセット名"); }
inline juce::String saveButton() { return utf8 ("保存"); }
inline juce::String cancelButton() { return utf8 ("キャンセル"); }

inline juce::String overwriteTitle() { return utf8 ("同じ名前のプリセットがあります"); }
// The caller trims the name first. The curly quotes are non-ASCII too, so each is decoded on its
// own before the name is joined between them.
inline juce::String overwriteMessage (const juce::String& trimmedName)
{
    return utf8 ("“") + trimmedName + utf8 ("” は既にあります。置き換えますか?");
}
inline juce::String replaceButton() { return utf8 ("置き換える"); }

inline juce::String failureTitle() { return utf8 ("保存できませんでした"); }
inline juce::String noNameError() { return utf8 ("名前を入力してください"); }
inline juce::String noStateError() { return utf8 ("状態の取得に失敗しました"); }
inline juce::String writeError() { return utf8 ("書き込みに失敗しました"); }
} // namespace morva::presetText
