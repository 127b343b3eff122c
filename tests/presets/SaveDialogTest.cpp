// The save command of the editor's preset box on a private X server: the popup's save item,
// the name dialog typed into and answered with the keyboard as a user does, the question before
// a preset is replaced and the box that says why a save failed.

#include "PresetEditor.h"

#include "Artefacts.h"
#include "DialogLook.h"
#include "PreferenceFiles.h"
#include "PresetDialogTexts.h"
#include "PresetTexts.h"
#include "SavePresetDialog.h"

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace morva::test
{
namespace
{
// Fixture that drives the save command's alerts as a user would: keys go to an alert's window
// peer, clicks go through the alert's window, and each step pumps messages so the next alert or
// the saved file can be checked.
class SaveDialogTest : public PresetEditorTest
{
protected:
    /** A text of the dialogs in the editor's language. */
    static juce::String ui (const char* key) { return presetDialogText::text (key, loadLanguageIndex()); }

    /** The alert window in front, once it has come up. */
    static juce::AlertWindow* frontAlert()
    {
        // Up to 50 rounds of message pumping, so a dialog that never comes makes the helper return
        // nullptr and the caller's ASSERT fails instead of the test hanging.
        for (int i = 0; i < 50; ++i)
        {
            pump();
            // Only an AlertWindow ends the wait; any other modal component keeps the loop pumping.
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
                return alert;
        }
        return nullptr;
    }

    /** The message an alert shows (its label for screen readers reads "title. message"). */
    static juce::String messageOf (const juce::AlertWindow& alert)
    {
        // The first child label with text holds "title. message"; cutting after the alert's name
        // and ". " leaves the message. For example, a title "Replace?" and a label "Replace?.
        // Vocal A exists" give "Vocal A exists". A label without that prefix gives an empty
        // string, because JUCE returns empty when the substring is not found.
        for (auto* child : alert.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().isNotEmpty())
                return label->getText().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
        return {};
    }

    /** Keys as the window system hands them over: to the focused component, then up its
        parents. */
    static void type (juce::AlertWindow& alert, const juce::String& text)
    {
        // Each character is a key press with key code 0, no modifiers and the character as its
        // text, so the focused name field inserts it. No pump follows here; the next press pumps.
        for (auto c : text)
            alert.getPeer()->handleKeyPress (juce::KeyPress (0, {}, c));
    }
    static void press (juce::AlertWindow& alert, int keyCode)
    {
        // Pumping after the key lets the dialog's callback run, so a save, the replace question or
        // the failure box is already there when the caller looks.
        alert.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        pump();
    }
    /** A click on one of an alert's buttons, through the alert's window. */
    static void clickButton (juce::AlertWindow& alert, int buttonIndex)
    {
        FakePointer onAlert (alert);
        // The button's bounds are taken as a place within the alert, and the click lands at their
        // centre.
        onAlert.click (alert.getButton (buttonIndex)->getBounds().getCentre().toFloat());
        pump();
    }

    /** Chooses the save item in the preset box's popup and types a name into the dialog. */
    juce::AlertWindow* openDialogAndType (const juce::String& name)
    {
        // The save item is chosen through the box's popup, which opens the name dialog; nullptr
        // comes back when no alert appears, and the callers ASSERT on that.
        choose (PresetMenuModel::saveId);
        auto* dialog = frontAlert();
        if (dialog == nullptr)
            return nullptr;
        auto* field = dialog->getTextEditor (SavePresetDialog::nameField);
        EXPECT_NE (field, nullptr);
        // The keys typed next reach the dialog through its peer, so they only land in the name if
        // this field holds the focus.
        EXPECT_TRUE (field != nullptr && field->hasKeyboardFocus (true)) << "the name field takes the keys";
        type (*dialog, name);
        return dialog;
    }

    /** Loads a factory preset from the popup; the refresh then shows it in the box. */
    void loadFactoryPreset (int itemId)
    {
        choose (itemId);
        // The tick lets the editor's refresh show the loaded preset before the selected id is
        // checked.
        tick();
        ASSERT_EQ (box().getSelectedId(), itemId);
    }
};
} // namespace

TEST_F (SaveDialogTest, ReturnSavesAndTheQuestionGuardsAnExistingPreset)
{
    // A name in Japanese script with a space, to show that the typed text and the file name keep
    // non-ASCII characters.
    auto* dialog = openDialogAndType (juce::String::fromUTF8 ("ボーカル A"));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), ui ("save.title"));
    EXPECT_EQ (dialog->getButton (0)->getButtonText(), ui ("save.button"));
    EXPECT_EQ (dialog->getButton (1)->getButtonText(), ui ("cancel"));
    // Return answers the dialog with its first button, the save button, so the file is written at
    // once when no file of that name exists.
    press (*dialog, juce::KeyPress::returnKey);

    // The file is named after the typed text plus the preset extension, in the User folder.
    const auto saved = userFolder().getChildFile (juce::String::fromUTF8 ("ボーカル A.morvapreset"));
    ASSERT_TRUE (saved.existsAsFile());
    const int savedId = presets().getActions().getMenu().idForUserFile (saved);
    EXPECT_NE (savedId, 0) << "the menu lists the new file";
    EXPECT_EQ (box().getSelectedId(), savedId);
    EXPECT_EQ (box().getText(), juce::String::fromUTF8 ("ボーカル A"));
    EXPECT_EQ (stateProperty ("presetName"), juce::String::fromUTF8 ("ボーカル A"));
    tick();
    // After a refresh the box must still rest on the same item, so the menu read again has to give
    // the saved file the id the save selected.
    EXPECT_EQ (box().getSelectedId(), savedId) << "the refresh finds the saved name where the save put it";

    // The same name again: a question first, and its cancel button keeps the old file.
    const auto firstText = saved.loadFileAsString();
    processor->parameters.getParameter ("depth")->setValueNotifyingHost (0.75f);
    dialog = openDialogAndType (juce::String::fromUTF8 ("ボーカル A"));
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::returnKey);
    auto* question = frontAlert();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), ui ("overwrite.title"));
    EXPECT_EQ (messageOf (*question), presetDialogText::overwriteQuestion (juce::String::fromUTF8 ("ボーカル A"), loadLanguageIndex()));
    EXPECT_EQ (question->getButton (0)->getButtonText(), ui ("overwrite.replace"));
    EXPECT_EQ (question->getButton (1)->getButtonText(), ui ("cancel"));
    // Button 1 is the question's cancel button.
    clickButton (*question, 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (saved.loadFileAsString(), firstText);
    EXPECT_EQ (box().getSelectedId(), savedId) << "the box shows the preset that is still loaded";
    EXPECT_EQ (box().getText(), juce::String::fromUTF8 ("ボーカル A"));

    // And once more, replacing it.
    dialog = openDialogAndType (juce::String::fromUTF8 ("ボーカル A"));
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::returnKey);
    question = frontAlert();
    ASSERT_NE (question, nullptr);
    // Return on the question picks its first button, replace.
    press (*question, juce::KeyPress::returnKey);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_NE (saved.loadFileAsString(), firstText);
    EXPECT_EQ (box().getSelectedId(), presets().getActions().getMenu().idForUserFile (saved));
}

