// Time attack, the ranking view with its name entry and trophy, the practice lessons, and the
// layers they draw over the frame.

#include "BimsyGame.h"

#include "core/CastNames.h"
#include "core/Lessons.h"
#include "core/ProgressRules.h"
#include "lessons/LessonGuide.h"
#include "menus/MenuPainters.h"

#include <cmath>

namespace morva
{
using game::BimsyPhase;
using game::RankingView;

//==============================================================================
// Time attack.

void BimsyGame::startTimeAttack()
{
    // The lesson controls are reset and the ranking view, map and share card are closed before the
    // rules start the run, so no other layer stays over it.
    rules.controls().lessons.reset();
    rankingView.close();
    closeMap();
    dismissShareCard();
    rules.startTimeAttack();
    repaint();
}

void BimsyGame::finishTimeAttack (bool cleared)
{
    // The rules end the run and return its outcome: whether it was cleared, the stage reached, the
    // time, the time in hundredths and whether it set a new record.
    const auto end = rules.finishTimeAttack (cleared);
    bool live = false;
    // A world rank is looked up only for a cleared run. Otherwise rank stays 0 and live stays
    // false. When the lookup runs, getWorldRank sets live to whether the time board is ready.
    const int rank = end.cleared ? getWorldRank (game::timeBoard, end.hundredths, live) : 0;
    rankingView.openResult (end.cleared, end.stageReached, end.time, end.newRecord, rank, live);

    // A new record goes to the rank file first. It is then sent to the world time board only when
    // the ranking is connected, a submit hook is set, the player has a name and the game is not
    // suspended.
    if (end.newRecord)
    {
        saveRankFile();
        const auto& p = rules.progress();
        if (worldRanking.getState() == game::WorldRanking::connected && onWorldSubmit != nullptr && ! p.ownName.empty()
            && mayTalkToWorld())
            onWorldSubmit (game::timeBoard, end.hundredths, (juce::int64) packRankName());
    }
    // The rank file is written again only when markRankingOpened returns true.
    if (rules.controls().progress.markRankingOpened())
        saveRankFile();
    // Title taps stay blocked until 600 ms past now. closeRankingView sets a 250 ms hold and
    // endLesson a 400 ms hold.
    titleTapBlockedUntil = nowMs() + 600.0;
    repaint();
}

// Forwards to the shared game::formatRecordTime, so this class and the painters format record
// times the same way.
juce::String BimsyGame::formatRecordTime (juce::int64 hundredths)
{
    return game::formatRecordTime (hundredths);
}

void BimsyGame::drawTimeAttackResult (juce::Graphics& g)
{
    game::drawTimeAttackResult (g, rankingView.state(), rules.play(), rules.progress().bestTimeAttack, sprites);
}

// After a result is dismissed, a player who has a best time but no name goes to name entry.
// Everyone else syncs with the world ranking at once.
void BimsyGame::closeTimeAttackResult()
{
    rankingView.closeResult();
    sound.playCue (game::GameCue::tap);
    if (rules.progress().ownName.empty() && rules.progress().bestTimeAttack > 0)
        openNameEntry();
    else
        syncWorldRanking();
}

//==============================================================================
// The ranking view and the name entry.

void BimsyGame::openRankingView()
{
    rankingView.open();
    sound.playCue (game::GameCue::rise);
    if (rules.controls().progress.markRankingOpened())
        saveRankFile();
    // With no name yet, the sync is put off. handleNameEntryKey calls syncWorldRanking once entry
    // is finished or backed out of.
    if (rules.progress().ownName.empty())
        openNameEntry();
    else
        syncWorldRanking();
    repaint();
}

void BimsyGame::closeRankingView()
{
    rankingView.close();
    sound.playCue (game::GameCue::tap);
    titleTapBlockedUntil = nowMs() + 250.0;
    repaint();
}

// Rows start at y 76 and lie 36 apart. The own index is clamped to 0..7, so self = 3 gives 184,
// self = 12 gives 328, and a player not in the list (self stays -1) maps to 76.
int BimsyGame::getOwnRankRowY() const
{
    const int page = rankingView.state().page;
    const auto value = page == game::timeBoard ? rules.progress().bestTimeAttack : rules.progress().hiScore;
    int self = -1;
    // The list itself is thrown away; the call only fills self with the player's row index.
    buildRankingList (page, value, self);
    return 76 + 36 * std::min (std::max (self, 0), 7);
}

void BimsyGame::hitTestRankingView (float x, float y)
{
    const int page = rankingView.state().page;
    const auto value = page == game::timeBoard ? rules.progress().bestTimeAttack : rules.progress().hiScore;
    int self = -1;
    buildRankingList (page, value, self);
    // The own row counts as shown only once the reveal has passed its clamped index. With self =
    // 2, rowsRevealed must be greater than 2.
    const bool ownRowShown = RankingView::rowsRevealed (rankingView.state().clock) > std::min (std::max (self, 0), 7);
    rankingView.press ((int) x, (int) y, getOwnRankRowY(), ownRowShown);
}

void BimsyGame::releaseRankingView()
{
    const auto& play = rules.play();
    // Release reads the pointer stored in the play state rather than taking coordinates.
    const int x = (int) play.pointerX, y = (int) play.pointerY;
    // While name entry is open, a release is tested only against the name keys, and the view's
    // other controls are skipped.
    if (rankingView.state().nameEntryOpen)
    {
        if (const int key = rankingView.releaseNameKey (x, y); key >= 0)
            handleNameEntryKey (key);
        return;
    }
    if (const int control = rankingView.releaseControl (x, y, getOwnRankRowY()); control >= 0)
        runRankingControl (control);
}

void BimsyGame::runRankingControl (int control)
{
    switch (control)
    {
        case RankingView::back:
            // Back closes the time attack result first, which leaves the ranking list showing.
            // Only when no result is open does it close the whole view.
            rankingView.state().result.open ? closeTimeAttackResult() : closeRankingView();
            break;
        case RankingView::again:
        case RankingView::start:
            startTimeAttack();
            break;
        case RankingView::scoreTab:
        case RankingView::timeTab:
            // The page is the control's offset from scoreTab, so scoreTab gives page 0. The flip
            // sound plays only when showPage returns true.
            if (rankingView.showPage (control - RankingView::scoreTab))
                playPageFlipSe();
            break;
        case RankingView::ownRow:
            openNameEntry();
            sound.playCue (game::GameCue::rise);
            break;
        default:
            break;
    }
    repaint();
}

void BimsyGame::updateRankingView (float dt)
{
    const int page = rankingView.state().page;
    const auto value = page == game::timeBoard ? rules.progress().bestTimeAttack : rules.progress().hiScore;
    int self = -1;
    // The list is rebuilt each frame just to tell the view how many rows it holds. Every cue
    // returned by update is played in order.
    const auto rows = (int) buildRankingList (page, value, self).size();
    for (const auto cue : rankingView.update (dt, rows))
        playMenuCue (cue);
}

void BimsyGame::playMenuCue (RankingView::Cue cue)
{
    switch (cue.kind)
    {
        case RankingView::Cue::cursor: playCursorSe(); break;
        // The count-up tick hands the cue's value to the sound as a float.
        case RankingView::Cue::countUpTick: sound.playCue (game::GameCue::countUpTick, (float) cue.value); break;
        case RankingView::Cue::success: sound.playCue (game::GameCue::success); break;
        case RankingView::Cue::fanfare:
            sound.playCue (game::GameCue::fanfare);
            sendGameEvent (30, 0.0f);
            break;
        case RankingView::Cue::endingChime: playEndingChimeSe(); break;
    }
}

void BimsyGame::openNameEntry()
{
    // Entry starts from the current name, which is empty for a player who has none.
    rankingView.openNameEntry (rules.progress().ownName);
    repaint();
}

void BimsyGame::handleNameEntryKey (int key)
{
    switch (rankingView.pressNameKey (key))
    {
        case RankingView::KeyResult::letterAdded: sound.playCue (game::GameCue::click); break;
        case RankingView::KeyResult::deleted: sound.playCue (game::GameCue::tap); break;
        case RankingView::KeyResult::full:
        case RankingView::KeyResult::nothingToDelete:
        // All three rejections (full, nothing to delete, empty name) share the buzz.
        case RankingView::KeyResult::emptyName: sound.playCue (game::GameCue::buzz); break;
        case RankingView::KeyResult::finished:
            // Only a finished entry stores the edited text. The rank file is written before the
            // sync, so any world submit packs the new name.
            rules.controls().progress.setOwnName (rankingView.state().nameEditText);
            saveRankFile();
            sound.playCue (game::GameCue::success);
            syncWorldRanking();
            break;
        case RankingView::KeyResult::back:
            sound.playCue (game::GameCue::tap);
            // Backing out leaves the name as it was but still syncs.
            syncWorldRanking();
            break;
    }
    repaint();
}

int BimsyGame::getNameEntryKeyAt (float x, float y)
{
    // Non-finite coordinates give -1, the same as no key, before the int cast, which cannot
    // represent NaN or infinity.
    if (! std::isfinite (x) || ! std::isfinite (y))
        return -1;
    return RankingView::getNameEntryKeyAt ((int) x, (int) y);
}

bool BimsyGame::handleRankingKey (const juce::KeyPress& key)
{
    // Keys are claimed only on the title with the ranking view open and no scene, menu or phone
    // panel showing. Returning false lets other handlers take the key.
    if (rules.play().phase != BimsyPhase::title || ! rankingView.state().open || story.getScenePlay().active || isMenuOpen()
        || phone.isPanelShown())
        return false;

    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    const auto& view = rankingView.state();
    if (view.nameEntryOpen)
    {
        // Letters are upper-cased and mapped to keys 0..25, so 'c' becomes 'C' and then key 2.
        // Modifiers are not checked here.
        const auto c = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
        if (c >= 'A' && c <= 'Z')
            handleNameEntryKey ((int) (c - 'A'));
        else if (key.isKeyCode (juce::KeyPress::backspaceKey) || key.isKeyCode (juce::KeyPress::deleteKey))
            handleNameEntryKey (RankingView::deleteKey);
        else if (key.isKeyCode (juce::KeyPress::returnKey))
            handleNameEntryKey (RankingView::endKey);
        else if (key.isKeyCode (juce::KeyPress::escapeKey))
            handleNameEntryKey (RankingView::backKey);
        // While name entry is open, every key is consumed, including ones mapped to nothing.
        repaint();
        return true;
    }

    if (plain && view.result.open)
    {
        if (key.isKeyCode (juce::KeyPress::escapeKey))
            closeTimeAttackResult();
        else if (key.isKeyCode (juce::KeyPress::returnKey) && view.result.clock >= 0.3f)
            startTimeAttack();
    }
    else if (plain)
    {
        if (key.isKeyCode (juce::KeyPress::escapeKey))
            closeRankingView();
        else if (key.isKeyCode (juce::KeyPress::returnKey) && view.page == game::timeBoard)
            startTimeAttack();
        else if ((key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::rightKey))
                 && rankingView.showPage (key.isKeyCode (juce::KeyPress::rightKey) ? 1 : 0))
            playPageFlipSe();
    }
    repaint();
    // Keys that did nothing, or that carried modifiers, are still reported as handled.
    return true;
}

