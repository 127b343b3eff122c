// Hover help over the rack.

#include "HoverHelp.h"

#include "CompareBadge.h"
#include "CompressorRow.h"
#include "EditorClock.h"
#include "FooterBar.h"
#include "LimiterRow.h"
#include "PreferenceFiles.h"
#include "RackRows.h"
#include "RowFolding.h"
#include "StereoRow.h"
#include "TextFunctions.h"
#include "TrimRow.h"

using morva::rack::numRows;

namespace
{
/** The hover texts by entry and language (ja, en, ko, zh, es). */
struct HoverText
{
    // Matched against the numbers tipText is asked for; a number that is not listed gives an empty
    // text.
    int entry;
    // Indexed by language: 0 ja, 1 en, 2 ko, 3 zh, 4 es.
    const char* texts[5];
};

// Entries 5, 6 and 9 are absent, so tipText returns an empty string for them, and paintTip draws
// nothing for an empty text.
const HoverText hoverTexts[] {
    { 0, { "クリック=表示ホールド / ダブルクリック=クリア", "Click = hold display / Double-click = clear", "클릭=표시 홀드 / 더블클릭=클리어",
           "单击=冻结显示 / 双击=清除", "Clic = congelar / Doble clic = borrar" } },
    { 1, { "HOW TO MORVA", "HOW TO MORVA", "HOW TO MORVA", "HOW TO MORVA", "HOW TO MORVA" } },
    { 2, { "SKINを着せ替え", "Change skin", "스킨 바꾸기", "更换皮肤", "Cambiar skin" } },
    { 3, { "AUTO TRIM (クリックでON/OFF)", "AUTO TRIM (click to toggle)", "AUTO TRIM (클릭으로 ON/OFF)", "AUTO TRIM (单击开关)",
           "AUTO TRIM (clic para activar)" } },
    { 4, { "AUTO PILOT (クリックでON/OFF)", "AUTO PILOT (click to toggle)", "AUTO PILOT (클릭으로 ON/OFF)", "AUTO PILOT (单击开关)",
           "AUTO PILOT (clic para activar)" } },
    { 7, { "GR = 天井で抑えた量。-2〜-5dBが目安", "GR = how much the ceiling is catching. Aim for -2 to -5 dB",
           "GR = 천장에서 눌러 준 양. -2〜-5dB가 기준", "GR = 在天花板处被压住的量。-2〜-5dB为宜", "GR = cuánto frena el techo. Apunta a -2 a -5 dB" } },
    { 8, { "AUTO DUZUR! — 音を聴いて自動で決める(実験)", "AUTO DUZUR! — Listens and sets itself (experimental)",
           "AUTO DUZUR! — 소리를 듣고 스스로 정합니다(실험)", "AUTO DUZUR! — 聆听声音自动决定(实验)",
           "AUTO DUZUR! — Escucha y se ajusta solo (experimental)" } },
    { 10, { "OUT のピーク(dBTP)。0.0 を超えなければ書き出しで割れません", "OUT peak (dBTP). Below 0.0, your bounce will not clip",
            "OUT 피크(dBTP). 0.0을 넘지 않으면 바운스가 깨지지 않습니다", "OUT 峰值(dBTP)。不超过 0.0，导出就不会爆音",
            "Pico de OUT (dBTP). Por debajo de 0.0, la exportación no satura" } },
};

// A linear search by entry. The language index is clamped to 0..4, so an out-of-range index such
// as 7 reads the last language.
juce::String tipText (int entry, int language)
{
    for (const auto& t : hoverTexts)
        if (t.entry == entry)
            return juce::String::fromUTF8 (t.texts[juce::jlimit (0, 4, language)]);
    return {};
}

// Indexed by row number k in collectItems, so it needs at least numRows entries.
const char* const rowTabTexts[] { "AUTO TRIM", "(未使用)", "MRV-EQ", "MORVA", "MRV-S2", "MRV-L2" };

// The compare end lamp's tip, by language (the badge's own tip comes from getCompareInfoText).
const char* const endLampTips[5] { "原音と同じ音量で比べています。押すと終わり", "Comparing at the original's loudness. Click to finish",
      "원음과 같은 음량으로 비교 중입니다. 누르면 종료", "正在以与原声相同的音量对比。按下即结束",
      "Comparando al volumen del original. Clic para terminar" };

/** A 14-pixel square centred on a lamp. */
juce::Rectangle<int> lampSpot (const juce::Component& lamp)
{
    const auto b = lamp.getBounds();
    // Centred by integer halving: a 22-wide lamp at x 804 gives a spot at 804 + 4 = 808.
    return { b.getX() + (b.getWidth() - 14) / 2, b.getY() + (b.getHeight() - 14) / 2, 14, 14 };
}

// The tips: fixed colours, the same in every theme.
const juce::Colour tipFill { 0xF20D0D10 };
const juce::Colour tipOutline { 0x66D8CBA0 }, tipInk { 0xFFE9E6DF };
} // namespace

