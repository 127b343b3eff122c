#pragma once

#include "GameEnvironment.h"
#include "screen/RemoteTouchQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace morva
{
class BimsyGame;

namespace game
{
struct PlayMoment;
struct PlayState;
struct ProgressRecords;
struct RouletteState;
struct MemoriesState;
struct ShareCardState;
struct RankingViewState;
struct WrBoard;
class BareConstrainer;
class GameRules;
class GameStory;
class GameSprites;
class GameSound;
class GlyphFont;
class ChipLog;
class StageMap;
class VolumePopup;
class PauseMenu;
class PhoneRemote;
class RemoteOffer;
} // namespace game

/** The "Bimsy" mini-game as its hosts see it: the component the coffee window shows, the
    operations the phone remote, the tools and the benchmarks drive, and read-only views of
    the game's parts for painters, tools and tests.

    The game itself, its parts wired in order, is a BimsyGame that this face owns and that no
    host sees (BimsyGame.h). The face turns the framework's timer, mouse, keys and paint into
    the game's frames, touches and screens; every other operation is handed straight to the
    game.

    Everything it reads of the world (clocks, random seed, languages, data folder) comes in
    through its GameEnvironment, so a test or a tool can build a game that opens no device,
    starts no server, writes no file and runs no timer, then drive it frame by frame.

    Message thread only, except queueRemoteTouch. */
class BimsyOverlay : public juce::Component,
                     public juce::Timer
{
    // First: the host hooks below refer into the game.
    std::unique_ptr<BimsyGame> works;

public:
    /** A world-ranking board as a host replies it. */
    using WrBoard = game::WrBoard;
    /** The coffee window's bounds constrainer for the game window. */
    using BareConstrainer = game::BareConstrainer;

    /** The plug-in's game: the system's clocks, languages and data folder, its 16 ms timer. */
    BimsyOverlay();
    /** A game in another world; an isolated environment gives a game without device, server,
        file writes or timer. */
    explicit BimsyOverlay (game::GameEnvironment environment);
    ~BimsyOverlay() override;

    //==============================================================================
    // Host hooks: a host may set any of them; an empty hook is not called.

    /** The player asks to leave the game. */
    std::function<void()>& onCloseRequest;
    /** The screen area moved (only for a game shown inside another window). */
    std::function<void (juce::Rectangle<int> screenArea, bool deviceFrameShown)>& onScreenArea;
    std::function<void()>& onAudioDeviceChanged;
    std::function<void (int code, float value)>& onGameEvent;
    std::function<void (int, std::function<void (int)>)>& onWorldConnect;
    std::function<void (int board, juce::int64 value, juce::int64 packedName)>& onWorldSubmit;
    std::function<void (int board, int count, std::function<void (const WrBoard&)>)>& onWorldFetch;

    //==============================================================================
    // Host options.

    /** The game fills a window of its own (the coffee window sets this). */
    void setWindowMode (bool shouldFillWindow);
    bool isWindowMode() const noexcept;
    /** A suspended game writes no file, sends no game event and leaves the world ranking idle. */
    void setSuspended (bool shouldBeSuspended);

    //==============================================================================
    // The game loop.

    /** One frame as the 16 ms timer runs it: the step since the last frame (clamped to
        0..0.05 s), queued remote touches, game time, a repaint. Tests call it directly. */
    void runFrame();
    /** One frame of game time, dt already clamped. */
    void tick (float dt);
    /** Enters a phase (0 title .. 7 results); the only way the phase changes. */
    void setPhase (int phase);
    /** A new game window starts on the title, whose taps wait 400 ms. */
    void openOnTitle();
    /** Back to the title from anywhere, with the title's opening skipped. */
    void returnToTitle();
    /** Puts a whole moment of play in place, for tools and benchmarks that build one. */
    void restorePlay (const game::PlayMoment& moment);

    //==============================================================================
    // What the game's parts hold, to read.

    const game::GameRules& getRules() const noexcept;
    const game::PlayState& getPlayState() const noexcept;
    const game::ProgressRecords& getProgress() const noexcept;
    const game::GameStory& getStory() const noexcept;
    const game::GameSprites& getSprites() const noexcept;
    const game::GameSound& getSound() const noexcept;
    const game::GlyphFont& getGlyphFont() const noexcept;
    /** Every call the rules made on the sound chip, in order; kept only by an isolated game. */
    const game::ChipLog& getChipLog() const noexcept;
    const game::StageMap& getStageMap() const noexcept;
    const game::RouletteState& getRoulette() const noexcept;
    const game::MemoriesState& getMemories() const noexcept;
    const game::ShareCardState& getShareCard() const noexcept;
    const game::RankingViewState& getRankingView() const noexcept;
    const game::VolumePopup& getVolumePopup() const noexcept;
    const game::PauseMenu& getPauseMenu() const noexcept;
    const game::PhoneRemote& getPhoneRemote() const noexcept;
    /** The offer to play on the phone, made on the results of stage 10. */
    const game::RemoteOffer& getRemoteOffer() const noexcept;
    /** The game language: 0 ja, 1 en, 2 zh, 3 ko, 4 es. */
    int getLanguage() const noexcept;
    /** The frame drawn and shown now. */
    const juce::Image& getFrameImage() const noexcept;
    bool isMenuOpen() const noexcept;
    /** The title's taps wait a moment after it opens. */
    bool isTitleTapBlocked() const;
    /** The card is open, the screen allows it, and no pause menu or QR panel covers it. */
    bool isShareCardShowing() const;
    bool isHapticsEnabled() const noexcept;

    //==============================================================================
    // Window fit and skins.

    /** The zoom percentage of the skin file in the game data folder, or 0. */
    static int loadSkinZoom();
    /** Reads the skin file of this game's data folder into the skin zoom. */
    void loadSkinSettings();
    int getSkinZoom() const noexcept;
    int getSkinIndex() const noexcept;
    /** No device frame is ever shown: only repaints. */
    void updateSkinLayout();
    /** No skin set-up screen exists: nothing to close. */
    void closeSkinSetup (bool closeMenuToo);
    /** Reports the screen area to onScreenArea only for a game inside another window, which
        this game never is. */
    void notifyScreenArea (bool force);
    /** Where a previous game window was; empty for a new game. */
    juce::Rectangle<int> getRememberedWindowArea() const noexcept { return {}; }

    //==============================================================================
    // The screen and the touches on it.

    juce::Rectangle<int> getScreenRect() const;
    /** A button of the icon strip beside the screen (0 phone, 1 sound, 2 menu). */
    juce::Rectangle<int> getSideButtonRect (int slot) const;
    juce::Rectangle<int> getSoundButtonRect() const;
    /** Composes the frame: the screen of the phase, its layers and fades. */
    void renderScreen();

    /** Game touches on the logical screen, played at once (BimsyGame.h says how they are held
        onto the screen and what a press and a release do). */
    void touchDown (float x, float y);
    void touchDrag (float x, float y);
    void touchUp();
    /** A touch from the phone remote; any thread. The game loop plays it on its next frame. */
    void queueRemoteTouch (RemoteTouch touch);

    //==============================================================================
    // Operations the tools, benchmarks and tests drive directly, as the player's taps would.
    // Each is the game's own operation of that name; BimsyGame.h says what it does.

    bool goToStage (int stage, bool quickStart);
    void startScene (int index, int afterAction, int stage, bool fromMemories, bool keepSong, bool replay);
    void startEnding (int variant, bool fromMemories);
    void startEndingScene (bool fromMemories, int variant);
    void replayColourRestore();
    void startSuperBonusShow();
    void startTimeAttack();
    void startLesson (int n);
    void requestLessonStart (int n);
    void openMap();
    void closeMap();
    juce::Image makeStagePreview (int stage);
    void openMemories();
    bool replayMemory (int sceneIndex);
    void openRankingView();
    void openMenu();
    void closeMenu();
    void setVolumeLevel (int channel, int level);
    void toggleBgm();
    void toggleSe();
    void startPhoneRemote();
    void setHapticsEnabled (bool on);
    void addPopupText (const juce::String& text, float x, float y, juce::uint32 colour, float life);
    juce::String getUiText (int row) const;
    int getDialogueWindowY() const;
    juce::Image renderEndingScreenshot() const;

private:
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void broughtToFront() override;
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BimsyOverlay)
};

} // namespace morva
