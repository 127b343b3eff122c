// The game's phone remote: the QR panel a phone scans, the server's life behind the phone
// button, the phone's touches in the game, the offer after stage 10, and the game events and
// vibration switch a host may listen to.

#include "coffee/RawHttpClient.h"

#include "game/BimsyOverlayViews.h"
#include "game/remote/PhonePanels.h"
#include "ListeningSockets.h"
#include "WaitUntil.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <regex>

using morva::BimsyOverlay;
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;
using morva::game::RemoteOffer;
using morva::test::RawHttpClient;

namespace
{
/** What zbarimg reads in an image, scaled up with hard pixels as a camera would see a screen. */
juce::String decodeQr (const juce::Image& image, const juce::File& file)
{
    juce::Image big (juce::Image::RGB, image.getWidth() * 3, image.getHeight() * 3, true);
    {
        juce::Graphics g (big);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (image, big.getBounds().toFloat());
    }
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (big, out);
    }
    juce::ChildProcess zbar;
    if (! zbar.start (juce::StringArray { "zbarimg", "--raw", "-q", file.getFullPathName() }, juce::ChildProcess::wantStdOut))
        return "<zbarimg did not start>";
    return zbar.readAllProcessOutput().trim();
}

using morva::test::waitUntil;

class PhoneRemoteTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    /** A game on the test's clock that may start the phone remote. */
    std::unique_ptr<BimsyOverlay> makeGame (bool remoteAllowed = true)
    {
        auto env = GameEnvironment::makeIsolated (clock, 7, { "en" }, folder);
        env.phoneRemoteAllowed = remoteAllowed;
        auto game = std::make_unique<BimsyOverlay> (env);
        game->setSize (352, 480);
        game->setWindowMode (true);
        game->openOnTitle();
        return game;
    }

    void frame (BimsyOverlay& game, double ms = 16.0)
    {
        clock->advanceMs (ms);
        game.runFrame();
    }

    static juce::Image paintedFrame (BimsyOverlay& game)
    {
        juce::Image window (juce::Image::ARGB, game.getWidth(), game.getHeight(), true);
        juce::Graphics g (window);
        static_cast<juce::Component&> (game).paint (g); // as the window paints it
        return game.getFrameImage().createCopy();
    }

    static std::unique_ptr<RawHttpClient> connectPhone (const juce::String& url)
    {
        const auto hostPort = url.fromFirstOccurrenceOf ("//", false, false).upToFirstOccurrenceOf ("/", false, false);
        return std::make_unique<RawHttpClient> (hostPort.upToFirstOccurrenceOf (":", false, false).toStdString(),
                                                hostPort.fromFirstOccurrenceOf (":", false, false).getIntValue());
    }

    static std::string pathOf (const juce::String& url, const char* rest)
    {
        return url.fromFirstOccurrenceOf ("//", false, false).fromFirstOccurrenceOf ("/", true, false).toStdString() + rest;
    }

    static std::string hostOf (const juce::String& url)
    {
        return url.fromFirstOccurrenceOf ("//", false, false).upToFirstOccurrenceOf ("/", false, false).toStdString();
    }

    static int portOf (const juce::String& url)
    {
        return juce::String (hostOf (url)).fromFirstOccurrenceOf (":", false, false).getIntValue();
    }

    const juce::File folder = juce::File::createTempFile ("bimsy");
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
};
} // namespace

TEST_F (PhoneRemoteTest, TheQrPanelReadsAsTheRemotesAddressWithItsSecret)
{
    auto game = makeGame();
    game->startPhoneRemote();
    const auto& phone = game->getPhoneRemote();
    ASSERT_TRUE (phone.isRunning());
    ASSERT_TRUE (phone.isPanelShown());
    EXPECT_TRUE (std::regex_match (phone.getUrl().toStdString(), std::regex ("http://[0-9.]+:45[78][0-9][0-9]/[0-9a-f]{32}/"))) << phone.getUrl();

    const auto shot = paintedFrame (*game);
    const auto folderForArtefacts = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("game");
    folderForArtefacts.createDirectory();
    EXPECT_EQ (decodeQr (shot, folderForArtefacts.getChildFile ("phone_qr_panel.png")), phone.getUrl());

    // The code sits on the white card where the panel puts it: cells of an even size from y 126.
    const int rows = (int) phone.getModules().size();
    const int cell = morva::game::PhonePanels::qrCellSize (rows);
    EXPECT_EQ (cell % 2, 0);
    EXPECT_GE (cell * rows, 100);
    EXPECT_LE (cell * rows, 190);
    const int left = ((320 - rows * cell) / 2) & ~1;
    EXPECT_EQ (shot.getPixelAt (left + 1, 127), juce::Colours::black) << "finder pattern's corner";
    EXPECT_EQ (shot.getPixelAt (40, 90), juce::Colours::white) << "the card";
}

