// The guided tour through the built bundle, as a user at a DAW meets it on first use: it opens by
// itself, the DUZUR! fader is dragged with the real pointer, the tour's next button is clicked
// through its ten steps while its demonstrations move the rack. The host hears every move inside
// a gesture, and afterwards every parameter is where the user had it. The plug-in runs on the
// real clock here (its editor's clock cannot be reached through the host), so the test waits for
// what it can see: parameter changes and the screen.

#include "DesktopWaits.h"
#include "EditorWindow.h"
#include "HostFixture.h"
#include "MessagePump.h"
#include "ScopedSettingsFolder.h"
#include "ScreenGrab.h"
#include "XDesktop.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <thread>

using morva::host::EditorWindow;
using morva::host::ParameterEvent;

namespace
{
using morva::test::settleUntil;

/** Lets the plug-in's own timers run for a while: for the moments no parameter or pixel shows. */
void letThePlugInRun (int ms)
{
    settleUntil ([] { return false; }, ms);
}

float meanBrightness (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    return (float) (sum / juce::jmax (1, image.getWidth() * image.getHeight()));
}

/** Looks at the screen on a thread of its own, as the user's eyes do whatever the message loop
    is busy with, until it sees what it looks for. The tour's walk lies on each unit for 400 ms,
    and under load a few turns of the loop (the drag's, the waits') can span the whole walk. */
class ScreenWatch
{
public:
    explicit ScreenWatch (std::function<bool()> sight)
        : thread ([this, sight = std::move (sight)]
        {
            while (! stopped && ! seen)
            {
                seen = sight();
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        })
    {
    }

    ~ScreenWatch()
    {
        stopped = true;
        thread.join();
    }

    bool hasSeen() const { return seen; }

private:
    std::atomic<bool> stopped { false }, seen { false };
    std::thread thread;
};

class TutorialThroughHostTest : public morva::test::HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        settingsFolder.file ("tutorial_done.txt").deleteFile();
    }

    /** The window goes before the plug-in it shows. */
    void TearDown() override
    {
        window.reset();
        morva::test::deliverPostedMessages();
        HostTest::TearDown();
    }

    std::vector<float> values()
    {
        std::vector<float> v;
        for (auto* p : host->instance().getParameters())
            v.push_back (p->getValue());
        return v;
    }

    /** Every parameter back where it was, and every gesture the host heard closed. */
    bool restoredTo (const std::vector<float>& before)
    {
        const auto now = values();
        for (size_t i = 0; i < before.size(); ++i)
            if (std::abs (now[i] - before[i]) > 1.0e-4f)
                return false;
        return changedOutsideGestures().empty();
    }

    /** Records what the host heard since the last call. */
    void collectEvents()
    {
        for (const auto& e : host->takeEvents())
            events.push_back (e);
    }

    bool heardChangeOf (const char* id)
    {
        collectEvents();
        const int index = host->indexOf (id);
        return std::any_of (events.begin(), events.end(), [index] (const ParameterEvent& e) { return e.kind == ParameterEvent::Kind::change && e.index == index; });
    }

    /** Parameters changed outside a gesture of their own, or whose gestures do not pair up. */
    std::set<int> changedOutsideGestures()
    {
        collectEvents();
        std::map<int, int> open;
        std::set<int> bad;
        for (const auto& e : events)
        {
            auto& depth = open[e.index];
            if (e.kind == ParameterEvent::Kind::gestureBegin)
                ++depth;
            else if (e.kind == ParameterEvent::Kind::gestureEnd && --depth < 0)
                bad.insert (e.index);
            else if (e.kind == ParameterEvent::Kind::change && depth <= 0)
                bad.insert (e.index);
        }
        for (const auto& [index, depth] : open)
            if (depth != 0)
                bad.insert (index);
        return bad;
    }

    juce::Point<int> onScreen (juce::Point<int> designPoint) const { return editorArea.getPosition() + designPoint; }
    float brightnessOf (juce::Rectangle<int> designArea) const { return meanBrightness (morva::test::grabScreen (designArea + editorArea.getPosition())); }

    /** True when the tour lights the unit's panel at the right of the rack: the walk's spotlight
        or the mission's is on that unit. */
    bool panelLit (int unit) const { return brightnessOf (unitPanels[(size_t) unit]) > 0.5f; }
    bool panelDim (int unit) const { return brightnessOf (unitPanels[(size_t) unit]) < 0.3f; }

    /** The mission as the user first sees it: the rack dimmed, the DUZUR! panel in the spotlight.
        The dark alone is no sign: a window not yet drawn is dark too, and until the tour has
        drawn its spotlight a press on the fader is the tour's, not the fader's. */
    bool missionShows() const { return panelDim (trimUnit) && panelLit (duzurUnit); }

