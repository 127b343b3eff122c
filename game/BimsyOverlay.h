#pragma once

#include "GameEnvironment.h"
#include "GameState.h"
#include "core/ChipLog.h"
#include "core/GameRules.h"
#include "files/GameSaveFiles.h"
#include "paint/FrameLayers.h"
#include "remote/GameEvents.h"
#include "remote/PhoneRemote.h"
#include "remote/RemoteOffer.h"
#include "screen/FrameRing.h"
#include "screen/RemoteTouchQueue.h"
#include "screen/ScreenLayout.h"
#include "screen/TouchTracker.h"
#include "sound/GameSound.h"
#include "story/GameLanguage.h"
#include "sprites/GameSprites.h"
#include "sprites/TitleLogoLooks.h"
#include "story/GameStory.h"
#include "text/GlyphFont.h"
#include "window/BareConstrainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace morva
{

/** The "Bimsy" mini-game: the component a host window shows and the face of the game.

    It owns the game's parts and wires them in order; each keeps its own state:
    GameRules (phases, board, scores: plain C++ on game time), GameStory (script, scenes,
    map and shows), GameSound (chip and output device), GameSaveFiles (the files in the data
    folder), GameSprites (pictures and pixel font), FrameRing and ScreenPainter (the frame and
    what is drawn in it), ScreenLayout and SideStrip (the window around the screen) and the
    TouchTracker. It is the only part that knows the framework's window: it turns the timer,
    mouse and keys into game time and logical-screen touches, and paints the frame.

    Everything it reads of the world (clocks, random seed, languages, data folder) comes in
    through its GameEnvironment, so a test or a tool can build a game that opens no device,
    starts no server, writes no file and runs no timer, then drive it frame by frame.

    Message thread only, except queueRemoteTouch. */
class BimsyOverlay : public juce::Component,
                     public juce::Timer
{
public:
    using BareConstrainer = game::BareConstrainer;
    using Piece = game::Piece;
    using RescueTarget = game::RescueTarget;
    using PosStack = game::PosStack;
    using KingPos = game::KingPos;
    using GameEffect = game::GameEffect;
    using LessonState = game::LessonState;
    using StoryScene = game::StoryScene;
    using SceneCaption = game::SceneCaption;
    using ScenePlayState = game::ScenePlayState;
    using EndingIntroState = game::EndingIntroState;
    using ColourRestoreState = game::ColourRestoreState;
    using EndingSceneState = game::EndingSceneState;
    using ResultButton = game::ResultButton;

    /** A world-ranking board as a host replies it. */
    struct WrBoard
    {
        struct Entry
        {
            juce::int64 value = 0, packedName = 0;
        };
        int board = 0;
        std::vector<Entry> entries;
    };

    /** The plug-in's game: the system's clocks, languages and data folder, its 16 ms timer. */
    BimsyOverlay();
    /** A game in another world; an isolated environment gives a game without device, server,
        file writes or timer. */
    explicit BimsyOverlay (game::GameEnvironment environment);
    ~BimsyOverlay() override;

    //==============================================================================
    // Host hooks: a host may set any of them; an empty hook is not called.

    /** The player asks to leave the game. */
    std::function<void()> onCloseRequest;
    /** The screen area moved (only for a game shown inside another window). */
    std::function<void (juce::Rectangle<int> screenArea, bool deviceFrameShown)> onScreenArea;
    std::function<void()> onAudioDeviceChanged;
    std::function<void (int code, float value)> onGameEvent;
    std::function<void (int, std::function<void (int)>)> onWorldConnect;
    std::function<void (int board, juce::int64 value, juce::int64 packedName)> onWorldSubmit;
    std::function<void (int board, int count, std::function<void (const WrBoard&)>)> onWorldFetch;

    //==============================================================================
    // Host options.

    /** The game fills a window of its own (the coffee window sets this). */
    void setWindowMode (bool shouldFillWindow);
    bool isWindowMode() const noexcept { return windowMode; }

    /** A suspended game writes no file, sends no game event and leaves the world ranking idle
        (the stage preview runs so). */
    void setSuspended (bool shouldBeSuspended);
    bool isSuspended() const noexcept { return suspended; }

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

    //==============================================================================
    // What the game's parts hold, for painters, hosts and tests to read.

    const game::PlayState& getPlayState() const noexcept { return rules.play(); }
    const game::ProgressRecords& getProgress() const noexcept { return rules.progress(); }
    const game::GameStory& getStory() const noexcept { return story; }
    const game::GameSprites& getSprites() const noexcept { return sprites; }
    const game::GameSound& getSound() const noexcept { return sound; }
    const game::GameSaveFiles& getSaveFiles() const noexcept { return files; }
    const game::GlyphFont& getGlyphFont() const noexcept { return glyphs; }
    game::GameView makeView() const;

    /** The game language: 0 ja, 1 en, 2 zh, 3 ko, 4 es. */
    int getLanguage() const noexcept { return language; }
    /** Loads the pictures and the pixel typeface; the constructor does. */
    void loadSprites();
    /** The frame drawn and shown now. */
    const juce::Image& getFrameImage() const noexcept { return frames.current(); }
    bool isTitleTapBlocked() const;
    /** Every call the rules made on the sound chip, in order; kept only by an isolated game. */
    const game::ChipLog& getChipLog() const noexcept { return rulesChip; }

    //==============================================================================
    // The title and the play screen's small numbers.

    /** Classifies the clean logo's pixels for its effects; loadSprites does. */
    void buildLogoPixelMap();
    /** The logo's rainbow effects replace its flicker once the first lap is complete. */
    bool isLogoEffectActive() const;
    /** The logo picture to draw on the title now. */
    juce::Image pickTitleLogoImage();
    /** The best score as the title shows it while it counts up. */
    juce::int64 getCountUpScore() const;
    /** The scale of the friends grid for this stage's number of friends. */
    float getFriendScale() const;

    //==============================================================================
    // Window fit and skins.

    /** The zoom percentage of the skin file in the game data folder, or 0. */
    static int loadSkinZoom();
    /** Reads the skin file of this game's data folder into the skin zoom. */
    void loadSkinSettings();
    int getSkinZoom() const noexcept { return skinZoom; }
    int getSkinIndex() const noexcept { return skinIndex; }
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
    // Screen composition and input.

    juce::Rectangle<int> getScreenRect() const;
    game::ScreenLayout::StripMetrics getSideStripMetrics() const;
    juce::Rectangle<int> getSideButtonRect (int slot) const;
    juce::Rectangle<int> getSoundButtonRect() const;
    /** A component point on the logical 320 x 480 screen. */
    juce::Point<float> toScreenPoint (juce::Point<float> componentPoint) const;

    /** Game touches on the logical screen. Positions are clamped onto the 320 x 480 screen here,
        where every touch enters the game (a mouse, a phone, a test); a position that is not a
        number counts as the screen's top left corner. A press only notes what lies under it;
        the release acts. */
    void touchDown (float x, float y);
    void touchDrag (float x, float y);
    void touchUp();

    /** RETRY on the results. */
    void retryStage();
    /** A time-attack run: ten stages against the clock from stage 1. */
    void startTimeAttack();
    /** The run ends: back to the title. */
    void finishTimeAttack (bool cleared);

    /** A touch from the phone remote; any thread. The game loop plays it on its next frame. */
    void queueRemoteTouch (RemoteTouch touch);

    /** The phone button: starts the phone remote when it is not running (a new address each
        time) and shows its QR panel, or hides a shown panel. With all ports taken, or in a game
        that may start no server, nothing shows. */
    void startPhoneRemote();
    /** The phone remote, its address, QR code and panel, for painters, hosts and tests. */
    const game::PhoneRemote& getPhoneRemote() const noexcept { return phone; }
    /** The offer to play on the phone, made on the results of stage 10. */
    const game::RemoteOffer& getRemoteOffer() const noexcept { return remoteOffer; }
    /** A tap on the offer's buttons, in logical coordinates. */
    void handleRemoteOfferTap (float x, float y);

    //==============================================================================
    // Game events for a host that vibrates (onGameEvent).

    /** The vibration switch; its file is written only while a host sets onGameEvent. */
    void setHapticsEnabled (bool on);
    bool isHapticsEnabled() const noexcept { return gameEvents.isEnabled(); }
    /** Sends the stop event now, whatever the switch says, and drops a pending one. */
    void flushEvent36();

    //==============================================================================
    // Records.

    /** The best score in the game data folder's hi-score file. */
    static juce::int64 loadHiScore();
    /** Writes the best score (unless the game may not write files). */
    void saveHiScore (bool submitToWorldBoard);
    /** Writes the story progress. Not kept in a file yet. */
    void saveStoryProgress();
    /** "ending" was seen or stage 257 holds a star. */
    bool isEndingReached() const;

    //==============================================================================
    // Story and presentation. The script, texts, fonts, frame and fades are there; choosing
    // and playing scenes, the shows and the screens of each phase come later: for now no scene
    // is ever due, no show runs and the frame shows the paper with the effects.

    /** The scene list: the base script with the game language's translation laid over it. */
    void loadScenes();
    /** Lays the stored translation of the game language over the scene list's texts; the base
        texts stay when it is missing. */
    void loadLocalizedScenes();
    /** Composes the frame: the whole-screen painter, then the ending and lesson fades. */
    void renderScreen();
    /** The effects list (the overlay's or a demo's) by each entry's age and life. */
    void drawEffects (juce::Graphics& g, const std::vector<GameEffect>& effects, bool snapped) const;
    /** Blurs what the frame holds so far, behind a panel. */
    void drawBlurredBackdrop (juce::Graphics& g) const;
    /** A copy of the frame faded by a palette level. */
    juce::Image makePaletteFadedFrame (int level) const;
    /** The frame's faded copy drawn over the context; nothing at level 0 or below. */
    void drawPaletteFaded (juce::Graphics& g, int level) const;
    bool isShareCardShowing() const;
    void paintShareCard (juce::Graphics& g, juce::Rectangle<float> screenArea);
    bool canShowShareCard() const;
    void closeShareCard();
    void openShareCard();
    juce::Image renderShareCardImage();
    bool saveScreenshot (const juce::Image& image, bool reveal);
    /** The folder screenshots go to when set; empty at first. */
    static juce::String& getScreenshotFolder();

    void queueSceneSong (float songSeconds, float waitSeconds);
    float getSceneSeconds() const;
    void paintMenuScreens (juce::Graphics& g);

    void openMap();
    bool hasProgress() const;
    bool isRouletteStageAhead (int stage) const;
    int getShownStageNumber() const;

    /** Goes to a stage: a time-attack stage at once from its fixed seed; otherwise the stage is
        remembered for CONTINUE and, when a scene is due before it, the scene plays first
        (true) and the stage follows when it ends; else the stage intro starts (false). */
    bool goToStage (int stage, bool quickStart);

    bool updateScene (float dt);
    void updateRoulette (float dt);
    bool updateEndingIntro (float dt);
    bool updateEndingScene (float dt);
    void updateColourRestore (float dt);
    void startColourRestore (bool replay);
    bool setColourRestorePage (int page);
    void updateSuperBonusShow (float step, float elapsed);

    void handleSceneTap (float x, float y);
    void handleEndingTap (float x, float y);
    void handleMapTap (float x, float y);
    void handleMemoriesTap (float x, float y);
    void handleShareCardTap (float x, float y);

    bool startPendingEnding();
    void startEnding (int variant, bool fromMemories);
    void startScene (int index, int afterAction, int stage, bool fromMemories, bool keepSong, bool replay);
    int pickSceneForStage (int stage, bool before) const;
    void beginSceneExit();
    void playStageFromMap (int index, int lap);
    int getNextStageOnMapPage() const;
    int getFirstUnclearedStage() const;
    bool hasMemories() const;
    std::vector<int>& getMemoryScenes (std::vector<int>& out) const;
    int getTitleStartButtonY() const;
    int getKingTipStage() const;
    bool isStoryStarted() const;

    void addPopupText (const juce::String& text, float x, float y, juce::uint32 colour, float life);
    void playCountUpSe();
    void playSuperKingSe();
    void playPageFlipSe();
    void playEndingChimeSe();
    /** A row of the game's text table in the game language; empty for a row it lacks. */
    juce::String getUiText (int row) const;
    /** The glyph-font glyph of a character in the game language, or null. */
    const game::Glyph* findGlyph (std::uint32_t codePoint) const;

    void drawRoundButton (juce::Graphics& g, const ResultButton& button, bool pressed);
    /** One line in the glyph font, centred on centreX, top at y (game/text/PixelText.h). */
    void drawPixelText (juce::Graphics& g, const juce::String& text, int centreX, int y, juce::uint32 colour, int scale) const;
    int getPixelTextWidth (const juce::String& text, int scale) const;
    /** The speech bubble as a nine-slice frame; tint fills it with the current colour. */
    void drawBubbleFrame (juce::Graphics& g, int x, int y, int width, int height, bool tint) const;
    /** The top y of the playing scene's dialogue window. */
    int getDialogueWindowY() const;
    /** The widest line at scale 2 plus 8, at least 32, even. */
    int getCaptionWidth (const juce::StringArray& lines) const;
    juce::Rectangle<int> getCaptionBounds (const SceneCaption& caption) const;

    //==============================================================================
    // Sound (BimsyOverlaySound.cpp): the game's own device and the cues. A cue sounds only
    // while isSoundAllowed: a switch on, the device open and no Super King POS show running.

    /** Opens or closes the game's device to follow the music and effect switches. */
    void updateAudioDevice();
    bool isSoundAllowed() const;

    void playChimeSe();
    void playChainSe (int chain);
    void playBuzzSe();
    void playBeepSe();
    void playFanfareSe();
    void playCountUpTickSe (int step);
    void playStarSe (int star);
    void playRiseSe();
    void playSuccessSe();
    void playTapSe();
    void playGrabSe();
    void playReleaseSe();
    void playDrumRollSe();
    void playPosSe();
    void playTickSe();
    void playTimeBonusSe();
    void playStarBonusSe();
    void playFeverSe();
    void playCountSe (int count);
    void playCascadeSe (std::span<const double> times, double length);
    void playArpeggioNoteSe (float x);
    void playClickSe();
    void playNoiseTickSe();
    void playSweepSe();
    void playBellSe();
    /** The Super King POS show's music from `offset` seconds in (a switch on and the device
        open is enough: the show keeps every other cue quiet). */
    void playKingShowJingle (double offset, bool skipExtras);

    //==============================================================================
    // juce::Component and juce::Timer.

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

private:
    game::GameSound::PlayFacts readPlayForSound() const;
    /** The rules' view of the world outside them: each call goes to the part that owns the
        matter. */
    struct RulesLink final : game::RulesHost
    {
        explicit RulesLink (BimsyOverlay& owner) noexcept : overlay (owner) {}

        bool isSoundOutputOpen() const override;
        void playCue (game::GameCue cue, int value) override;
        void playCascade (const std::vector<double>& times, double length) override;
        void playKingShowJingle (double offset, bool skipExtras) override;
        void goToStage (int stage, bool quickStart) override;
        bool hasSeenScene (const std::string& id) const override;
        bool isColourRestoreRunning() const override;
        void startColourRestore() override;
        void updateColourRestore (float dt) override;
        void stageSetUp (float spriteSaturation) override;
        void phaseEntered (game::BimsyPhase previous, game::BimsyPhase entered) override;
        double getHiResMs() const override;
        void updateSuperBonusShow (float step, float elapsed) override;
        void clearSuperBonusShow() override;
        std::string getSuperKingText() const override;
        int getKingTipStage() const override;
        bool isRouletteStageAhead (int stage) const override;
        bool isStoryReplayRunning() const override;
        void setEndingFinale (int stars) override;
        bool isSuspended() const override;
        void sendGameEvent (int code, float value) override;
        bool wantsRumble() const override;
        void sendRumbleStop() override;
        void onLessonEvent (int code, int value) override;
        bool isPointOnLessonUi (float x, float y) const override;
        bool refusesKingGulp() const override;
        void completeLessonStage() override;
        bool saveRescueTallies (const game::ProgressRecords& records) override;
        void saveRecord (game::RecordFile file, const game::ProgressRecords& records) override;
        void startTimeAttack() override;
        void finishTimeAttack (bool success) override;
        game::LessonBoard getLessonBoard (int lesson) const override;

        BimsyOverlay& overlay;
    };

    void dispatchRemoteTouches();
    void handleTitleTouch (float x, float y);
    void pressPlayScreens (float x, float y);
    void releaseResultsButton();
    void leaveResultsForMap();
    void leaveResultsForTitle();
    void leaveResultsForNext (int button);
    /** A cue the overlay itself plays, when sound may play. */
    void playCue (game::GameCue cue);
    /** The title shows nothing over it: no ending, map, memories, ranking or practice list. */
    bool isTitleScreenIdle() const;
    void sendGameEvent (int code, float value);
    void beginGameTouch (const juce::MouseEvent& e, juce::Point<float> logical);
    void escape();
    bool handleRankingKey (const juce::KeyPress& key);
    game::FrameFadeState makeFadeState() const;

    // The layers over the game that the mouse reaches first. They do not exist yet.
    bool isVolumePopupTakingInput() const noexcept { return false; }
    void openVolumePopup() {}
    void closeVolumePopup() {}
    bool handleVolumePopupPress (juce::Point<float>) { return false; }
    bool isMenuOpen() const noexcept { return false; }
    void openMenu() {}
    void pressMenuAt (juce::Point<float>) {}
    void releaseMenuAt (juce::Point<float>) {}
    bool isRemoteOfferUp() const noexcept { return remoteOffer.isUp(); }
    void handleRemoteOfferTap (juce::Point<float> p) { handleRemoteOfferTap (p.x, p.y); }

    // The phone remote's side of the frame.
    void hidePhoneQr();
    void updateRemoteOffer (float dt);
    bool mayOfferRemote() const;
    void paintPhoneLayers (juce::Graphics& g);

    game::GameEnvironment env;
    bool windowMode = false, suspended = false;
    int language = game::english;
    int skinZoom = 0, skinIndex = 0;

    game::FrameRing frames;
    game::GameSprites sprites;
    game::GameSound sound;
    std::unique_ptr<BimsyOverlay> previewOverlay;
    RemoteTouchQueue remoteTouches;
    // After the queue it fills: it goes (and joins its threads) first.
    game::PhoneRemote phone { ! env.isolated || env.phoneRemoteAllowed, [this] (const RemoteTouch& t) { remoteTouches.push (t); } };
    game::RemoteOffer remoteOffer;
    game::GameEvents gameEvents;
    game::TouchTracker touchTracker;
    game::GameSaveFiles files;
    game::ChipLog rulesChip;
    RulesLink rulesLink { *this };
    game::GameRules rules;
    game::GameStory story;
    game::GlyphFont glyphs;
    game::TitleLogoLooks titleLogo;

    double lastTimerMs = 0.0;
    float lastRawDt = 0.0f;
    double titleTapBlockedUntil = 0.0;
    double playTapBlockedUntil = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BimsyOverlay)
};

} // namespace morva