TEST_F (PhoneRemoteTest, QrCellsFollowTheGridSize)
{
    const struct { int rows, cell; } cases[] = { { 21, 8 }, { 25, 6 }, { 37, 4 }, { 63, 2 }, { 96, 2 }, { 177, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ (morva::game::PhonePanels::qrCellSize (c.rows), c.cell) << c.rows;
}

TEST_F (PhoneRemoteTest, ClosingThePanelWithNoPhoneStopsTheServerAndTheNextPressGetsANewAddress)
{
    auto game = makeGame();
    const auto& phone = game->getPhoneRemote();

    game->startPhoneRemote();
    const auto first = phone.getUrl();
    ASSERT_TRUE (phone.isRunning());
    // Another program may take the port as soon as it is free (another test run's remote on this
    // machine): what must be gone is this server's own listening socket, not any answer there.
    const int port = portOf (first);
    const auto listener = morva::test::ownListeningSocketsOn (port);
    ASSERT_EQ (listener.size(), 1u) << "the server's listening socket on port " << port << " was not found";

    game->startPhoneRemote();
    EXPECT_FALSE (phone.isPanelShown());
    EXPECT_FALSE (phone.isRunning()) << "still listening with nobody connected";
    EXPECT_EQ (morva::test::listeningSocketsOn (port).count (*listener.begin()), 0u) << "the old address still answers: its socket listens";
    EXPECT_TRUE (morva::test::ownListeningSocketsOn (port).empty()) << "the old address still answers: this program listens there";

    game->startPhoneRemote();
    EXPECT_TRUE (phone.isPanelShown());
    EXPECT_NE (phone.getUrl(), first);

    // A stranger's connection does not keep the server running when the panel closes. (The
    // server accepts in arrival order: once the phone that came after it is answered, the
    // stranger is in too.)
    {
        const auto url = phone.getUrl();
        auto stranger = connectPhone (url);
        ASSERT_TRUE (stranger->isConnected());
        auto visitor = connectPhone (url);
        ASSERT_TRUE (visitor->send (RawHttpClient::get (pathOf (url, ""), hostOf (url))));
        ASSERT_TRUE (visitor->read().has_value());
        ASSERT_TRUE (waitUntil ([&phone] { return phone.isPhoneConnected(); }));
        visitor.reset();
        ASSERT_TRUE (waitUntil ([&phone] { return ! phone.isPhoneConnected(); }, 1500)) << "a bare connection counted as the phone";
        game->startPhoneRemote();
        EXPECT_FALSE (phone.isRunning());
        EXPECT_TRUE (stranger->closesWithin (2000));
    }

    // A game that may start no server shows nothing.
    auto isolated = makeGame (false);
    isolated->startPhoneRemote();
    EXPECT_FALSE (isolated->getPhoneRemote().isPanelShown());
    EXPECT_FALSE (isolated->getPhoneRemote().isRunning());
}

TEST_F (PhoneRemoteTest, APhonesTouchesPlayTheGameAndItsFirstDownOnlyClosesThePanel)
{
    auto game = makeGame();
    const auto& phone = game->getPhoneRemote();
    const auto& play = game->getPlayState();
    game->startPhoneRemote();
    const auto url = phone.getUrl();

    // A connection that has asked for nothing under the secret is nobody's phone.
    auto stranger = connectPhone (url);
    ASSERT_TRUE (stranger->isConnected());
    auto client = connectPhone (url);
    ASSERT_TRUE (client->isConnected());
    ASSERT_TRUE (client->send (RawHttpClient::get (pathOf (url, ""), hostOf (url))));
    ASSERT_TRUE (client->read().has_value());
    ASSERT_TRUE (waitUntil ([&phone] { return phone.isPhoneConnected(); }));

    const auto touch = [&] (const char* query)
    {
        ASSERT_TRUE (client->send (RawHttpClient::get (pathOf (url, query), hostOf (url))));
        const auto answer = client->read();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->status, 204) << query;
    };

    touch ("t?e=d&x=40&y=300");
    frame (*game);
    EXPECT_FALSE (phone.isPanelShown());
    EXPECT_TRUE (phone.isRunning()) << "the phone is playing: the server stays";
    EXPECT_FALSE (play.pointerDown) << "the down that closed the panel reached the game";

    touch ("t?e=u&x=40&y=300");
    touch ("t?e=d&x=1000&y=-5");
    frame (*game);
    EXPECT_TRUE (play.pointerDown);
    EXPECT_EQ (play.pointerX, 320.0f) << "clamped into the screen";
    EXPECT_EQ (play.pointerY, 0.0f);

    // The phone gets every second painted frame, at the logical size.
    ASSERT_TRUE (client->send (RawHttpClient::get (pathOf (url, "frame?0"), hostOf (url))));
    client->read();
    for (int i = 0; i < 4; ++i)
        paintedFrame (*game);
    ASSERT_TRUE (waitUntil ([&]
    {
        client->send (RawHttpClient::get (pathOf (url, "frame?1"), hostOf (url)));
        const auto answer = client->read();
        return answer && ! answer->body.empty();
    }));
    ASSERT_TRUE (client->send (RawHttpClient::get (pathOf (url, "frame?2"), hostOf (url))));
    const auto png = client->read();
    const auto image = juce::ImageFileFormat::loadFrom (png->body.data(), png->body.size());
    EXPECT_EQ (image.getWidth(), 320);
    EXPECT_EQ (image.getHeight(), 480);

    // The game going stops the server and joins its threads first.
    game.reset();
    EXPECT_TRUE (client->closesWithin (2000));
}

TEST_F (PhoneRemoteTest, UnderThePauseMenuThePhonesDownAndUpReachTheMenuAndItsMovesAreDropped)
{
    auto game = makeGame();
    const auto& play = game->getPlayState();
    game->startPhoneRemote();
    const auto url = game->getPhoneRemote().getUrl();
    auto client = connectPhone (url);
    const auto send = [&] (const char* query)
    {
        ASSERT_TRUE (client->send (RawHttpClient::get (pathOf (url, query), hostOf (url))));
        const auto answer = client->read();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->status, 204) << query;
    };
    send ("t?e=d&x=1&y=1"); // only closes the QR panel
    send ("t?e=u&x=1&y=1");
    frame (*game);
    ASSERT_FALSE (game->getPhoneRemote().isPanelShown());

    game->goToStage (1, true);
    for (int i = 0; i < 3750 && play.phase != BimsyPhase::play; ++i)
        frame (*game);
    ASSERT_EQ (play.phase, BimsyPhase::play);
    game->openMenu();
    for (int i = 0; i < 20; ++i)
        frame (*game); // past the guard that ignores the press which opened it
    ASSERT_TRUE (game->isMenuOpen());
    const float clockBefore = play.gameClock;

    // Press on RESUME, a move far away, release on RESUME: all handled in one frame.
    send ("t?e=d&x=240&y=330");
    send ("t?e=m&x=10&y=400");
    send ("t?e=u&x=240&y=330");
    frame (*game);
    EXPECT_FALSE (game->isMenuOpen()) << "the phone's press and release did not reach the menu";
    EXPECT_NE (play.pointerX, 10.0f) << "a move reached the game under the menu";
    EXPECT_NE (play.pointerY, 400.0f);
    frame (*game);
    EXPECT_GT (play.gameClock, clockBefore) << "the game did not go on";
}