    /** The walk's spotlight on a unit: the DUZUR! panel aside, which the mission lights itself. */
    bool walkShowsAUnit() const
    {
        for (int unit = 0; unit < numUnits; ++unit)
            if (unit != duzurUnit && panelLit (unit))
                return true;
        return false;
    }

    bool wholeRackDim() const
    {
        for (int unit = 0; unit < numUnits; ++unit)
            if (! panelDim (unit))
                return false;
        return true;
    }

    bool tourButtonsShow() const { return brightnessOf (nextButtonIcon) > 0.12f; }

    /** Opens the editor; the tour covers the rack by itself, with its mission. */
    void openEditorWithItsTour()
    {
        window = EditorWindow::open (host->instance());
        ASSERT_NE (window, nullptr);
        editorArea = window->getEditor()->getScreenBounds();
        for (auto* child : window->getEditor()->getChildren())
            if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (child))
                embeddingWindow = embedding->getHostWindowID();
        ASSERT_NE (embeddingWindow, 0u) << "the host holds the plug-in's window in an embedding window";
        ASSERT_TRUE (settleUntil ([this] { return missionShows(); })) << "the tour did not open by itself";
    }

    /** True when the X server has the pointer over the plug-in's own window, the one it put
        into the host's embedding window: a press made now is delivered to the plug-in. */
    bool pointerIsOverThePlugIn() const
    {
        const auto under = morva::test::windowsUnderPointer();
        const auto at = std::find (under.begin(), under.end(), embeddingWindow);
        return at != under.end() && std::next (at) != under.end();
    }

    /** Moves the pointer to a point of the editor and waits until the X server has it over the
        plug-in's window, and then a moment for the plug-in to take the entry: a press that
        arrives with the pointer's entry, or before the window is under the pointer, is lost.
        A wait for the window is reported, as the sign of a window not yet ready for a press. */
    bool moveOntoThePlugIn (juce::Point<int> designPoint)
    {
        morva::test::moveOnDesktop (onScreen (designPoint));
        if (! pointerIsOverThePlugIn())
        {
            const auto start = juce::Time::getMillisecondCounter();
            if (! settleUntil ([this] { return pointerIsOverThePlugIn(); }))
                return false;
            std::cerr << "the pointer was over the plug-in's window " << juce::Time::getMillisecondCounter() - start
                      << " ms after it moved to " << designPoint.toString() << "\n";
        }
        letThePlugInRun (100);
        return true;
    }

    /** The mission: the DUZUR! fader dragged all the way to the right with the real pointer;
        then the walk, until it is over: the spotlight has gone down the units and left the
        whole rack dim, the tour's buttons showing. The buttons alone do not say so: a mission
        passed after the tour's patience ran out (as under the sanitizers, on a loaded machine)
        has shown them already, and next pressed during the walk does nothing. The press is made
        once, when it is sure to reach the plug-in: a fader that does not follow it is the
        plug-in's fault. */
    void passMissionAndWalk()
    {
        ASSERT_TRUE (moveOntoThePlugIn (faderStart)) << "the pointer never was over the plug-in's window";
        const ScreenWatch walk ([this] { return walkShowsAUnit(); });
        morva::test::pressOnDesktop (onScreen (faderStart));
        for (int x = faderStart.x; x <= faderStart.x + 40; x += 8)
        {
            morva::test::moveOnDesktop (onScreen ({ x, faderStart.y }));
            letThePlugInRun (30);
        }
        morva::test::releaseOnDesktop();
        ASSERT_TRUE (settleUntil ([this] { return host->getNormalised ("depth") > 0.95f; })) << "the DUZUR! fader did not follow the pointer";
        ASSERT_TRUE (settleUntil ([&] { return walk.hasSeen() && wholeRackDim() && tourButtonsShow(); }))
            << (walk.hasSeen() ? "the tour's buttons did not show after the walk" : "the spotlight did not walk down the units");
    }

    /** The pointer reaches the button, over the plug-in's window, before it presses. */
    void clickNext()
    {
        ASSERT_TRUE (moveOntoThePlugIn (nextButtonIcon.getCentre())) << "the pointer never was over the plug-in's window";
        morva::test::clickOnDesktop (onScreen (nextButtonIcon.getCentre()));
    }

    morva::test::ScopedSettingsFolder settingsFolder;
    std::unique_ptr<EditorWindow> window;
    juce::Rectangle<int> editorArea;
    unsigned long embeddingWindow = 0;
    std::vector<ParameterEvent> events;

    /** A plate of each unit's panel at the right of the rack, top to bottom. */
    static constexpr int numUnits = 5, trimUnit = 0, duzurUnit = 2;
    const std::array<juce::Rectangle<int>, numUnits> unitPanels { { { 780, 90, 150, 60 },
                                                                    { 780, 215, 150, 60 },
                                                                    { 780, 375, 150, 60 },
                                                                    { 780, 535, 150, 60 },
                                                                    { 780, 690, 150, 60 } } };
    const juce::Rectangle<int> trimPlate = unitPanels[trimUnit];
    const juce::Rectangle<int> nextButtonIcon { 480, 24, 20, 16 };
    const juce::Point<int> faderStart { 950, 430 };
};
} // namespace