TEST_F (SaveDialogTest, EscapeCancelsAndTheBoxRestsOnTheReset)
{
    loadFactoryPreset (2005);
    choose (PresetMenuModel::fullResetId);
    // The box is set to 2005 without a notification, so only the cancel path can put it back on
    // the loaded preset, the full reset.
    box().setSelectedId (2005, juce::dontSendNotification); // as if a stale item were shown

    auto* dialog = openDialogAndType ("Never");
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::escapeKey);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FALSE (userFolder().getChildFile ("Never.morvapreset").exists());
    // After Escape the box must show the preset that is loaded, not the item left showing before
    // the dialog.
    EXPECT_EQ (box().getSelectedId(), PresetMenuModel::fullResetId);
}

TEST_F (SaveDialogTest, AFailedSaveShowsWhyAndTheBoxRestsWhetherOrNotItAskedFirst)
{
    // The same failure is tried twice: a new file straight after Return, and a file that exists,
    // where the replace question comes first.
    for (const bool existing : { false, true })
    {
        SCOPED_TRACE (existing ? "replacing a preset" : "a new preset");
        if (existing)
            write (userFolder().getChildFile ("Locked.morvapreset"), "old");
        loadFactoryPreset (2003);

        auto* dialog = openDialogAndType ("Locked");
        ASSERT_NE (dialog, nullptr);
        // A folder the plug-in may not write into; for root, who may, a full disk.
        ::chmod (userFolder().getFullPathName().toRawUTF8(), 0555);
        rlimit saved {};
        getrlimit (RLIMIT_FSIZE, &saved);
        auto none = saved;
        none.rlim_cur = 0;
        setrlimit (RLIMIT_FSIZE, &none);
        // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending
        // the test process.
        std::signal (SIGXFSZ, SIG_IGN);
        press (*dialog, juce::KeyPress::returnKey);
        if (existing)
        {
            auto* question = frontAlert();
            ASSERT_NE (question, nullptr);
            ASSERT_EQ (question->getName(), ui ("overwrite.title"));
            press (*question, juce::KeyPress::returnKey);
        }
        // The limit and the folder's permission are restored before the failure box is checked, so
        // the second pass can write "old" into Locked.morvapreset and the teardown can delete the
        // folder.
        setrlimit (RLIMIT_FSIZE, &saved);
        ::chmod (userFolder().getFullPathName().toRawUTF8(), 0755);

        auto* failure = frontAlert();
        ASSERT_NE (failure, nullptr);
        EXPECT_EQ (failure->getName(), ui ("failure.title"));
        EXPECT_EQ (messageOf (*failure), ui ("failure.write"));
        EXPECT_EQ (box().getSelectedId(), 2003) << "nothing was saved: the box shows the factory preset that is still loaded";
        EXPECT_EQ (stateProperty ("presetName"), juce::String ("[EDM]_AGt"));
        press (*failure, juce::KeyPress::returnKey);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        if (existing)
        {
            EXPECT_EQ (userFolder().getChildFile ("Locked.morvapreset").loadFileAsString(), "old");
        }
        else
        {
            EXPECT_FALSE (userFolder().getChildFile ("Locked.morvapreset").exists());
        }
    }
}