TEST (RemoteOfferDialog, OpensOncePerResultsAndNeverAfterANo)
{
    RemoteOffer offer;
    EXPECT_EQ (offer.tick (0.016f, false), RemoteOffer::Outcome::none);
    EXPECT_EQ (offer.tick (0.016f, true), RemoteOffer::Outcome::opened);
    EXPECT_EQ (offer.getState(), RemoteOffer::State::opening);
    EXPECT_FALSE (offer.tap (100.0f, 270.0f)) << "no answer while it opens";
    offer.tick (0.07f, true);
    EXPECT_EQ (offer.getState(), RemoteOffer::State::shown);

    // Taps outside the button row do nothing; a non-finite one neither.
    for (const auto& p : { juce::Point<float> (100, 249), { 100, 297 }, { 15, 270 }, { 305, 270 }, { std::nanf (""), 270 } })
        EXPECT_FALSE (offer.tap (p.x, p.y)) << p.x << ", " << p.y;

    EXPECT_TRUE (offer.tap (200.0f, 270.0f));
    EXPECT_EQ (offer.getHighlight(), RemoteOffer::noThanksChoice);
    EXPECT_EQ (offer.tick (0.03f, true), RemoteOffer::Outcome::none);
    EXPECT_EQ (offer.tick (0.04f, true), RemoteOffer::Outcome::declined);
    EXPECT_FALSE (offer.isUp());

    // Stage 10 played again: no offer.
    offer.phaseChanged();
    EXPECT_EQ (offer.tick (0.016f, true), RemoteOffer::Outcome::none);
}

