// The save command's dialogs on a private X server, typed into and answered with the keyboard
// as a user does, from a stand-in for the editor's header: a preset box wired to the preset
// actions. And a look at the box's open menu.

#include "PresetTestSupport.h"

#include "LookAndFeelRack.h"
#include "MessagePump.h"
#include "PresetActions.h"
#include "PresetBoxMenu.h"
#include "PresetTexts.h"
#include "SavePresetDialog.h"
#include "ScreenGrab.h"
#include "ThemePalette.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace morva::test
{
namespace
{
/** The header's part in this: the preset box (its menu read afresh before it opens) and the
    preset actions wired to it and to the save dialog. */
class HeaderStandIn : public juce::Component
{
public:
    explicit HeaderStandIn (MORVAProcessor& processor) : actions (processor)
    {
        setLookAndFeel (&look);
        addAndMakeVisible (box);
        actions.onMenuRebuilt = [this] { fillPresetBox (box, actions.getMenu()); };
        actions.onShowItem = [this] (int id) { box.setSelectedId (id, juce::dontSendNotification); };
        actions.onShowSaveDialog = [this] { SavePresetDialog::show (*this, actions); };
        box.beforePopup = [this] { actions.rebuildMenu(); };
        actions.rebuildMenu();
        setSize (400, 60);
    }

    ~HeaderStandIn() override { setLookAndFeel (nullptr); }

    void resized() override { box.setBounds (20, 17, 186, 26); }

    struct Box : juce::ComboBox
    {
        void showPopup() override
        {
            const auto shown = getText();
            if (beforePopup)
                beforePopup();
            setText (shown, juce::dontSendNotification);
            juce::ComboBox::showPopup();
        }
        std::function<void()> beforePopup;
    };

    LookAndFeelRack look;
    Box box;
    PresetActions actions;
};

class SaveDialogTest : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        applyThemePalette (0);
        header = std::make_unique<HeaderStandIn> (*processor);
        window = std::make_unique<juce::DocumentWindow> ("header", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (header.get(), true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);
        pump();
    }

    void TearDown() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        pump();
        window.reset();
        header.reset();
        PresetTest::TearDown();
    }

    static void pump()
    {
        for (int i = 0; i < 5; ++i)
            deliverPostedMessages();
    }

    /** The alert window in front, once it has come up. */
    static juce::AlertWindow* frontAlert()
    {
        for (int i = 0; i < 50; ++i)
        {
            pump();
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
                return alert;
        }
        return nullptr;
    }

    /** The message an alert shows (its label for screen readers reads "title. message"). */
    static juce::String messageOf (const juce::AlertWindow& alert)
    {
        for (auto* child : alert.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().isNotEmpty())
                return label->getText().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
        return {};
    }

    /** Keys as the window system hands them over: to the focused component, then up its
        parents. */
    static void type (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto c : text)
            alert.getPeer()->handleKeyPress (juce::KeyPress (0, {}, c));
    }
    static void press (juce::AlertWindow& alert, int keyCode)
    {
        alert.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        pump();
    }

    /** Opens the dialog from the menu's save item and types a name into it. */
    juce::AlertWindow* openDialogAndType (const juce::String& name)
    {
        header->actions.choose (900);
        auto* dialog = frontAlert();
        if (dialog == nullptr)
            return nullptr;
        auto* field = dialog->getTextEditor (SavePresetDialog::nameField);
        EXPECT_NE (field, nullptr);
        EXPECT_TRUE (field != nullptr && field->hasKeyboardFocus (true)) << "the name field takes the keys";
        type (*dialog, name);
        return dialog;
    }

    std::unique_ptr<HeaderStandIn> header;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST_F (SaveDialogTest, ReturnSavesAndTheQuestionGuardsAnExistingPreset)
{
    auto* dialog = openDialogAndType (juce::String::fromUTF8 ("ボーカル A"));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), presetText::dialogTitle());
    EXPECT_EQ (dialog->getButton (0)->getButtonText(), presetText::saveButton());
    EXPECT_EQ (dialog->getButton (1)->getButtonText(), presetText::cancelButton());
    press (*dialog, juce::KeyPress::returnKey);

    const auto saved = userFolder().getChildFile (juce::String::fromUTF8 ("ボーカル A.morvapreset"));
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (header->box.getSelectedId(), header->actions.getMenu().idForUserFile (saved));
    EXPECT_EQ (header->box.getText(), juce::String::fromUTF8 ("ボーカル A"));
    EXPECT_EQ (stateProperty ("presetName"), juce::String::fromUTF8 ("ボーカル A"));

    // The same name again: a question first, and Escape keeps the old file.
    const auto firstText = saved.loadFileAsString();
    processor->parameters.getParameter ("depth")->setValueNotifyingHost (0.75f);
    dialog = openDialogAndType (juce::String::fromUTF8 ("ボーカル A"));
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::returnKey);
    auto* question = frontAlert();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), presetText::overwriteTitle());
    EXPECT_EQ (messageOf (*question), presetText::overwriteMessage (juce::String::fromUTF8 ("ボーカル A")));
    EXPECT_EQ (question->getButton (0)->getButtonText(), presetText::replaceButton());
    press (*question, juce::KeyPress::escapeKey);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (saved.loadFileAsString(), firstText);
    EXPECT_EQ (header->box.getSelectedId(), 0) << "after a preset the box rests on no item";

    // And once more, replacing it.
    dialog = openDialogAndType (juce::String::fromUTF8 ("ボーカル A"));
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::returnKey);
    question = frontAlert();
    ASSERT_NE (question, nullptr);
    press (*question, juce::KeyPress::returnKey);
    EXPECT_NE (saved.loadFileAsString(), firstText);
    EXPECT_EQ (header->box.getSelectedId(), header->actions.getMenu().idForUserFile (saved));
}

