#pragma once

// The whole editor in a window on the tests' private X server, with its presets in the tests'
// own home folder: the preset box clicked with a pointer fed to the window, its popup menu and
// the save dialogs answered with keys as the window system hands them over.

#include "PresetTestSupport.h"

#include "FakePointer.h"
#include "MORVAEditor.h"
#include "MessagePump.h"
#include "ScopedEnv.h"
#include "ScopedSettingsFolder.h"
#include "ThemePalette.h"
#include "WaitUntil.h"

#include <sys/stat.h>

namespace morva::test
{
/** A stand-in for the desktop's opener, first on the PATH, that writes down what it was given. */
class StandInOpener
{
public:
    explicit StandInOpener (const juce::File& scratch)
        : bin (scratch.getChildFile ("bin")), heard (scratch.getChildFile ("heard.txt")),
          path ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8())
    {
        const auto opener = bin.getChildFile ("xdg-open");
        bin.createDirectory();
        const auto script = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + heard.getFullPathName().toStdString() + "'\n";
        opener.replaceWithData (script.data(), script.size());
        ::chmod (opener.getFullPathName().toRawUTF8(), 0755);
    }

    /** What the opener was given: "count|first argument"; empty when it did not run. */
    juce::String waitForCall() const
    {
        waitUntil ([this] { return heard.getSize() > 0; }, 60000);
        return heard.loadFileAsString();
    }

private:
    const juce::File bin, heard;
    const ScopedEnv path;
};

/** The editor's timer is stopped and its clock held: the tests tick it themselves. */
class PresetEditorTest : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        applyThemePalette (0);
        openEditor();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump();
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        pump();
        closeEditor();
        PresetTest::TearDown();
    }

    void openEditor()
    {
        editor = std::make_unique<MORVAEditor> (*processor);
        editor->stopTimer();
        editor->getClock().hold();
        window = std::make_unique<TestWindow> (editor->getWidth(), editor->getHeight());
        window->addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        // The window has the desktop's focus, as after a user's click under a window manager: a
        // popup menu closes itself when its application is not the one in front.
        window->getPeer()->grabFocus();
        pump();
        pointer = std::make_unique<FakePointer> (*window);
    }

    void closeEditor()
    {
        pointer.reset();
        if (window != nullptr && editor != nullptr)
            window->removeChildComponent (editor.get());
        editor.reset();
        window.reset();
        pump();
    }

    static void pump()
    {
        for (int i = 0; i < 5; ++i)
            deliverPostedMessages();
    }

    void tick() { editor->timerCallback(); }

    PresetSelector& presets() { return editor->getPresetSelector(); }
    RescanComboBox& box() { return presets().getBox(); }

    /** A click on a child of the editor, as the window's peer hands it over. */
    void click (const juce::Component& child)
    {
        pointer->click (child.getBounds().getCentre().toFloat());
        pointer->leave();
        pump();
    }

    /** The popup menu's window, once the box's click has brought it up. */
    static juce::Component* openMenuWindow (const juce::Component* besides)
    {
        for (int i = 0; i < 50; ++i)
        {
            pump();
            for (int c = 0; c < juce::Desktop::getInstance().getNumComponents(); ++c)
                if (auto* top = juce::Desktop::getInstance().getComponent (c); top != besides && top->isShowing()
                                                                                   && dynamic_cast<juce::AlertWindow*> (top) == nullptr)
                    return top;
        }
        return nullptr;
    }

    /** Opens the box's popup with a click and returns its window (null when none came up). */
    juce::Component* openMenu()
    {
        click (box());
        return openMenuWindow (window.get());
    }

    /** Chooses an item from the open popup with the keys a user would press: down to it, then
        Return. Items are counted in the menu's order, headings and separators skipped. */
    void chooseInOpenMenu (juce::Component& menu, int itemId)
    {
        int downs = 0;
        for (const auto& entry : presets().getActions().getMenu().getEntries())
        {
            if (entry.kind != PresetMenuEntry::Kind::item)
                continue;
            ++downs;
            if (entry.id == itemId)
                break;
        }
        for (int i = 0; i < downs; ++i)
            menu.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        menu.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        pump();
    }

    /** Opens the popup and chooses an item from it. */
    void choose (int itemId)
    {
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr) << "the preset box's popup did not open";
        chooseInOpenMenu (*menu, itemId);
    }

    ScopedSettingsFolder settingsFolder;
    std::unique_ptr<MORVAEditor> editor;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<FakePointer> pointer;
};
} // namespace morva::test
