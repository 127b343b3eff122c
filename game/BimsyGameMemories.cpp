// MEMORIES, the title's replay gallery: the overlay's side of it (which scene a row replays and
// how); its places and pages are game::MemoriesGallery, its picture memories/MemoriesPainter.h.

#include "BimsyGame.h"

#include "memories/MemoriesPainter.h"

namespace morva
{
using game::BimsyPhase;
using game::MemoriesGallery;

void BimsyGame::openMemories()
{
    memories.open();
    sound.playCue (game::GameCue::tap);
}

void BimsyGame::paintMemories (juce::Graphics& g)
{
    const auto& list = story.getMemoryScenes();
    const int count = (int) list.size();

    game::MemoriesLook look;
    // The page is clamped against the current list size before any row is read.
    look.page = memories.clampPage (count);
    look.pages = MemoriesGallery::pageCount (count);
    // Rows start at rowsPerPage times the page and stop at the list's end or a full page; an entry
    // with no scene still takes a row, as an empty one, so the rows keep their places.
    for (int i = MemoriesGallery::rowsPerPage * look.page; i < count && (int) look.rows.size() < MemoriesGallery::rowsPerPage; ++i)
        if (const auto* scene = story.findScene (list[(size_t) i]))
            look.rows.push_back (game::makeMemoryRow (*scene, getMemoryTitle (list[(size_t) i])));
        else
            look.rows.push_back ({});

    const auto& play = rules.play();
    // The back button looks pressed only while it was the pressed button and the pointer is still
    // down on it.
    look.backPressed = memories.state().pressedButton == MemoriesGallery::backButtonId && play.pointerDown
                    && MemoriesGallery::isOnBackButton ((int) play.pointerX, (int) play.pointerY);
    game::drawMemories (g, sprites, glyphs, look);
}

void BimsyGame::handleMemoriesTap (float x, float y)
{
    const auto& list = story.getMemoryScenes();
    const auto press = memories.press (x, y, (int) list.size());
    if (press.kind == MemoriesGallery::Press::pageTurned)
    {
        sound.playCue (game::GameCue::tap);
        return;
    }
    if (press.kind != MemoriesGallery::Press::row)
        return;

    // press.listIndex indexes the memory list, which holds scene indexes for findScene.
    replayMemory (list[(size_t) press.listIndex]);
}

bool BimsyGame::replayMemory (int index)
{
    const auto* scene = story.findScene (index);
    if (scene == nullptr || ! game::isMemoryScene (*scene))
        return false;
    // The ending replays as variant 1 from memories; the colour scene closes the gallery first;
    // any other scene goes through startScene.
    if (scene->id == "ending")
    {
        startEnding (1, true);
    }
    else if (scene->id == "color256")
    {
        sound.playCue (game::GameCue::tap);
        memories.close();
        replayColourRestore();
    }
    else
    {
        // The scene plays over the gallery, which shows again on the same page at its end.
        startScene (index, game::afterNothing, 0, true, false, false);
    }
    return true;
}

bool BimsyGame::releaseMemoriesButton()
{
    if (memories.state().pressedButton < 0)
        return false;
    const auto& play = rules.play();
    // The gallery may close only on the title with no scene running.
    const bool canClose = play.phase == BimsyPhase::title && ! story.getScenePlay().active;
    if (memories.release ((int) play.pointerX, (int) play.pointerY, canClose))
        sound.playCue (game::GameCue::tap);
    // True for any pressed button, even when the release does nothing.
    return true;
}

} // namespace morva