TEST_F (TutorialThroughHostTest, AFullTourWithItsDemonstrationsLeavesEveryParameterAsItWas)
{
    // The user's own settings, one unit switched off.
    for (const auto& [id, value] : { std::pair { "comp_on", "false" }, std::pair { "eq_freq", "80" }, std::pair { "lim_gain", "2.5" },
                                     std::pair { "st_width", "35" }, std::pair { "depth", "40" } })
        ASSERT_TRUE (host->setFromText (id, value)) << id;
    const auto before = values();
    host->takeEvents();

    ASSERT_NO_FATAL_FAILURE (openEditorWithItsTour());
    ASSERT_NO_FATAL_FAILURE (passMissionAndWalk());
    ASSERT_TRUE (heardChangeOf ("depth")) << "the fader was dragged";

    // Ten steps: each waits for what it moves at the host (the first step's card takes back the
    // mission's move of the depth, the demonstrations move their controls), or lets the plug-in
    // run a while; within the steps next moves on whenever it is pressed.
    const char* const movedBy[10] { "depth", "eq_freq", nullptr, nullptr, "st_width", "lim_gain", nullptr, nullptr, nullptr, nullptr };
    for (int step = 0; step < 10; ++step)
    {
        SCOPED_TRACE ("step " + std::to_string (step));
        events.clear();
        ASSERT_NO_FATAL_FAILURE (clickNext());
        if (movedBy[step] != nullptr)
            EXPECT_TRUE (settleUntil ([this, id = movedBy[step]] { return heardChangeOf (id); })) << movedBy[step];
        else
            letThePlugInRun (800);
        collectEvents();
        const auto outside = changedOutsideGestures();
        EXPECT_TRUE (outside.empty()) << "a demonstration wrote outside a gesture";
    }

    // Next after the last step ends the tour: the file is written, every parameter goes back.
    events.clear();
    ASSERT_NO_FATAL_FAILURE (clickNext());
    const auto done = settingsFolder.file ("tutorial_done.txt");
    ASSERT_TRUE (settleUntil ([&] { return done.existsAsFile() && brightnessOf (trimPlate) > 0.5f; }));
    EXPECT_EQ (done.loadFileAsString(), "1");
    settleUntil ([&] { return restoredTo (before); });
    EXPECT_TRUE (changedOutsideGestures().empty()) << "the restore writes inside gestures";

    const auto after = values();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (after[i], before[i], 1.0e-4f) << host->instance().getParameters()[(int) i]->getName (64);

    // Seen once, the tour stays away from the next window.
    ASSERT_TRUE (morva::test::closeAndSettle (window));
    window = EditorWindow::open (host->instance());
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (settleUntil ([this] { return brightnessOf (trimPlate) > 0.5f; })) << "the tour came back";
}

TEST_F (TutorialThroughHostTest, ClosingTheEditorInTheMiddleOfTheTourLeavesEveryParameterAsItWas)
{
    ASSERT_TRUE (host->setFromText ("lim_on", "false"));
    ASSERT_TRUE (host->setFromText ("eq_freq", "120"));
    const auto before = values();
    host->takeEvents();

    ASSERT_NO_FATAL_FAILURE (openEditorWithItsTour());
    ASSERT_NO_FATAL_FAILURE (passMissionAndWalk());
    ASSERT_NO_FATAL_FAILURE (clickNext());
    ASSERT_TRUE (settleUntil ([this] { return host->getNormalised ("depth") < 0.01f; })) << "the tour's first step began: its card takes back the mission's move";
    ASSERT_NO_FATAL_FAILURE (clickNext());
    ASSERT_TRUE (settleUntil ([this] { return heardChangeOf ("eq_freq"); })) << "the tone stage's sweep reached the host";

    window.reset();
    settleUntil ([&] { return restoredTo (before); });
    const auto after = values();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (after[i], before[i], 1.0e-4f) << host->instance().getParameters()[(int) i]->getName (64);
    EXPECT_TRUE (changedOutsideGestures().empty());
    EXPECT_FALSE (settingsFolder.file ("tutorial_done.txt").existsAsFile()) << "not seen to its end: it comes back next time";
}
