#include "SavePresetDialog.h"

#include "PresetSaveFlow.h"
#include "PresetTexts.h"

namespace morva::SavePresetDialog
{

namespace
{
using Owner = juce::Component::SafePointer<juce::Component>;
using Flow = std::shared_ptr<PresetSaveFlow>;

void showFailure (const Owner& owner, const Flow& flow)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, presetText::failureTitle(),
                                            flow->failureText(), {}, owner.getComponent());
}

void askOverwrite (const Owner& owner, const Flow& flow)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (presetText::overwriteTitle())
                             .withMessage (flow->overwriteQuestion())
                             .withButton (presetText::replaceButton())
                             .withButton (presetText::cancelButton())
                             .withAssociatedComponent (owner.getComponent());

    juce::AlertWindow::showAsync (options, [owner, flow] (int result)
    {
        if (owner == nullptr)
            return;
        if (flow->overwriteAnswered (result == 1) == PresetSaveFlow::Next::showFailure)
            showFailure (owner, flow);
    });
}

void nameDialogClosed (const Owner& owner, const Flow& flow, juce::AlertWindow* dialog, int result)
{
    const std::unique_ptr<juce::AlertWindow> deleted (dialog);
    auto* field = dialog->getTextEditor (nameField);
    const auto typed = field != nullptr ? field->getText() : juce::String();
    if (owner == nullptr)
        return;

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
    auto* dialog = new juce::AlertWindow (presetText::dialogTitle(), presetText::dialogMessage(),
                                          juce::MessageBoxIconType::NoIcon, &ownerComponent);
    dialog->addTextEditor (nameField, {}, presetText::nameFieldLabel());
    dialog->addButton (presetText::saveButton(), 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton (presetText::cancelButton(), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<juce::TextEditor> field (dialog->getTextEditor (nameField));
    juce::MessageManager::callAsync ([field]
    {
        if (field != nullptr)
            field->grabKeyboardFocus();
    });

    const Owner owner (&ownerComponent);
    const auto flow = std::make_shared<PresetSaveFlow> (actions);
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([owner, flow, dialog] (int result)
    {
        nameDialogClosed (owner, flow, dialog, result);
    }), false);
}

} // namespace morva::SavePresetDialog