juce::Rectangle<int> BimsyGame::getTrophyBounds() const
{
    return game::getTrophyBounds (hasMemories(), isStoryStarted() || game::hasFirstLapStar (rules.progress()));
}

juce::String BimsyGame::getCastDisplayName (int kind)
{
    return juce::String::fromUTF8 (game::getCastDisplayName (kind));
}

//==============================================================================
// The title's screens: the ranking view, the practice list and the items that open them.

bool BimsyGame::handleTitleScreens (float x, float y)
{
    // The first open layer takes the tap, checked in this order: ranking view, practice list,
    // memories. Only the title menu may leave a tap unhandled.
    if (rankingView.state().open)
    {
        hitTestRankingView (x, y);
        return true;
    }
    if (rules.parts().phases.practiceMenuOpen)
    {
        pressPractice (x, y);
        return true;
    }
    if (memories.state().open)
    {
        handleMemoriesTap (x, y);
        return true;
    }
    return pressTitleMenu (x, y);
}

void BimsyGame::pressPractice (float x, float y)
{
    // Any held button is cleared first. The back square at x 32..96, y 408..472 is held until
    // release, and releaseLessonButton acts on it there.
    rules.controls().lessons.pressButton (-1);
    const auto lessons = getUnlockedLessons();
    for (size_t i = 0; i < lessons.size(); ++i)
    {
        // Rows start at y 56, lie 58 apart, are 50 tall and span x 36..284. Row i = 1 covers y
        // 114..164. A lesson is requested on press, not on release.
        const float top = 56.0f + 58.0f * (float) i;
        if (x >= 36.0f && x < 284.0f && y >= top && y < top + 50.0f)
        {
            sound.playCue (game::GameCue::tap);
            requestLessonStart (lessons[i]);
            return;
        }
    }
    if (x >= 32.0f && x < 96.0f && y >= 408.0f && y < 472.0f)
        rules.controls().lessons.pressButton (6);
}