HoverHelp::HoverHelp (juce::Component& e, const EditorClock& c, const FooterBar& f, const RowFolding& fold, TrimRow& t,
                      CompressorRow& comp, StereoRow& st, LimiterRow& lim, const CompareBadge& badge, std::function<bool()> tour)
    : editor (e),
      clock (c),
      footer (f),
      folding (fold),
      trim (t),
      compressor (comp),
      stereo (st),
      limiter (lim),
      compare (badge),
      tourRunning (std::move (tour))
{
}

// pointerMoved takes the first item that contains the point, so on overlap the item pushed earlier
// wins.
std::vector<HoverHelp::Item> HoverHelp::collectItems() const
{
    std::vector<Item> items;
    // During the tour there are no targets, so the next pointer move clears any hover.
    if (tourRunning())
        return items;

    const int language = loadLanguageIndex();
    // The row tabs and footer buttons are only targets when at least two rack rows are shown.
    if (countRackRows() >= 2)
    {
        for (int k = 0; k < numRows; ++k)
        {
            const auto tab = footer.getRowTabBounds (k);
            // A tab with empty bounds is skipped rather than added as a target that can never be
            // hit.
            if (! tab.isEmpty())
                items.push_back ({ k, tab, juce::String::fromUTF8 (rowTabTexts[k]) });
        }
        // The help button is a target only while its alpha is above one half.
        if (footer.getHelpAlpha() > 0.5f)
            items.push_back ({ 7, footer.getHelpButtonBounds(), tipText (1, language) });
        items.push_back ({ 8, footer.getSettingsButtonBounds(), tipText (2, language) });
    }

    const auto& scope = stereo.getScope();
    if (scope.isVisible() && ! scope.getBounds().isEmpty())
        items.push_back ({ 5, scope.getBounds(), tipText (0, language) });
    if (trim.getLamp().isVisible())
        items.push_back ({ 9, lampSpot (trim.getLamp()), tipText (3, language) });
    if (limiter.getLamp().isVisible())
        items.push_back ({ 10, lampSpot (limiter.getLamp()), tipText (4, language) });

    // The design rectangle is mapped into the rack. An empty result stays empty and can never be
    // hit; any other result is grown by 2 pixels on each side.
    auto placedAndGrown = [this] (juce::Rectangle<int> design)
    {
        const auto placed = folding.placeInRack (design);
        return placed.isEmpty() ? placed : placed.expanded (2);
    };
    items.push_back ({ 13, placedAndGrown (LimiterRow::getReductionMeterArea()), tipText (7, language) });
    items.push_back ({ 15, placedAndGrown (LimiterRow::getOutputCaptionArea()), tipText (10, language) });

    if (compressor.getLamp().isVisible())
        items.push_back ({ 14, lampSpot (compressor.getLamp()), tipText (8, language) });

    // The badge's text is read live. refreshText picks up changes to it while its tip is shown.
    items.push_back ({ CompareBadge::badgeHoverId, compare.getHitBounds(), compare.getInfoText() });
    if (compare.isEndLampUp())
        items.push_back ({ CompareBadge::endLampHoverId, compare.getEndLampBounds(),
                           juce::String::fromUTF8 (endLampTips[juce::jlimit (0, 4, language)]) });

    return items;
}

void HoverHelp::refreshText()
{
    // With nothing hovered there is nothing to refresh.
    if (hoveredId < 0)
        return;

    for (const auto& item : collectItems())
    {
        if (item.id != hoveredId)
            continue;
        // Area and text are updated, and the editor repainted, only when the text changed.
        if (item.text != text)
        {
            text = item.text;
            area = item.area;
            editor.repaint();
        }
        return;
    }
}

