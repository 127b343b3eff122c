// The editor's tick and the window system's events: what its questions to the X server read
// off the connection before the loop saw it still reaches its window.

#include "MessagePump.h"
#include "ScopedSettingsFolder.h"
#include "XDesktop.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"

#include <gtest/gtest.h>

namespace
{
/** A window of the app that notes the close button's request. */
class CloseProbe : public juce::Component
{
public:
    void userTriedToCloseWindow() override { askedToClose = true; }
    bool askedToClose = false;
};
} // namespace

TEST (EditorWindowEvents, ACloseReadWhileTheAppWaitedForAReplyReachesItsWindow)
{
    morva::test::ScopedSettingsFolder settingsFolder;
    MORVAProcessor processor;
    MORVAEditor editor (processor);
    // Both windows unmapped: nothing paints, so no event of the painter's comes to wake the loop.
    editor.setVisible (false);
    editor.addToDesktop (0);
    CloseProbe probe;
    probe.setBounds (0, 0, 200, 100);
    probe.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    ASSERT_NE (editor.getPeer(), nullptr);
    ASSERT_NE (probe.getPeer(), nullptr);
    ASSERT_TRUE (morva::test::deliverPostedMessages());

    // The close is on its way once the sender's connection has closed (which waits for the
    // server). A question of ours now, as the tick asks whether a window is shown, reads it off
    // the connection into Xlib's queue before the loop has seen the socket stir.
    morva::test::requestWindowClose ((unsigned long) (juce::pointer_sized_uint) probe.getPeer()->getNativeHandle());
    probe.getPeer()->isMinimised();

    EXPECT_TRUE (morva::test::settleUntil ([&] {
        editor.timerCallback();
        return probe.askedToClose;
    })) << "the close stayed in the queue";
}