TEST (RemoteOfferDialog, AYesStartsTheRemoteAndTheOfferWaitsForTheNextVisit)
{
    RemoteOffer offer;
    offer.tick (0.016f, true);
    offer.tick (0.1f, true);
    EXPECT_TRUE (offer.tap (159.0f, 250.0f));
    EXPECT_EQ (offer.getChoice(), RemoteOffer::yesChoice);
    EXPECT_EQ (offer.tick (0.1f, true), RemoteOffer::Outcome::startRemote);
    EXPECT_EQ (offer.tick (0.016f, true), RemoteOffer::Outcome::none) << "offered twice in one visit";
    offer.phaseChanged();
    EXPECT_EQ (offer.tick (0.016f, true), RemoteOffer::Outcome::opened);
}

TEST_F (PhoneRemoteTest, TheOfferComesOnTheResultsOfStageTenAndAYesShowsTheQrPanel)
{
    auto game = makeGame();
    game->goToStage (10, true);
    game->setPhase ((int) BimsyPhase::results);
    // Once the results have counted up and take a tap.
    for (int i = 0; i < 600 && ! game->getRemoteOffer().isUp(); ++i)
        frame (*game, 50.0);
    ASSERT_TRUE (game->getRemoteOffer().isUp());
    EXPECT_EQ (game->getPlayState().phase, BimsyPhase::results);

    // It opens with a flash of 1/15 s, takes the tap, and closes with another.
    for (int i = 0; i < 5 && game->getRemoteOffer().getState() != RemoteOffer::State::shown; ++i)
        frame (*game);
    ASSERT_EQ (game->getRemoteOffer().getState(), RemoteOffer::State::shown);
    game->queueRemoteTouch ({ 0, 80.0f, 270.0f }); // the phone's tap on the offer's yes
    for (int i = 0; i < 5 && game->getRemoteOffer().isUp(); ++i)
        frame (*game);
    EXPECT_FALSE (game->getRemoteOffer().isUp());
    EXPECT_TRUE (game->getPhoneRemote().isPanelShown());

    // Another stage's results, or a game outside its own window, are not offered the remote.
    auto other = makeGame();
    other->goToStage (9, true);
    other->setPhase ((int) BimsyPhase::results);
    auto embedded = makeGame();
    embedded->setWindowMode (false);
    embedded->goToStage (10, true);
    embedded->setPhase ((int) BimsyPhase::results);
    for (int i = 0; i < 600; ++i)
    {
        frame (*other, 50.0);
        frame (*embedded, 50.0);
    }
    EXPECT_EQ (other->getPlayState().phase, BimsyPhase::results);
    EXPECT_FALSE (other->getRemoteOffer().isUp());
    EXPECT_FALSE (embedded->getRemoteOffer().isUp());
}

TEST_F (PhoneRemoteTest, TheVibrationSwitchSpeaksOnlyToAHostThatListens)
{
    const auto file = folder.getChildFile ("bimsy_haptics.txt");
    const auto writable = [this]
    {
        GameEnvironment env;
        env.clock = clock;
        env.dataFolder = folder;
        return std::make_unique<BimsyOverlay> (env);
    };

    {
        // No host hook (the plug-in's case): nothing sent, nothing written.
        auto game = writable();
        game->stopTimer();
        game->setHapticsEnabled (false);
        game->setHapticsEnabled (true);
        EXPECT_FALSE (file.exists());
    }

    std::vector<std::pair<int, float>> events;
    {
        auto game = writable();
        game->stopTimer();
        game->onGameEvent = [&events] (int code, float value) { events.emplace_back (code, value); };

        game->setHapticsEnabled (false);
        EXPECT_EQ (file.loadFileAsString(), "0\r\n");
        EXPECT_EQ (events, (std::vector<std::pair<int, float>> { { 36, 0.0f }, { 35, 0.0f } }));

        events.clear();
        game->setHapticsEnabled (true);
        EXPECT_EQ (file.loadFileAsString(), "1\r\n");
        EXPECT_EQ (events, (std::vector<std::pair<int, float>> { { 35, 1.0f }, { 34, 0.0f } }));

        game->setHapticsEnabled (false);
        events.clear();
        game->openMenu(); // the pause menu stops any vibration
        EXPECT_EQ (events, (std::vector<std::pair<int, float>> { { 36, 0.0f } })) << "the stop goes whatever the switch";
    }

    // Every game starts with vibration on, whatever the file says.
    auto again = writable();
    again->stopTimer();
    EXPECT_TRUE (again->isHapticsEnabled());
}