TEST_F (SaveDialogTest, EscapeCancelsAndTheBoxRestsOnTheReset)
{
    header->actions.choose (PresetMenuModel::fullResetId);
    header->box.setSelectedId (2005, juce::dontSendNotification);

    auto* dialog = openDialogAndType ("Never");
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::escapeKey);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FALSE (userFolder().getChildFile ("Never.morvapreset").exists());
    EXPECT_EQ (header->box.getSelectedId(), PresetMenuModel::fullResetId);
}

TEST_F (SaveDialogTest, AFailedSaveShowsWhyAndTheBoxRests)
{
    header->actions.choose (2003);
    header->box.setSelectedId (2003, juce::dontSendNotification);

    auto* dialog = openDialogAndType ("Locked");
    ASSERT_NE (dialog, nullptr);

    // A folder the plug-in may not write into; for root, who may, a full disk.
    ::chmod (userFolder().getFullPathName().toRawUTF8(), 0555);
    rlimit saved {};
    getrlimit (RLIMIT_FSIZE, &saved);
    auto none = saved;
    none.rlim_cur = 0;
    setrlimit (RLIMIT_FSIZE, &none);
    std::signal (SIGXFSZ, SIG_IGN);
    press (*dialog, juce::KeyPress::returnKey);
    setrlimit (RLIMIT_FSIZE, &saved);
    ::chmod (userFolder().getFullPathName().toRawUTF8(), 0755);

    auto* failure = frontAlert();
    ASSERT_NE (failure, nullptr);
    EXPECT_EQ (failure->getName(), presetText::failureTitle());
    EXPECT_EQ (messageOf (*failure), presetText::writeError());
    EXPECT_EQ (header->box.getSelectedId(), 0) << "the box no longer shows the factory preset as saved";
    press (*failure, juce::KeyPress::returnKey);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FALSE (userFolder().getChildFile ("Locked.morvapreset").exists());
}

TEST_F (SaveDialogTest, ClosingTheEditorUnderTheDialogSavesNothing)
{
    auto* dialog = openDialogAndType ("Orphan");
    ASSERT_NE (dialog, nullptr);
    window->clearContentComponent();
    header.reset();

    press (*dialog, juce::KeyPress::returnKey);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_FALSE (userFolder().getChildFile ("Orphan.morvapreset").exists());
}

TEST_F (SaveDialogTest, ScreenshotOfTheOpenPresetMenu)
{
    write (userFolder().getChildFile ("Warm Vocal.morvapreset"), "x");
    write (userFolder().getChildFile ("Drums/Room Kick.morvapreset"), "x");
    header->box.setSelectedId (2018, juce::dontSendNotification);
    header->box.showPopup();
    pump();

    // The open menu is a window of its own beside the header's.
    juce::Component* menu = nullptr;
    for (int i = 0; i < 50 && menu == nullptr; ++i)
    {
        pump();
        for (int c = 0; c < juce::Desktop::getInstance().getNumComponents(); ++c)
            if (auto* top = juce::Desktop::getInstance().getComponent (c); top != window.get() && top->isShowing())
                menu = top;
    }
    ASSERT_NE (menu, nullptr);
    menu->getPeer()->performAnyPendingRepaintsNow();
    pump();
    const auto shot = grabScreen (menu->getScreenBounds());
    ASSERT_TRUE (shot.isValid());
    EXPECT_GT (shot.getHeight(), 200);

    const auto folder = juce::File (MORVA_ARTEFACT_DIR).getChildFile ("presets");
    folder.createDirectory();
    const auto file = folder.getChildFile ("preset_menu_open.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (shot, out);

    juce::PopupMenu::dismissAllActiveMenus();
    pump();
}

} // namespace morva::test
