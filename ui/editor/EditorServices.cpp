// What the editor offers around the rack: the preset menu and preset files, the tutorial start,
// the credits call-out, the help overlay and the coffee window.

#include "MORVAEditor.h"

#include "CoffeeServices.h"
#include "CoffeeWindow.h"
#include "CreditContent.h"
#include "EditorOverlays.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "RackRows.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "TutorialOverlay.h"
#include "UserDataFolder.h"

namespace
{
// Menu item ids: 1 is the full reset, 900 and 901 are the footer items, and user presets count up
// from 1000 in list order, so the third file has id 1002.
constexpr int fullResetId = 1, saveId = 900, openFolderId = 901, firstUserId = 1000;
// 0x100000 bytes is 1 MiB. A larger preset file is skipped when it is picked from the menu or
// dropped.
constexpr juce::int64 largestPresetFile = 0x100000;

/** Applies the PARAM values of a preset document (root MORVAPreset holding a MORVA element) to
    the parameters, each as a gesture. False when the text is not such a document. */
bool applyPresetText (MORVAProcessor& processor, const juce::String& text)
{
    // parseXML returns null for text that is not XML, and that gives false.
    const auto xml = juce::parseXML (text);
    if (xml == nullptr || ! xml->hasTagName ("MORVAPreset"))
        return false;
    const auto* state = xml->getChildByName ("MORVA");
    if (state == nullptr)
        return false;

    // Each PARAM is applied by its id and value attributes, and a missing value reads as 0. A
    // MORVA element with no PARAM children still returns true and changes nothing.
    for (const auto* param : state->getChildWithTagNameIterator ("PARAM"))
        MORVAProcessor::setParameterWithGesture (processor.parameters, param->getStringAttribute ("id"),
                                                 (float) param->getDoubleAttribute ("value"));
    return true;
}
} // namespace

void MORVAEditor::rebuildPresetMenu()
{
    // Clearing without notification keeps the rebuild from firing a selection.
    presetBox.clear (juce::dontSendNotification);
    auto* menu = presetBox.getRootMenu();
    menu->addSectionHeader ("PRESET BANKS");
    menu->addItem (fullResetId, MORVAProcessor::fullResetProgramName);

    // handlePresetMenuChoice indexes this list by id minus firstUserId, so the list must come from
    // the same rebuild as the menu items.
    userPresetFiles.clear();
    const auto folder = morva::getUserDataFolder().getChildFile ("User");
    if (folder.isDirectory())
    {
        // The search covers only the folder itself, not its subfolders. Sorting gives the files a
        // stable order, so their ids stay the same from one rebuild to the next.
        userPresetFiles = folder.findChildFiles (juce::File::findFiles, false, "*.morvapreset");
        userPresetFiles.sort();
    }
    // The separator is added only when there is at least one user preset to set apart.
    if (! userPresetFiles.isEmpty())
        menu->addSeparator();
    for (int j = 0; j < userPresetFiles.size(); ++j)
        menu->addItem (firstUserId + j, userPresetFiles[j].getFileNameWithoutExtension());

    menu->addSeparator();
    // These two items carry UTF-8 labels; handlePresetMenuChoice routes them by ids 900 and 901.
    menu->addItem (saveId, juce::String::fromUTF8 ("\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x82\x92\xe4\xbf\x9d\xe5\xad\x98..."));
    menu->addItem (openFolderId, juce::String::fromUTF8 ("\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x8f"));
}

void MORVAEditor::handlePresetMenuChoice (int id)
{
    // Only a successful load starts the undo transaction, flashes the box and marks the name
    // dirty, so a failed or rejected choice leaves no trace.
    bool loaded = false;
    if (id == fullResetId)
    {
        processor.setCurrentProgram (0);
        processor.setVoiceLock();
        loaded = true;
    }
    else if (id >= firstUserId && id - firstUserId < userPresetFiles.size())
    {
        const auto file = userPresetFiles[id - firstUserId];
        if (file.getSize() <= largestPresetFile)
        {
            // The origin property is removed before the text is parsed, so it is gone even if the
            // parse then fails.
            processor.removeStateProperty ("dravikOrigin");
            if (applyPresetText (processor, file.loadFileAsString()))
            {
                processor.setPresetName (file.getFileNameWithoutExtension());
                processor.setVoiceLock();
                loaded = true;
            }
        }
    }
    else if (id == openFolderId)
    {
        // Starting a folder as a process opens it in the system file browser.
        morva::getUserPresetFolder().startAsProcess();
    }

    if (loaded)
    {
        // A new transaction begins after the preset's writes, so later edits are undone apart from
        // the preset.
        processor.undoManager.beginNewTransaction ("Preset");
        flashPresetBox();
        presetNameDirty = true;
    }
}

