#include "TutorialHost.h"

#include "MORVAEditor.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "TutorialOverlay.h"

namespace
{
juce::File tutorialDoneFile()
{
    const auto folder = getSettingsFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("tutorial_done.txt");
}
} // namespace

TutorialHost::TutorialHost (MORVAEditor& e, MORVAProcessor& p) : editor (e), processor (p) {}

TutorialHost::~TutorialHost() = default;

void TutorialHost::startOnFirstUse()
{
    if (const auto done = tutorialDoneFile(); done != juce::File() && done.existsAsFile())
        return;

    juce::Component::SafePointer<MORVAEditor> safe (&editor);
    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr)
            safe->startTutorial (false);
    });
}

void TutorialHost::start()
{
    editor.closeCreditCallout();
    editor.showAllUnits();
    if (overlay != nullptr)
        return;

    snapshot.clear();
    for (auto* param : processor.getParameters())
        snapshot.emplace_back (param, param->getValue());
    snapshotMemoryPage = editor.getStereoRow().isMemoryPage();

    for (const char* id : { "trim_on", "even_on", "eq_on", "comp_on", "st_on", "lim_on" })
        if (auto* p = processor.parameters.getParameter (id); p != nullptr && p->getValue() < 0.5f)
            editor.writeParameter (id, 1.0f);
    if (editor.getStereoRow().isMemoryPage())
        editor.setStereoMemoryPage (false);

    overlay = std::make_unique<morva::TutorialOverlay>();
    overlay->onTarget = [this] (morva::TutTarget target, bool leaving) { editor.getTourDemonstrations().handleTarget (target, leaving); };
    overlay->onFinished = [this] { finish(); };
    editor.addAndMakeVisible (*overlay);
    overlay->setBounds (0, 0, 980, 827);
    overlay->toFront (false);
}

void TutorialHost::finish()
{
    // The demonstration stops before the snapshot goes back, so nothing moves after it.
    editor.getTourDemonstrations().end();
    restoreSnapshot();
    // The tour has been seen: it does not start by itself again.
    if (const auto done = tutorialDoneFile(); done != juce::File())
        morva::prefs::writePreferenceText (done, "1");

    // The overlay calls this from its own handler: it goes once that has returned.
    juce::Component::SafePointer<MORVAEditor> safe (&editor);
    juce::MessageManager::callAsync ([safe, this]
    {
        if (safe != nullptr)
            overlay.reset();
    });
}

void TutorialHost::restoreSnapshot()
{
    for (const auto& [param, value] : snapshot)
        if (param != nullptr && std::abs (param->getValue() - value) > 0.0001f)
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (value);
            param->endChangeGesture();
        }
    snapshot.clear();

    if (snapshotMemoryPage != editor.getStereoRow().isMemoryPage())
        editor.setStereoMemoryPage (snapshotMemoryPage);
}

void TutorialHost::placeOverlay()
{
    if (overlay == nullptr)
        return;
    overlay->setBounds (0, 0, 980, 827);
    overlay->toFront (false);
}
