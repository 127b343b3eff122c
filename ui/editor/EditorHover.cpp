// Hover help over the rack and the title logo's credits call-out.

#include "MORVAEditor.h"

#include "CoffeeWindow.h"
#include "EditorOverlays.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "RackRows.h"
#include "TutorialOverlay.h"

using morva::rack::numRows;

namespace
{
/** The hover texts by entry and language (ja, en, ko, zh, es). */
struct HoverText
{
    // entry is the key that tipText searches for.
    int entry;
    // One UTF-8 string per language, indexed 0..4.
    const char* texts[5];
};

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

// Linear search by entry. The language is clamped to 0..4, and an unknown entry gives an empty
// string.
juce::String tipText (int entry, int language)
{
    for (const auto& t : hoverTexts)
        if (t.entry == entry)
            return juce::String::fromUTF8 (t.texts[juce::jlimit (0, 4, language)]);
    return {};
}

// Indexed by row k in collectHoverItems, so texts match rows by position.
const char* const rowTabTexts[] { "AUTO TRIM", "(未使用)", "MRV-EQ", "MORVA", "MRV-S2", "MRV-L2" };

// The compare end lamp's tip, by language (the badge's own tip comes from getCompareInfoText).
const char* const endLampTips[5] { "原音と同じ音量で比べています。押すと終わり", "Comparing at the original's loudness. Click to finish",
      "원음과 같은 음량으로 비교 중입니다. 누르면 종료", "正在以与原声相同的音量对比。按下即结束",
      "Comparando al volumen del original. Clic para terminar" };

/** A 14-pixel square centred on a lamp. */
juce::Rectangle<int> lampSpot (const juce::Component& lamp)
{
    // Lamps smaller than 14 px get a square that reaches past their bounds.
    const auto b = lamp.getBounds();
    return { b.getX() + (b.getWidth() - 14) / 2, b.getY() + (b.getHeight() - 14) / 2, 14, 14 };
}
} // namespace

// Items are listed in priority order, because updateHoverAt takes the first whose area holds the
// point. Item ids are hover keys separate from text entries; for example, id 7 shows entry 1.
// While the tutorial overlay is up the list is empty, so no tip can start.
std::vector<MORVAEditor::HoverItem> MORVAEditor::collectHoverItems() const
{
    std::vector<HoverItem> items;
    if (tutorialOverlay != nullptr)
        return items;

    const int language = loadLanguageIndex();
    // Row tabs, help and settings tips appear only when at least two rack rows exist.
    if (countRackRows() >= 2)
    {
        for (int k = 0; k < numRows; ++k)
        {
            const auto tab = getRowTabBounds (k);
            if (! tab.isEmpty())
                items.push_back ({ k, tab, juce::String::fromUTF8 (rowTabTexts[k]) });
        }
        if (footer.getHelpAlpha() > 0.5f)
            items.push_back ({ 7, footer.getHelpButtonBounds(), tipText (1, language) });
        items.push_back ({ 8, footer.getSettingsButtonBounds(), tipText (2, language) });
    }

    if (scope.isVisible() && ! scope.getBounds().isEmpty())
        items.push_back ({ 5, scope.getBounds(), tipText (0, language) });
    if (autoTrimLamp.isVisible())
        items.push_back ({ 9, lampSpot (autoTrimLamp), tipText (3, language) });
    if (autoGainLamp.isVisible())
        items.push_back ({ 10, lampSpot (autoGainLamp), tipText (4, language) });

    auto placedAndGrown = [this] (juce::Rectangle<int> design)
    {
        const auto placed = placeInRack (design);
        // An empty placement stays empty, so its item can never be hit.
        return placed.isEmpty() ? placed : placed.expanded (2);
    };
    items.push_back ({ 13, placedAndGrown ({ 198, 744, 447, 20 }), tipText (7, language) });
    items.push_back ({ 15, placedAndGrown ({ 156, 786, 36, 20 }), tipText (10, language) });

    if (autoDuzurLamp.isVisible())
        items.push_back ({ 14, lampSpot (autoDuzurLamp), tipText (8, language) });

    // The compare badge is always listed; its end lamp is listed only while it is up.
    items.push_back ({ CompareBadge::badgeHoverId, compare.getHitBounds(), compare.getInfoText() });
    if (compare.isEndLampUp())
        items.push_back ({ CompareBadge::endLampHoverId, compare.getEndLampBounds(),
                           juce::String::fromUTF8 (endLampTips[juce::jlimit (0, 4, language)]) });

    return items;
}

// Updates the visible tip when its text changes under a steady pointer. An id no longer in the
// list leaves the tip as it was.
void MORVAEditor::refreshHoverText()
{
    if (hoverId < 0)
        return;

    for (const auto& item : collectHoverItems())
    {
        if (item.id != hoverId)
            continue;
        if (item.text != hoverText)
        {
            hoverText = item.text;
            hoverRect = item.area;
            repaint();
        }
        return;
    }
}