void HoverHelp::pointerMoved (juce::Point<int> p)
{
    // A default Item has id -1, meaning no target.
    Item hit;
    for (const auto& item : collectItems())
        if (item.area.contains (p))
        {
            hit = item;
            break;
        }

    // Moving within the same target keeps the timer running, so the 300 ms delay is not restarted.
    if (hit.id == hoveredId)
        return;

    hoveredId = hit.id;
    const auto now = clock.wallMs();
    if (hit.id < 0)
    {
        // A tip that was showing makes the state warm, and leftMs starts the 800 ms that tick lets
        // it last.
        if (shownId >= 0)
            warm = true;
        shownId = -1;
        leftMs = now;
    }
    else
    {
        // tick compares the time against this to show the tip after 300 ms.
        hoveredSinceMs = now;
        area = hit.area;
        text = hit.text;
        // Once a tip has shown, the next one follows the pointer at once.
        shownId = warm ? hit.id : -1;
    }
    editor.repaint();
}

void HoverHelp::pointerLeft()
{
    if (shownId >= 0)
        warm = true;
    // Only repaints and restarts leftMs when something was hovered or shown.
    if (shownId >= 0 || hoveredId >= 0)
    {
        shownId = hoveredId = -1;
        leftMs = clock.wallMs();
        editor.repaint();
    }
}

void HoverHelp::forget (int id)
{
    // Only the hovered target can be forgotten; any other id is ignored.
    if (hoveredId != id)
        return;
    if (shownId >= 0)
        warm = true;
    shownId = hoveredId = -1;
    leftMs = clock.wallMs();
    // The cursor is reset because the target under the pointer has gone.
    editor.setMouseCursor (juce::MouseCursor::NormalCursor);
    editor.repaint();
}

void HoverHelp::tick()
{
    const auto now = clock.wallMs();
    // For example, hovered at 1000 ms, the tip shows on the first tick at or after 1300 ms.
    // Showing also makes the state warm.
    if (hoveredId >= 0 && shownId < 0 && now - hoveredSinceMs >= 300)
    {
        shownId = hoveredId;
        warm = true;
        editor.repaint();
    }
    // Warm only ends while nothing is hovered, 800 ms after leaving.
    if (warm && hoveredId < 0 && now - leftMs > 800)
        warm = false;
}

void HoverHelp::paintTip (juce::Graphics& g) const
{
    // Nothing is drawn without a shown tip, a text or a positive-sized area.
    if (shownId < 0 || text.isEmpty() || area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    const auto shown = toWindowsShortcutText (text);
    const auto font = morva::look::sansFont (11.0f, true);
    // 8 pixels of padding on each side of the text.
    const float tipWidth = juce::GlyphArrangement::getStringWidth (font, shown) + 16.0f;
    const int cx = area.getX() + area.getWidth() / 2;

    // Centred on the target, then kept 4 pixels inside the editor. A 116-wide tip with cx 990 in a
    // 1000-wide editor starts at 932, which is limited to 1000 - 116 - 4 = 880.
    float x = (float) cx - tipWidth / 2.0f;
    if (x < 4.0f)
        x = 4.0f;
    else
        x = std::min (x, (float) editor.getWidth() - tipWidth - 4.0f);

    // Targets near the top go below, 7 pixels under them. Others go above, at 27 pixels: the
    // 20-pixel tip plus a 7-pixel gap for the 4.5-pixel arrow.
    const bool below = area.getY() < 32;
    const float y = below ? (float) area.getBottom() + 7.0f : (float) area.getY() - 27.0f;
    const juce::Rectangle<float> tip (x, y, tipWidth, 20.0f);

    g.setColour (tipFill);
    g.fillRoundedRectangle (tip, 4.0f);

    // The arrow points at cx, kept at least 8 pixels inside either end of the tip so it stays
    // clear of the rounded corners.
    const float ax = x + 8.0f > (float) cx ? x + 8.0f : std::min ((float) cx, x + tipWidth - 8.0f);
    juce::Path arrow;
    if (below)
        arrow.addTriangle (ax - 4.0f, y, ax + 4.0f, y, ax, y - 4.5f);
    else
        arrow.addTriangle (ax - 4.0f, y + 20.0f, ax + 4.0f, y + 20.0f, ax, y + 24.5f);
    g.fillPath (arrow);

    g.setColour (tipOutline);
    // Inset by half a pixel so the 1-pixel outline falls on whole pixels.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, std::max (tipWidth - 1.0f, 0.0f), 19.0f, 4.0f, 1.0f);
    g.setColour (tipInk);
    g.setFont (font);
    g.drawText (shown, tip, juce::Justification::centred, false);
}