bool MORVAEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One matching file is enough, and the extension check ignores case.
    for (const auto& f : files)
        if (f.endsWithIgnoreCase (".morvapreset"))
            return true;
    return false;
}

void MORVAEditor::filesDropped (const juce::StringArray& files, int, int)
{
    for (const auto& path : files)
    {
        const juce::File file (path);
        // Files with another extension, missing files and oversized files are passed over.
        if (! path.endsWithIgnoreCase (".morvapreset") || ! file.existsAsFile() || file.getSize() > largestPresetFile)
            continue;
        if (applyPresetText (processor, file.loadFileAsString()))
        {
            processor.setPresetName (file.getFileNameWithoutExtension());
            processor.undoManager.beginNewTransaction ("Preset");
            flashPresetBox();
        }
        // The loop returns after the first file that gets this far, whether or not it parsed, so
        // only one preset per drop is tried.
        return;
    }
}

//==============================================================================
void MORVAEditor::startTutorial (bool)
{
    // These two steps run before the overlay check, so a request made while the tour is open still
    // closes the credits and unfolds the rows.
    closeCreditCallout();
    showAllUnits();
    if (tutorialOverlay != nullptr)
        return;

    // Every parameter's normalised value and the memory-page state are kept here, for
    // restoreTutorialSnapshot to put back when the tour ends.
    tutorialSnapshot.clear();
    for (auto* param : processor.getParameters())
        tutorialSnapshot.emplace_back (param, param->getValue());
    tutorialSnapshotPage = stereoMemoryPage;

    // Any unit that is off (value below 0.5) is switched on through writeParameter. The snapshot
    // was taken before this, so the restore turns those units off again.
    for (const char* id : { "trim_on", "even_on", "eq_on", "comp_on", "st_on", "lim_on" })
        if (auto* p = processor.parameters.getParameter (id); p != nullptr && p->getValue() < 0.5f)
            writeParameter (id, 1.0f);
    // The preset page has to be showing so the tour can point at the mode buttons.
    if (stereoMemoryPage)
        setStereoMemoryPage (false);

    tutorialOverlay = std::make_unique<morva::TutorialOverlay>();
    tutorialOverlay->onTarget = [this] (morva::TutTarget target, bool leaving) { handleTutorialTarget (target, leaving); };
    tutorialOverlay->onFinished = [this]
    {
        // The demonstration stops before the snapshot goes back, so nothing moves after it.
        endTutorialDemo();
        // The restore runs after the demo has ended, so no demo step can overwrite the restored
        // values.
        restoreTutorialSnapshot();
        // The tour has been seen: it does not start by itself again.
        const auto folder = getSettingsFolder();
        // An empty File means there is no settings folder; the flag is then not written and the
        // tour can start by itself again.
        if (folder != juce::File())
            morva::prefs::writePreferenceText (folder.getChildFile ("tutorial_done.txt"), "1");

        juce::Component::SafePointer<MORVAEditor> safe (this);
        // onFinished runs from inside the overlay, so the reset waits for the message loop instead
        // of deleting the overlay during its own call.
        juce::MessageManager::callAsync ([safe]
        {
            if (safe != nullptr)
                safe->tutorialOverlay.reset();
        });
    };
    addAndMakeVisible (*tutorialOverlay);
    // The overlay covers a fixed 980 by 827 area in design coordinates.
    tutorialOverlay->setBounds (0, 0, 980, 827);
    tutorialOverlay->toFront (false);
}