TEST_F (SaveDialogTest, AfterAReopenedProjectTheBoxGoesOnNamingItsPresetWhenASaveIsCancelledOrTheFolderOpens)
{
    // The opener stands in for whatever opens a folder and records the call, which is checked at
    // the end of the test.
    const StandInOpener opener (scratch);
    const auto goodDrop = write (scratch.getChildFile ("Good Drop.morvapreset"),
                                 "<MORVAPreset app=\"MORVA\"><MORVA><PARAM id=\"depth\" value=\"44\"/></MORVA></MORVAPreset>");
    const auto existing = write (userFolder().getChildFile ("Existing.morvapreset"), "old");

    // With the preset's file still in the User bank the box shows its item; without it, its name.
    for (const bool fileKept : { true, false })
    {
        SCOPED_TRACE (fileKept ? "its file still in User" : "its file removed before the reopen");
        // Dropping a preset from outside the data folder also puts a copy in User, which is why
        // the second pass deletes that copy to leave the name without an item.
        editor->filesDropped ({ goodDrop.getFullPathName() }, 10, 10);
        tick();
        ASSERT_EQ (box().getText(), juce::String ("Good Drop"));

        // The host saves the project and closes it; the project is opened again: a new processor
        // restored from the saved state, and a new editor on it.
        juce::MemoryBlock project;
        processor->getStateInformation (project);
        closeEditor();
        processor = std::make_unique<MORVAProcessor>();
        ASSERT_EQ (stateProperty ("presetName"), juce::String ("MORVA Full Reset"));
        if (! fileKept)
            userFolder().getChildFile ("Good Drop.morvapreset").deleteFile();
        processor->setStateInformation (project.getData(), (int) project.getSize());
        openEditor();
        tick();
        ASSERT_EQ (box().getText(), juce::String ("Good Drop"));
        ASSERT_TRUE (sameSetting (plain ("depth"), 44.0f));
        const int itemShown = box().getSelectedId();
        // A nonzero item is expected only while the preset's file is still in User; without it the
        // box shows only the text.
        EXPECT_EQ (itemShown != 0, fileKept);

        struct Path
        {
            const char* what;
            std::function<void()> take;
        };
        const std::vector<Path> paths {
            { "a cancelled overwrite", [this]
              {
                  auto* dialog = openDialogAndType ("Existing");
                  ASSERT_NE (dialog, nullptr);
                  press (*dialog, juce::KeyPress::returnKey);
                  auto* question = frontAlert();
                  ASSERT_NE (question, nullptr);
                  ASSERT_EQ (question->getName(), ui ("overwrite.title"));
                  clickButton (*question, 1);
              } },
            { "a cancelled save", [this]
              {
                  auto* dialog = openDialogAndType ("Never");
                  ASSERT_NE (dialog, nullptr);
                  press (*dialog, juce::KeyPress::escapeKey);
              } },
            { "the folder command", [this] { choose (PresetMenuModel::openFolderId); } },
        };
        for (const auto& path : paths)
        {
            SCOPED_TRACE (path.what);
            // Before each path the box is put on factory item 2004 without a notification, so each
            // path must itself put back the item shown, or no item, together with the name.
            box().setSelectedId (2004, juce::dontSendNotification); // as if a stale item were shown
            path.take();
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
            EXPECT_EQ (box().getText(), juce::String ("Good Drop"));
            EXPECT_EQ (box().getSelectedId(), itemShown);
            tick();
            EXPECT_EQ (box().getText(), juce::String ("Good Drop"));
            EXPECT_EQ (stateProperty ("presetName"), juce::String ("Good Drop"));
            EXPECT_TRUE (sameSetting (plain ("depth"), 44.0f));
        }
        EXPECT_EQ (existing.loadFileAsString(), "old");
        EXPECT_FALSE (userFolder().getChildFile ("Never.morvapreset").exists());
    }
    // The opener records one call, with the data folder's full path.
    EXPECT_EQ (opener.waitForCall(), "1|" + dataFolder().getFullPathName()) << "the folder command opened the folder";
}

