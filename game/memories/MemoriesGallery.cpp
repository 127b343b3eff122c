/*
 * Keeps the gallery's page and held button and maps screen points to rows, page turns and the back
 * button. press records the back button, and only a later release on it closes the gallery.
 */
#include "MemoriesGallery.h"

#include <algorithm>

namespace morva::game
{

void MemoriesGallery::open() noexcept
{
    s.open = true;
    s.page = 0;
}

int MemoriesGallery::pageCount (int sceneCount) noexcept
{
    // Rounds up, so 13 scenes give 3 pages; a negative count gives 0.
    return (std::max (0, sceneCount) + rowsPerPage - 1) / rowsPerPage;
}

int MemoriesGallery::lastPage (int sceneCount) noexcept
{
    const int pages = pageCount (sceneCount);
    return pages >= 2 ? pages - 1 : 0;
}

int MemoriesGallery::clampPage (int sceneCount) noexcept
{
    s.page = std::clamp (s.page, 0, lastPage (sceneCount));
    return s.page;
}

MemoriesGallery::Press MemoriesGallery::press (float x, float y, int sceneCount) noexcept
{
    const int p = s.page;
    // Only rows that hold a scene are tested, so a short last page has fewer.
    for (int j = 0; j < rowsPerPage && rowsPerPage * p + j < sceneCount; ++j)
    {
        const auto top = (float) rowTop (j);
        // The gaps between bubbles hit nothing.
        if (x >= 36.0f && x < 284.0f && y >= top && y < top + 50.0f)
            return { Press::row, rowsPerPage * p + j };
    }

    if (isOnBackButton ((int) x, (int) y))
    {
        s.pressedButton = backButtonId;
        return { Press::back };
    }

    const int pages = pageCount (sceneCount);
    // The page arrows answer only below y 404 and with two pages or more.
    if (y > 404.0f && pages >= 2)
    {
        if (x >= 136.0f && x < 192.0f && p > 0)
        {
            s.page = p - 1;
            return { Press::pageTurned };
        }
        if (x >= 248.0f && x < 304.0f && p < pages - 1)
        {
            s.page = p + 1;
            return { Press::pageTurned };
        }
    }
    return {};
}

bool MemoriesGallery::release (int x, int y, bool canClose) noexcept
{
    if (s.pressedButton < 0)
        return false;
    // The held button is cleared on any release, even when the gallery stays open.
    s.pressedButton = -1;
    if (! s.open || ! canClose || ! isOnBackButton (x, y))
        return false;
    s.open = false;
    return true;
}

} // namespace morva::game