bool BimsyGame::pressTitleMenu (float x, float y)
{
    // The memories and practice items exist only when there are memories. Each spans x 70..250
    // (exclusive) and from 4 above to 24 below its y.
    if (hasMemories())
    {
        const float memoriesY = (float) getTitleStartButtonY();
        if (x > 70.0f && x < 250.0f && y >= memoriesY - 4.0f && y < memoriesY + 24.0f)
        {
            openMemories();
            return true;
        }
        const float practiceY = (float) getPracticeItemY();
        if (x > 70.0f && x < 250.0f && y >= practiceY - 4.0f && y < practiceY + 24.0f)
        {
            rules.setPracticeMenuOpen (true);
            sound.playCue (game::GameCue::tap);
            // The practice list is marked as seen, and story progress is saved only when markSeen
            // reports a new mark.
            if (story.markSeen (game::seenMarkers::practiceOpened))
                saveStoryProgress();
            return true;
        }
    }
    // The trophy needs ten cleared stages. Its hit area is the trophy grown by 12 on each side
    // horizontally and by 4 vertically.
    if (hasClearedTenStages() && getTrophyBounds().toFloat().expanded (12.0f, 4.0f).contains (x, y))
    {
        openRankingView();
        return true;
    }
    return false;
}

void BimsyGame::releaseLessonButton()
{
    const auto& play = rules.play();
    // The pressed button is read before it is cleared, so a release acts only on the button held
    // since the press, and only inside that button's area.
    const int button = rules.parts().lessons.menuState().lessonButtonPressed;
    rules.controls().lessons.pressButton (-1);
    const float x = play.pointerX, y = play.pointerY;

    if (rules.parts().phases.practiceMenuOpen && play.phase == BimsyPhase::title)
    {
        // Closing the practice list needs both the press and the release in the back square.
        if (button == 6 && x >= 32.0f && x < 96.0f && y >= 408.0f && y < 472.0f)
        {
            rules.setPracticeMenuOpen (false);
            sound.playCue (game::GameCue::tap);
            titleTapBlockedUntil = nowMs() + 250.0;
        }
        return;
    }
    // Result buttons answer only in lesson mode, in the clear phase, and once the success timer
    // reaches 0.8.
    if (! play.lesson.lessonMode || play.phase != BimsyPhase::clear || play.lesson.lessonSuccessTimer < 0.8f)
        return;
    for (const auto& b : getLessonResultButtons())
    {
        // A button matches when its id equals the pressed one and the release lies within 32 of
        // its centre on both axes, a 64 by 64 square.
        if (b.id != button || std::abs (x - (float) b.x) > 32.0f || std::abs (y - (float) b.y) > 32.0f)
            continue;
        // Button 6 ends the lesson, 1 repeats it, and 2 moves to the next unlocked lesson when
        // there is one. Any matching button stops the search.
        if (button == 6)
            endLesson();
        else if (button == 1)
        {
            sound.playCue (game::GameCue::tap);
            requestLessonStart (play.lesson.lessonNumber);
        }
        else if (const int next = getNextUnlockedLesson(); button == 2 && next >= 0)
        {
            sound.playCue (game::GameCue::tap);
            requestLessonStart (next);
        }
        return;
    }
}