// hoverId is the item under the pointer and hoverKey the one whose tip is showing, with -1 for
// none. A pointer staying on one item returns early and keeps its timer running.
void MORVAEditor::updateHoverAt (juce::Point<int> p)
{
    int id = -1;
    juce::Rectangle<int> area;
    juce::String text;
    for (const auto& item : collectHoverItems())
        if (item.area.contains (p))
        {
            id = item.id;
            area = item.area;
            text = item.text;
            break;
        }

    if (id == hoverId)
        return;

    hoverId = id;
    const auto now = clock.wallMs();
    if (id < 0)
    {
        // Leaving a shown tip keeps hoverShown set, opening the 800 ms window in tickHoverTiming
        // during which the next item shows at once.
        if (hoverKey >= 0)
            hoverShown = true;
        hoverKey = -1;
        hoverLeftMs = now;
    }
    else
    {
        hoverSinceMs = now;
        hoverRect = area;
        hoverText = text;
        // Once a tip has shown, the next one follows the pointer at once.
        hoverKey = hoverShown ? id : -1;
    }
    repaint();
}

void MORVAEditor::tickHoverTiming()
{
    const auto now = clock.wallMs();
    // A tip shows after 300 ms of dwell. For example, entering at 1000 ms shows it on the first
    // tick at or after 1300 ms.
    if (hoverId >= 0 && hoverKey < 0 && now - hoverSinceMs >= 300)
    {
        hoverKey = hoverId;
        hoverShown = true;
        repaint();
    }
    // After 800 ms away from every item, the next tip waits the full dwell again.
    if (hoverShown && hoverId < 0 && now - hoverLeftMs > 800)
        hoverShown = false;
}

//==============================================================================
void MORVAEditor::updateLogoHover()
{
    const auto now = clock.wallMs();
    // The call-out may open only when there is no tutorial, shortcut overlay, coffee window or
    // modal component.
    const bool mayOpen = tutorialOverlay == nullptr && shortcutOverlay == nullptr && coffeeWindow == nullptr
                         && juce::Component::getCurrentlyModalComponent() == nullptr;
    const auto logo = getLayoutRect ("titleLogo").expanded (3);
    const bool overLogo = pointer.isOver (logo);
    const auto ptr = pointer.getPosition();

    if (creditCallout == nullptr)
    {
        // creditHoverArmed must be set. After a close with the pointer still on the logo it stays
        // false until the pointer leaves, so the call-out does not reopen at once. A creditHoverMs
        // of 0 means no dwell is being timed; the call-out opens after 120 ms.
        if (overLogo && creditHoverArmed && mayOpen)
        {
            if (creditHoverMs == 0)
                creditHoverMs = now;
            else if (now - creditHoverMs >= 120)
                showCredit (0, true);
        }
        else
        {
            creditHoverMs = 0;
            if (! overLogo)
                creditHoverArmed = true;
        }
        return;
    }

    // If the content is gone or hidden, the call-out closes and re-arms only when the pointer is
    // off the logo.
    if (creditContent == nullptr || ! creditContent->isShowing())
    {
        closeCreditCallout();
        creditHoverArmed = ! overLogo;
        return;
    }

    // The pointer keeps the call-out open over the logo, over the page, and on its way between.
    const auto page = getLocalArea (creditContent.get(), creditContent->getLocalBounds());
    // The bridge is a strip across the logo's width, from 2 px above its bottom down to 11 px into
    // the page. For example, a logo bottom of 40 and a page top of 70 give y from 38 to 80. When
    // the gap is under 16 px, the strip ends 5 px above the logo's bottom.
    const int bridgeBottom = page.getY() - logo.getBottom() < 16 ? logo.getBottom() - 5 : page.getY() + 11;
    const bool onBridge = ptr.x >= logo.getX() && ptr.x < logo.getRight() && ptr.y >= logo.getBottom() - 2 && ptr.y < bridgeBottom;
    const bool kept = (pointer.isInside() && overLogo) || page.contains (ptr) || onBridge;

    // creditKeepUntilMs holds the call-out open regardless of the pointer, and either case cancels
    // a pending close.
    if (kept || now < creditKeepUntilMs)
    {
        creditLeaveMs = 0;
        return;
    }

    // Closing needs 300 ms away from the kept area, after which the logo hover is armed again.
    if (creditLeaveMs == 0)
    {
        creditLeaveMs = now;
    }
    else if (now - creditLeaveMs >= 300)
    {
        closeCreditCallout();
        creditHoverArmed = true;
    }
}

// Drops the end lamp's tip as if the pointer had left it, keeping the quick-follow window open and
// resetting the cursor. Any other hovered item is left alone.
void MORVAEditor::forgetEndLampTip()
{
    if (hoverId != CompareBadge::endLampHoverId)
        return;
    if (hoverKey >= 0)
        hoverShown = true;
    hoverKey = hoverId = -1;
    hoverLeftMs = clock.wallMs();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}
