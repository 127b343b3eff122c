/*
 * Shows the save command as a chain of modal alert windows: the name dialog, then possibly the
 * overwrite question, then possibly the failure box. Each window is heap-allocated, handed to the
 * modal system and deleted by its own callback. One PresetSaveFlow, held by a shared pointer, is
 * captured by every callback in the chain and decides which window comes next. Every window reads
 * the language index from preferences when it opens and takes its texts from presetDialogText.
 */
#include "SavePresetDialog.h"

#include "DialogLook.h"
#include "PreferenceFiles.h"
#include "PresetDialogTexts.h"
#include "PresetSaveFlow.h"

namespace morva::SavePresetDialog
{

namespace
{
using Owner = juce::Component::SafePointer<juce::Component>;
using Flow = std::shared_ptr<PresetSaveFlow>;

/** Shows a dialog modally; the callback deletes it once it has answered. */
void showModal (std::unique_ptr<ThemedAlertWindow> dialog, std::function<void (ThemedAlertWindow&, int)> answered)
{
    // Ownership is released because the modal state outlives this function; the callback takes the
    // window back.
    auto* window = dialog.release();
    window->enterModalState (true, juce::ModalCallbackFunction::create ([window, answered] (int result)
    {
        // The window is deleted only when the callback returns, so the answer handler can still
        // read its text field.
        const std::unique_ptr<ThemedAlertWindow> deleted (window);
        answered (*window, result);
    }), false);
}

void showFailure (const Owner& owner, const Flow& flow)
{
    const int language = loadLanguageIndex();
    auto box = std::make_unique<ThemedAlertWindow> (presetDialogText::text ("failure.title", language),
                                                    presetDialogText::saveFailure (flow->failureText(), language),
                                                    juce::MessageBoxIconType::WarningIcon, owner.getComponent());
    // Return and Escape both close the box with result 0, and the empty handler ignores it.
    box->addButton (presetDialogText::text ("failure.ok", language), 0, juce::KeyPress (juce::KeyPress::returnKey),
                    juce::KeyPress (juce::KeyPress::escapeKey));
    showModal (std::move (box), [] (ThemedAlertWindow&, int) {});
}

void askOverwrite (const Owner& owner, const Flow& flow)
{
    const int language = loadLanguageIndex();
    auto question = std::make_unique<ThemedAlertWindow> (presetDialogText::text ("overwrite.title", language),
                                                         presetDialogText::overwriteQuestion (flow->typedName().trim(), language),
                                                         juce::MessageBoxIconType::WarningIcon, owner.getComponent());
    // Only result 1 means replace; Escape, the cancel button or any other close gives 0, so the
    // file is kept.
    question->addButton (presetDialogText::text ("overwrite.replace", language), 1, juce::KeyPress (juce::KeyPress::returnKey));
    question->addButton (presetDialogText::text ("cancel", language), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    showModal (std::move (question), [owner, flow] (ThemedAlertWindow&, int result)
    {
        // Once the owner is gone, the flow is not told the answer, so nothing is saved.
        if (owner == nullptr)
            return;
        if (flow->overwriteAnswered (result == 1) == PresetSaveFlow::Next::showFailure)
            showFailure (owner, flow);
    });
}

void nameDialogClosed (const Owner& owner, const Flow& flow, juce::AlertWindow& dialog, int result)
{
    auto* field = dialog.getTextEditor (nameField);
    // A missing field gives an empty name, which the flow then handles like any other name.
    const auto typed = field != nullptr ? field->getText() : juce::String();
    if (owner == nullptr)
        return;

    // Result 1 comes from the save button or Return. Cancel or Escape arrive as unconfirmed, and
    // the flow then shows the loaded preset again.
    switch (flow->nameEntered (result == 1, typed))
    {
        case PresetSaveFlow::Next::askOverwrite: askOverwrite (owner, flow); break;
        case PresetSaveFlow::Next::showFailure: showFailure (owner, flow); break;
        case PresetSaveFlow::Next::finished: break;
    }
}
} // namespace

void show (juce::Component& ownerComponent, PresetActions& actions)
{
    const int language = loadLanguageIndex();
    auto dialog = std::make_unique<ThemedAlertWindow> (presetDialogText::text ("save.title", language),
                                                       presetDialogText::text ("save.message", language),
                                                       juce::MessageBoxIconType::NoIcon, &ownerComponent);
    dialog->addTextEditor (nameField, {}, presetDialogText::text ("save.field", language));
    dialog->addButton (presetDialogText::text ("save.button", language), 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton (presetDialogText::text ("cancel", language), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // A SafePointer is used because the queued focus call may run after the dialog has already
    // closed and deleted the editor.
    juce::Component::SafePointer<juce::TextEditor> field (dialog->getTextEditor (nameField));
    // Focus is requested later, from the message loop, once enterModalState below has shown the
    // window.
    juce::MessageManager::callAsync ([field]
    {
        if (field != nullptr)
            field->grabKeyboardFocus();
    });

    const Owner owner (&ownerComponent);
    // Every callback in the chain shares this flow, so it outlives show() and stays alive until
    // the last dialog's callback is destroyed.
    const auto flow = std::make_shared<PresetSaveFlow> (actions);
    showModal (std::move (dialog), [owner, flow] (ThemedAlertWindow& window, int result)
    {
        nameDialogClosed (owner, flow, window, result);
    });
}

} // namespace morva::SavePresetDialog