TEST_F (SaveDialogTest, AReopenedProjectThatNamesNoPresetLeavesTheBoxBlankThroughACancelledSave)
{
    // A project whose state names no preset (saved before the state kept one, or its name lost):
    // the box claims no preset, not the full reset whose values the project may not hold.
    juce::MemoryBlock project;
    processor->getStateInformation (project);
    // The state is XML inside the binary block; removing its presetName attribute and writing it
    // back makes a project that names no preset.
    auto xml = juce::AudioProcessor::getXmlFromBinary (project.getData(), (int) project.getSize());
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (xml->hasAttribute ("presetName"));
    xml->removeAttribute ("presetName");
    juce::AudioProcessor::copyXmlToBinary (*xml, project);

    closeEditor();
    processor = std::make_unique<MORVAProcessor>();
    processor->setStateInformation (project.getData(), (int) project.getSize());
    // Restoring such a state must leave the name empty, not fall back to the full reset.
    ASSERT_EQ (stateProperty ("presetName"), juce::String());
    openEditor();
    tick();
    EXPECT_EQ (box().getText(), juce::String());
    EXPECT_EQ (box().getSelectedId(), 0);

    auto* dialog = openDialogAndType ("Never");
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::escapeKey);
    tick();
    EXPECT_EQ (box().getText(), juce::String());
    EXPECT_EQ (box().getSelectedId(), 0);
}