void MORVAEditor::showCredit (int pageIndex, bool anchored)
{
    // An anchored call replaces any callout that is already open. The editor then owns both the
    // content and the box.
    if (anchored)
        closeCreditCallout();

    auto content = std::make_unique<CreditContent>();
    juce::Component::SafePointer<MORVAEditor> safe (this);
    // The callbacks hold a safe pointer because an asynchronous call-out can outlive the editor.
    content->onThemeChanged = [safe]
    {
        if (safe != nullptr)
            safe->creditThemeChanged();
    };
    content->onSizeChanged = [safe]
    {
        if (safe != nullptr)
            safe->creditSizeChanged();
    };
    content->onTutorial = [safe]
    {
        if (safe != nullptr)
            safe->creditTutorialRequested();
    };
    // Page 0 is the content's starting page, so only other pages are set.
    if (pageIndex != 0)
        content->setPage (pageIndex);

    if (anchored)
    {
        creditContent = std::move (content);
        creditCallout = std::make_unique<juce::CallOutBox> (*creditContent, getLayoutRect ("titleLogo").expanded (3), this);
        creditCallout->setVisible (true);
    }
    else
    {
        // Page 3 points at a 24 by 14 spot at x 946, whose y moves up by the height folded above
        // all rows; for example, 100 folded pixels give y 729. With fewer than two rows the target
        // is empty. Other pages point at the title.
        const auto target = pageIndex == 3 ? (countRackRows() >= 2 ? juce::Rectangle<int> (946, 829 - getFoldedHeightAbove (morva::rack::numRows), 24, 14)
                                                                   : juce::Rectangle<int>())
                                           : titleHitArea;
        juce::CallOutBox::launchAsynchronously (std::move (content), target, this);
    }
}

void MORVAEditor::closeCreditCallout()
{
    // The box is hidden before it is destroyed. The content is released after it, because the box
    // refers to the content.
    if (creditCallout != nullptr)
        creditCallout->setVisible (false);
    creditCallout.reset();
    creditContent.reset();
    // Both credit hover timestamps go back to zero.
    creditHoverMs = creditLeaveMs = 0;
}

//==============================================================================
void MORVAEditor::openCoffeeWindow (bool webView)
{
    // There is only ever one window; a request while it is open does nothing.
    if (coffeeWindow != nullptr)
        return;

    coffeeWindow = std::make_unique<morva::CoffeeWindow> (getScreenBounds(), webView);
    juce::Component::SafePointer<MORVAEditor> safe (this);
    coffeeWindow->onClose = [safe]
    {
        if (safe == nullptr)
            return;
        // Out of the member first: whatever the window's deletion sets off finds none open.
        auto closing = std::move (safe->coffeeWindow);
        closing.reset();
        safe->repaint(); // the footer's cup stops glowing
    };
}

void MORVAEditor::openDebugCoffeeWindowLater()
{
    // The delayed open needs both the debug variable and web-view support.
    if (! morva::isShogiDebugEnvSet() || ! morva::isWebViewAvailable())
        return;

    juce::Component::SafePointer<MORVAEditor> safe (this);
    juce::Timer::callAfterDelay (1500, [safe]
    {
        if (safe == nullptr)
            return;
        // The variable is read again when the delay ends. The web view is used unless the value is
        // exactly "bimsy", so an unset variable also gives the web view.
        const char* value = std::getenv ("MORVA_SHOGI_DEBUG");
        safe->openCoffeeWindow (value == nullptr || juce::String (value) != "bimsy");
    });
}

//==============================================================================
MORVAEditor::ShortcutOverlay::ShortcutOverlay()
{
    // The overlay starts fully transparent and fades in from the 16 ms timer.
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { beginClosing(); };
    setWantsKeyboardFocus (true);
    setAlpha (0.0f);
    startTimer (16);
}

void MORVAEditor::ShortcutOverlay::beginClosing()
{
    if (closing)
        return;
    closing = true;
    // The timer starts again for the fade-out, even if it had stopped at full opacity.
    startTimer (16);
}

void MORVAEditor::ShortcutOverlay::timerCallback()
{
    // The alpha moves 0.12 per tick, so a full fade takes 9 ticks, about 144 ms at 16 ms.
    level = juce::jlimit (0.0f, 1.0f, level + (closing ? -0.12f : 0.12f));
    setAlpha (level);
    if (! closing && level >= 1.0f)
        stopTimer();
    else if (closing && level <= 0.0f)
    {
        stopTimer();
        // onClose fires only once the overlay is fully transparent.
        if (onClose)
            onClose();
    }
}

bool MORVAEditor::ShortcutOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown() && ! closing)
        beginClosing();
    // Returning true for every key keeps key presses from reaching the editor while the overlay is
    // up.
    return true;
}

void MORVAEditor::ShortcutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.8f));
    g.setColour (juce::Colours::white);
    g.setFont (morva::look::sansFont (14.0f, true));
    g.drawText ("Esc", getLocalBounds(), juce::Justification::centred);
}

void MORVAEditor::ShortcutOverlay::resized()
{
    // The close button sits 110 px in from the right edge and 20 px down.
    closeButton.setBounds (getWidth() - 110, 20, 90, 26);
}
