/*
 * Keeps a credits and settings page in a call-out over the title logo, opened by a 120 ms hover
 * that tickLogoHover polls each refresh or by a press through pressLogo, and closed once the
 * pointer has stayed away 300 ms. show builds a fresh CreditContent whose callbacks reach the
 * editor through a SafePointer. It then either hosts the page in an owned CallOutBox anchored to
 * the logo, or hands it to launchAnsweredCallOut and keeps nothing. Only the anchored case sets
 * page and callout, so isOpen, the hover tracking and close concern that one alone. hoverArmed
 * stops a page that just closed from reopening until the pointer has left the logo.
 */
#include "CreditsCallout.h"

#include "AnsweredCallOut.h"
#include "CreditContent.h"
#include "EditorClock.h"
#include "FooterBar.h"
#include "LayoutTable.h"
#include "MORVAEditor.h"
#include "PointerTracker.h"
#include "RackRows.h"

CreditsCallout::CreditsCallout (MORVAEditor& e, const EditorClock& c, const PointerTracker& p, const FooterBar& f)
    : editor (e), clock (c), pointer (p), footer (f)
{
}

CreditsCallout::~CreditsCallout()
{
    // Hides the box before it and the page it shows are destroyed.
    close();
}

juce::Rectangle<int> CreditsCallout::getLogoArea()
{
    // Grown 3 px on each side, so the hit area reaches a little past the logo itself.
    return morva::layout::rectOf ("titleLogo").expanded (3);
}

void CreditsCallout::show (int pageIndex, bool anchored)
{
    auto content = std::make_unique<CreditContent>();
    // The callbacks can fire after the editor is gone, so each one checks the SafePointer for null
    // before calling it.
    juce::Component::SafePointer<MORVAEditor> safe (&editor);
    content->onThemeChanged = [safe]
    {
        if (safe != nullptr)
            safe->creditThemeChanged();
    };
    content->onScaleChanged = [safe]
    {
        if (safe != nullptr)
            safe->creditSizeChanged();
    };
    content->onLanguageChanged = [safe]
    {
        if (safe != nullptr)
            safe->creditLanguageChanged();
    };
    content->onStartTutorial = [safe]
    {
        if (safe != nullptr)
            safe->creditTutorialRequested();
    };
    // Page 0 is where the content opens anyway; only other pages need openAtPage.
    if (pageIndex != 0)
        content->openAtPage (pageIndex);

    if (anchored)
    {
        // Closing first replaces an anchored page that is already open instead of stacking a
        // second box.
        close();
        page = std::move (content);
        callout = std::make_unique<juce::CallOutBox> (*page, getLogoArea(), &editor);
        callout->setAlwaysOnTop (true);
        callout->setVisible (true);
        return;
    }

    // On its own, at the footer's settings button (nowhere in particular without a footer).
    const auto target = countRackRows() >= 2 ? footer.getSettingsButtonBounds() : juce::Rectangle<int>();
    // The launched box is not stored, so isOpen stays false and the hover logic never closes it.
    launchAnsweredCallOut (std::move (content), target, editor).setAlwaysOnTop (true);
}

void CreditsCallout::close()
{
    if (callout != nullptr)
        callout->setVisible (false);
    // The box is reset before the page because it was built around *page; zeroing the stamps makes
    // the next hover or leave count from scratch.
    callout.reset();
    page.reset();
    hoverMs = leaveMs = 0;
}

void CreditsCallout::keepOpenWhileResizing()
{
    // Until this time followPointerWhileOpen counts the pointer as inside, whatever its position.
    keepUntilMs = clock.wallMs() + 1500;
}

bool CreditsCallout::pressLogo (juce::Point<int> p, const juce::ModifierKeys& mods)
{
    if (! getLogoArea().contains (p))
        return false;

    // An Alt press closes any page and starts the tour; a plain press on an open page leaves it as
    // it is, but the press still counts as taken.
    if (mods.isAltDown())
    {
        close();
        editor.startTutorial (false);
    }
    else if (callout == nullptr)
    {
        show (0, true);
    }
    return true;
}

void CreditsCallout::tickLogoHover (bool mayOpen)
{
    const auto now = clock.wallMs();
    const bool overLogo = pointer.isOver (getLogoArea());

    if (callout == nullptr)
    {
        if (overLogo && hoverArmed && mayOpen)
        {
            // The first tick on the logo stamps the time and a later tick at least 120 ms on opens
            // the page: stamped at 1000 ms, a tick at 1060 waits and one at 1130 opens.
            if (hoverMs == 0)
                hoverMs = now;
            else if (now - hoverMs >= 120)
                show (0, true);
        }
        else
        {
            // Any tick off the logo, disarmed or blocked restarts the count; only leaving the logo
            // re-arms the hover.
            hoverMs = 0;
            if (! overLogo)
                hoverArmed = true;
        }
        return;
    }

    // The page went away without close, for example the box dismissed itself, so tidy up; a
    // pointer still on the logo must leave before hovering opens it again.
    if (page == nullptr || ! page->isShowing())
    {
        close();
        hoverArmed = ! overLogo;
        return;
    }

    followPointerWhileOpen (overLogo);
}

void CreditsCallout::followPointerWhileOpen (bool overLogo)
{
    // The pointer keeps the call-out open over the logo, over the page, and on its way between.
    const auto now = clock.wallMs();
    const auto logo = getLogoArea();
    const auto pagePlace = editor.getLocalArea (page.get(), page->getLocalBounds());
    const auto ptr = pointer.getPosition();
    // The bridge is a logo-wide strip starting 2 px above the logo's bottom. If the page begins
    // less than 16 px below the logo, its end lies above its start and the strip is empty;
    // otherwise it reaches 11 px into the page. Logo bottom 40 and page top 70 give y in [38, 81).
    const int bridgeBottom = pagePlace.getY() - logo.getBottom() < 16 ? logo.getBottom() - 5 : pagePlace.getY() + 11;
    const bool onBridge = ptr.x >= logo.getX() && ptr.x < logo.getRight() && ptr.y >= logo.getBottom() - 2 && ptr.y < bridgeBottom;
    const bool kept = (pointer.isInside() && overLogo) || pagePlace.contains (ptr) || onBridge;

    if (kept || now < keepUntilMs)
    {
        leaveMs = 0;
        return;
    }

    // The first tick outside stamps the time; at 300 ms or more later the page closes and the
    // hover is armed again.
    if (leaveMs == 0)
    {
        leaveMs = now;
    }
    else if (now - leaveMs >= 300)
    {
        close();
        hoverArmed = true;
    }
}