//==============================================================================
// Lessons.

juce::String BimsyGame::getLessonTitle (int n) const
{
    // n is clamped to 0..lessonCount-1. Lesson 0 reads the "learn" scene's "title_order" caption,
    // and the others read their tip scene's "title".
    n = juce::jlimit (0, game::lessonCount - 1, n);
    const auto* scene = n == 0 ? "learn" : game::getLessonSpec (n).tipScene;
    const auto lines = rulesLink.getCaptionLines (scene, n == 0 ? "title_order" : "title");
    juce::StringArray parts;
    for (const auto& line : lines)
        parts.add (juce::String::fromUTF8 (line.c_str()));
    const auto title = parts.joinIntoString (" ").trim();
    // Caption lines are joined with spaces. An empty result falls back to a numbered title, so n =
    // 2 gives "LESSON 3".
    return title.isNotEmpty() ? title : "LESSON " + juce::String (n + 1);
}

int BimsyGame::getPracticeItemY() const
{
    // The practice item moves from 328 down to 356 once "story10" is seen or a first-lap star
    // exists.
    return story.hasSeen ("story10") || game::hasFirstLapStar (rules.progress()) ? 356 : 328;
}

void BimsyGame::requestLessonStart (int n)
{
    touchTracker = {};
    rules.controls().lessons.requestStart (n);
    repaint();
}

