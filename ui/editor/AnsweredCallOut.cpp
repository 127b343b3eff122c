#include "AnsweredCallOut.h"

namespace
{
/** Owned by the modal manager from entering the modal state: it deletes this (and so the box
    and the content) once the box has left the modal state. */
class CallOutOwner final : public juce::ModalComponentManager::Callback
{
public:
    CallOutOwner (std::unique_ptr<juce::Component> c, juce::Rectangle<int> target, juce::Component& parent)
        : content (std::move (c)),
          box (*content, target, &parent)
    {
        box.setVisible (true);
        box.enterModalState (true, this);
    }

    void modalStateFinished (int) override {}

    juce::CallOutBox& getBox() noexcept { return box; }

private:
    std::unique_ptr<juce::Component> content;
    juce::CallOutBox box;
};
} // namespace

juce::CallOutBox& launchAnsweredCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> target,
                                         juce::Component& parent)
{
    jassert (content != nullptr);
    return (new CallOutOwner (std::move (content), target, parent))->getBox();
}