TEST_F (SaveDialogTest, ClosingTheEditorUnderTheDialogOrTheQuestionSavesNothing)
{
    write (userFolder().getChildFile ("Kept.morvapreset"), "old");
    for (const char* name : { "Orphan", "Kept" })
    {
        SCOPED_TRACE (name);
        // The first pass closes the editor, so the second opens a new one.
        if (editor == nullptr)
            openEditor();
        auto* dialog = openDialogAndType (name);
        ASSERT_NE (dialog, nullptr);
        // For "Orphan" the name dialog is left open. For "Kept" the file exists, so Return brings
        // up the replace question, and that question is the alert left open.
        juce::Component* answered = dialog;
        if (juce::String (name) == "Kept")
        {
            press (*dialog, juce::KeyPress::returnKey);
            answered = frontAlert();
            ASSERT_NE (answered, nullptr);
        }
        closeEditor();

        // The alert left behind after the editor closed is answered with Return, through its own
        // peer; neither a new file nor a replaced file may come of it.
        answered->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        pump();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
    EXPECT_FALSE (userFolder().getChildFile ("Orphan.morvapreset").exists());
    EXPECT_EQ (userFolder().getChildFile ("Kept.morvapreset").loadFileAsString(), "old");
}

TEST_F (SaveDialogTest, TheDialogAndTheQuestionAreDrawnInTheThemeAndLanguageWithTheSignBesideTheText)
{
    write (userFolder().getChildFile ("Vocal A.morvapreset"), "old");

    /** The box of pixels of one colour (within a small distance), for what the painter drew in it. */
    auto boxOf = [] (const juce::Image& image, juce::Colour colour)
    {
        // Every pixel within an RGB distance of 12 of the colour widens the box. For example,
        // (200,10,10) against (205,12,8) is 5+2+2 = 9 and counts. When no pixel matches, the box
        // stays empty.
        juce::Rectangle<int> box;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen()) + std::abs (p.getBlue() - colour.getBlue()) < 12)
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
            }
        return box;
    };
    auto mostCommon = [] (const juce::Image& image)
    {
        // Pixels are counted by their full ARGB value, so the answer is the one exact colour that
        // covers the most pixels, normally the panel behind everything else.
        std::map<juce::uint32, int> counts;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];
        return juce::Colour (std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b) { return a.second < b.second; })->first);
    };

    // Themes 0 and 8 with language indices 0, 1 and 4, which the artefact names call ja, en and
    // es.
    for (const int theme : { 0, 8 })
    {
        for (const int language : { 0, 1, 4 })
        {
            const auto name = juce::String::formatted ("theme%02d_%s", theme, language == 0 ? "ja" : language == 1 ? "en" : "es");
            SCOPED_TRACE (name.toStdString());
            // The theme and the language are set before the dialog opens, so the dialog is built
            // with them.
            applyThemePalette (theme);
            saveLanguageIndex (language);

            auto* dialog = openDialogAndType ("Vocal A");
            ASSERT_NE (dialog, nullptr);
            EXPECT_EQ (dialog->getName(), presetDialogText::text ("save.title", language));
            EXPECT_EQ (dialog->getButton (0)->getButtonText(), presetDialogText::text ("save.button", language));
            const auto dialogImage = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
            keepArtefact (dialogImage, "dialogs/save_dialog_" + name + ".png");
            // The snapshot is opaque, so the background is compared with its alpha forced to one.
            EXPECT_EQ (mostCommon (dialogImage), ThemePalette::dialogBackground.withAlpha (1.0f)) << "the theme's dialog panel";
            EXPECT_FALSE (boxOf (dialogImage, DialogLook::textColour()).isEmpty()) << "the title in the theme's text colour";

            press (*dialog, juce::KeyPress::returnKey);
            auto* question = frontAlert();
            ASSERT_NE (question, nullptr);
            EXPECT_EQ (question->getName(), presetDialogText::text ("overwrite.title", language));
            EXPECT_EQ (messageOf (*question), presetDialogText::overwriteQuestion ("Vocal A", language));
            const auto questionImage = question->createComponentSnapshot (question->getLocalBounds(), true, 1.0f);
            keepArtefact (questionImage, "dialogs/overwrite_question_" + name + ".png");
            EXPECT_EQ (mostCommon (questionImage), ThemePalette::dialogBackground.withAlpha (1.0f));

            // The warning sign and the title and message: each where the painter drew it, apart.
            const auto sign = boxOf (questionImage, DialogLook::signColour());
            // Inside the window's outline and above its buttons.
            const auto textArea = questionImage.getBounds().reduced (4).withBottom (question->getButton (0)->getY() - 2);
            // Boxes in a clipped image count from its own corner; adding the strip's position puts
            // them in the question's coordinates, where the sign's box is.
            const auto text = boxOf (questionImage.getClippedImage (textArea), DialogLook::textColour()) + textArea.getPosition();
            ASSERT_FALSE (sign.isEmpty());
            ASSERT_FALSE (text.isEmpty());
            EXPECT_GT (sign.getHeight(), 30) << "a sign one can see";
            EXPECT_FALSE (sign.intersects (text)) << "sign " << sign.toString() << ", text " << text.toString();
            // The sign must lie wholly to the left of the text, not only apart from it.
            EXPECT_LT (sign.getRight(), text.getX());

            press (*question, juce::KeyPress::escapeKey);
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        }
    }
    // The theme goes back to 0 so the palette from the last pass stays out of later tests.
    applyThemePalette (0);
}

} // namespace morva::test