void BimsyGame::startLesson (int n)
{
    // Every other layer is closed before the rules start the lesson: scenes, map, share card,
    // ranking view and pause menu.
    story.stopAllScenes();
    closeMap();
    dismissShareCard();
    rankingView.close();
    pauseMenu.close();
    rules.startLesson (n);
    repaint();
}

void BimsyGame::endLesson()
{
    rules.endLesson();
    titleTapBlockedUntil = nowMs() + 400.0;
    repaint();
}

bool BimsyGame::isPointOnLessonUi (float x, float y) const
{
    return game::LessonGuide::isPointOnUi (rules.play(), glyphs, x, y);
}

bool BimsyGame::isLessonAtFirstStep() const
{
    const auto& lesson = rules.play().lesson;
    // Counts as the first step only in lesson mode, on lesson 0, with lessonMissed set.
    return lesson.lessonMode && lesson.lessonNumber == 0 && lesson.lessonMissed;
}

void BimsyGame::drawLessonOverlay (juce::Graphics& g, bool topLayer)
{
    // Result buttons and the pressed button are fetched fresh on each call, and topLayer picks
    // which of the two layers is drawn.
    game::LessonGuide::draw (g, { rules.play(), rules.parts().fever.state(), sprites, glyphs, isMenuOpen(), nowMs(), getLessonResultButtons(),
                                      rules.parts().lessons.menuState().lessonButtonPressed }, topLayer);
}

} // namespace morva
