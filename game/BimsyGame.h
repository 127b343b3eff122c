#pragma once

#include "GameEnvironment.h"
#include "GameState.h"
#include "core/ChipLog.h"
#include "core/GameRules.h"
#include "files/GameSaveFiles.h"
#include "map/MapRoulette.h"
#include "memories/MemoriesGallery.h"
#include "share/ShareCard.h"
#include "map/StageMap.h"
#include "paint/DemoGeometry.h"
#include "menus/PauseMenu.h"
#include "menus/RankingView.h"
#include "menus/VolumePopup.h"
#include "menus/WorldRanking.h"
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

namespace morva::game
{
struct MapLook;
struct ShareCardLook;
struct RankingLook;
}

namespace morva
{

class BimsyOverlay;

/** The "Bimsy" mini-game behind its face (BimsyOverlay.h): the game's parts, each a small
    class with private state, and the wiring that calls them in order.

    GameRules (phases, board, scores: plain C++ on game time), GameStory (script, scenes,
    map and shows), GameSound (chip and output device), GameSaveFiles (the files in the data
    folder), GameSprites (pictures and pixel font), FrameRing and ScreenPainter (the frame and
    what is drawn in it), ScreenLayout and SideStrip (the window around the screen), the menus
    and the TouchTracker. Only the face reaches it: every member is private, and the face is
    its friend. It draws into and measures the face's component (`face`), which is all it
    knows of the window.

    Message thread only, except queueRemoteTouch. */
class BimsyGame
{
    friend class BimsyOverlay;

public:
    /** A game drawn into `face`; with sharedSprites it shares those decoded pictures instead
        of loading its own (the map's hidden preview game). */
    BimsyGame (juce::Component& face, game::GameEnvironment environment, const game::GameSprites* sharedSprites);
    ~BimsyGame();

private:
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

    using MenuButton = game::MenuButton;
    using RankingRow = game::RankingRow;
    /** A world-ranking board as a host replies it. */
    using WrBoard = game::WrBoard;


    //==============================================================================
    // Host hooks (the face hands them out): a host may set any of them; an empty hook is not
    // called.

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

    // The face's operations of these names (BimsyOverlay.h says what each does); a suspended
    // game is also how the stage preview runs.
    void setWindowMode (bool shouldFillWindow);
    bool isWindowMode() const noexcept { return windowMode; }
    void setSuspended (bool shouldBeSuspended);

    //==============================================================================
    // The game loop, as the face runs it.

    void runFrame();
    void tick (float dt);
    void setPhase (int phase);
    void openOnTitle();
    void returnToTitle();

    //==============================================================================
    // What the game's parts hold, for painters, hosts and tests to read.

    const game::PlayState& getPlayState() const noexcept { return rules.play(); }
    const game::ProgressRecords& getProgress() const noexcept { return rules.progress(); }
    const game::GameStory& getStory() const noexcept { return story; }
    const game::GameSprites& getSprites() const noexcept { return sprites; }
    const game::GameSound& getSound() const noexcept { return sound; }
    const game::GlyphFont& getGlyphFont() const noexcept { return glyphs; }
    game::GameView makeView() const;

    /** The game language: 0 ja, 1 en, 2 zh, 3 ko, 4 es. */
    int getLanguage() const noexcept { return language; }
    /** Loads the pictures and the pixel typeface; the constructor does. */
    void loadSprites();
    /** The frame drawn and shown now. */
    const juce::Image& getFrameImage() const noexcept { return frames.current(); }
    bool isTitleTapBlocked() const;
    /** Puts a whole moment of play in place, for tools and benchmarks that build one. */
    void restorePlay (const game::PlayMoment& moment) { rules.restorePlay (moment); }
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

    /** Reads the skin file of this game's data folder into the skin zoom. */
    void loadSkinSettings();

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

    //==============================================================================
    // Time attack (BimsyGameModes.cpp): ten stages against the clock, dealt from fixed seeds.

    /** A run from stage 1; whatever the title showed closes. */
    void startTimeAttack();
    /** The run ends: the title with the ranking view's time page and the result panel. */
    void finishTimeAttack (bool cleared);
    void drawTimeAttackResult (juce::Graphics& g);
    /** Hundredths of a second as "s.hh", held to 0..999.99 s. */
    static juce::String formatRecordTime (juce::int64 hundredths);

    //==============================================================================
    // Rankings and names (BimsyGameModes.cpp; world hooks in BimsyGameRecords.cpp).

    const game::RankingViewState& getRankingView() const noexcept { return rankingView.state(); }
    void openRankingView();
    void closeRankingView();
    /** A press on the ranking view: the control (or the name entry's key) under it. */
    void hitTestRankingView (float x, float y);
    void updateRankingView (float dt);
    void openNameEntry();
    /** 0..25 a letter, 26 delete, 27 END, 99 back. */
    void handleNameEntryKey (int key);
    static int getNameEntryKeyAt (float x, float y);
    /** The top of the player's row on the shown page. */
    int getOwnRankRowY() const;
    juce::Rectangle<int> getTrophyBounds() const;
    /** A cast kind's display name (clamped to 0..7), the same in every language. */
    static juce::String getCastDisplayName (int kind);

    juce::uint64 packRankName() const;
    int getTopCastKind() const;
    std::vector<RankingRow> buildRankingList (int board, juce::int64 value, int& selfIndex) const;
    /** The rank a value takes on a board (0 none); live: a world board answered. */
    int getWorldRank (int board, juce::int64 value, bool& live) const;
    bool isWorldBoardReady (int board) const;
    bool isRankingBusy() const;
    void syncWorldRanking();
    void submitWorldScores();
    void requestWorldBoards();

    //==============================================================================
    // Lessons (BimsyGameModes.cpp).

    std::vector<int> getUnlockedLessons() const { return rules.parts().lessons.getUnlockedLessons(); }
    int getNextUnlockedLesson() const { return rules.parts().lessons.getNextUnlockedLesson(); }
    /** The lesson's title from the story's captions, else "LESSON " and its number. */
    juce::String getLessonTitle (int n) const;
    int getPracticeItemY() const;
    /** The lesson starts 0.4 s from now (the screen fades meanwhile). */
    void requestLessonStart (int n);
    void startLesson (int n);
    /** Back to the title's practice list. */
    void endLesson();
    void resetLessonState() { rules.controls().lessons.reset(); }
    void onLessonEvent (int code, int value) { rules.controls().lessons.onEvent (code, value); }
    bool isPointOnLessonUi (float x, float y) const;
    bool checkKingLessonCharge() { return rules.controls().lessons.checkKingCharge(); }
    bool isLessonAtFirstStep() const;
    std::vector<ResultButton> getLessonResultButtons() const { return rules.parts().lessons.getResultButtons(); }
    void drawLessonOverlay (juce::Graphics& g, bool topLayer);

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
    // Records (BimsyGameRecords.cpp). Each file is written when its data changes; a game
    // that may not write files (isolated, suspended) only reads them.


    /** The best score in the game data folder's hi-score file. */
    static juce::int64 loadHiScore();
    /** Writes the best score; with submit also to a world board, when a host has one. */
    void saveHiScore (bool submitToWorldBoard);
    void saveStoryProgress();
    void saveVolumes();
    void saveStars();
    void saveStars2();
    void saveBestTimes();
    bool saveRescueTallies();
    void saveRankFile();
    /** "ending" was seen or stage 257 holds a star. */
    bool isEndingReached() const;
    /** Stage index 0..255 of lap 1 or 2 may be played. */
    bool isStageOpen (int index, int lap) const;
    /** "story10" was seen or stages 1..10 all hold a star: the trophy shows. */
    bool hasClearedTenStages() const;

    //==============================================================================
    // Sound switches, the volume popup, the pause menu (BimsyGameMenus.cpp).

    /** A channel's level (0 music, 1 effects); 0 switches it off and keeps its level. */
    void setVolumeLevel (int channel, int level);
    void toggleBgm();
    void toggleSe();
    void onSoundSwitchedOn (bool wasSilent, bool asMusic);
    const game::VolumePopupState& getVolumePopup() const noexcept { return volumePopup.state(); }
    void closeVolumePopup();
    int volumeLevelAtY (float y) const;
    void drawVolumePopup (juce::Graphics& g);
    void playCursorSe();

    bool isMenuOpen() const noexcept { return pauseMenu.isOpen(); }
    const game::PauseMenu& getPauseMenu() const noexcept { return pauseMenu; }
    std::vector<MenuButton> getMenuButtons() const;
    void openMenu();
    void closeMenu();
    void pressMenuAt (float x, float y);
    void releaseMenuAt (float x, float y);
    void runMenuAction (int id);
    /** Every press and hold dropped (a menu or a show takes over). */
    void releaseHolds();

    //==============================================================================
    // Story and presentation. The script, texts, fonts, frame and fades, the choice of scenes
    // and the scene player are there (BimsyGameScenes.cpp); the shows, the map and the
    // screens of each phase come later.

    /** The scene list: the base script with the game language's translation laid over it. */
    void loadScenes();
    /** Lays the stored translation of the game language over the scene list's texts; the base
        texts stay when it is missing. */
    void loadLocalizedScenes();
    /** Composes the frame: the whole-screen painter, then the ending and lesson fades. */
    void renderScreen();
    /** The screen of the phase (paint/ScreenPainter.h) with the effects and the lesson's
        layer, then the menu layers over it. */
    void paintGameScreen();
    /** The effects list (the overlay's or a demo's) by each entry's age and life. */
    void drawEffects (juce::Graphics& g, const std::vector<GameEffect>& effects, bool snapped) const;
    /** Blurs what the frame holds so far, behind a panel. */
    void drawBlurredBackdrop (juce::Graphics& g) const;
    /** The frame's faded copy drawn over the context; nothing at level 0 or below. */
    void drawPaletteFaded (juce::Graphics& g, int level) const;
    /** The friends-saved card (share/ShareCard.h): open, its look and clocks. */
    const game::ShareCardState& getShareCard() const noexcept;
    /** The card is open, the screen allows it, and no pause menu or QR panel covers it. */
    bool isShareCardShowing() const;
    /** The card's photo, logo and corner at device resolution over the frame in screenArea. */
    void paintShareCard (juce::Graphics& g, juce::Rectangle<float> screenArea);
    /** The card into a 320 x 480 frame. */
    void drawShareCard (juce::Graphics& g) const;
    /** The map in the title phase, or a scene at its friends step or over the map's done pages. */
    bool canShowShareCard() const;
    /** Closed by its button, Esc or a click: a scene at its friends step ends with it. */
    void closeShareCard();
    /** Opens with a look other than the last one, with the rising cue. */
    void openShareCard();
    /** The card goes without a sound when the screen under it changes (the map opens, the
        title comes back, a time attack, a lesson or the ending celebration starts). */
    void dismissShareCard();
    /** The 960 x 1440 RGB picture the camera saves. */
    juce::Image renderShareCardImage();
    void playShutterSe();
    bool saveScreenshot (const juce::Image& image, bool reveal);

    /** Queues the playing scene's song from a song time, `waitSeconds` from now, with the beat
        loop's origin tied to it; nothing unless sound may play and a song runs. */
    void queueSceneSong (float songSeconds, float waitSeconds);
    /** Seconds of the playing scene's song time; negative before it begins. */
    float getSceneSeconds() const;
    /** Every layer that can cover the play field, in its order: map, MEMORIES, rankings,
        PRACTICE list, the playing scene, stage-code entry, phone invitation, QR panel, pause
        menu (BimsyGameLayers.cpp). */
    void paintMenuScreens (juce::Graphics& g);
    /** One frame of the playing scene. */
    void paintScene (juce::Graphics& g);
    /** The playing demo scene's whole frame (paint/DemoPainter.h). */
    void drawDemoScene (juce::Graphics& g);

    //==============================================================================
    // The stage map and its roulette (BimsyGameMap.cpp; the map's state is game::StageMap,
    // the spin game::MapRoulette, the painter map/MapPainter.h).

    const game::StageMapState& getStageMap() const noexcept { return stageMap.state(); }
    const game::RouletteState& getRoulette() const noexcept { return roulette.state(); }
    /** Opens the map with the tap cue; the first opening after the story began spins the
        roulette towards stage 241 while it is there to open. */
    void openMap();
    /** The map closes and its preview game goes. */
    void closeMap();
    std::vector<int> getAllRouletteCandidates() const;
    /** The stage a roulette would open, or -1 (game::pickRouletteStage). */
    int pickRouletteStage (bool preferFirst, bool allGroups);
    /** A spin towards a stage index (a replay opens and marks nothing). */
    void startRoulette (bool replay, int target);
    /** The playing scene's roulette, 0.45 s from now. */
    void startSceneRoulette();
    bool isPageEndingSeen (int page) const;
    std::vector<int> getArrowStages() const;
    int getArrowStageAt (float x, float y) const;
    bool isMapPageSliding() const;
    /** The page arrows answer: the ending reached, the map alone on the title. */
    bool canTurnMapPage() const;
    void setMapPage (int page);
    /** The board of a stage (1..512) right after its deal, as a hidden second game renders it;
        empty when it has no frame. */
    juce::Image makeStagePreview (int stage);
    void paintMap (juce::Graphics& g);
    void drawPopupZoom (juce::Graphics& g, float t);
    void drawStagePopup (juce::Graphics& g, bool showPlay);

    bool hasProgress() const;
    bool isRouletteStageAhead (int stage) const;
    int getShownStageNumber() const;

    /** Goes to a stage: a time-attack stage at once from its fixed seed; otherwise the stage is
        remembered for CONTINUE and, when a scene is due before it, the scene plays first
        (true) and the stage follows when it ends; else the stage intro starts (false). */
    bool goToStage (int stage, bool quickStart);

    bool updateScene (float dt);
    void updateRoulette (float dt);
    bool updateEndingScene (float dt);

    //==============================================================================
    // The shows (BimsyGameShows.cpp; the story runs their timelines, paint/ draws them).

    /** One frame of the ending celebration; false when it is not running. */
    bool updateEndingIntro (float dt);
    //==============================================================================
    // The ending scene (BimsyGameEnding.cpp; its timeline is story/EndingScene.h, its
    // painters paint/EndingScenePainter.h).

    /** The ending scene after the celebration (variant 1 or 2). */
    void startEndingScene (bool fromMemories, int variant);
    /** The ending counts as seen, once per scene: "ending" or "ending2", and after the first
        lap CONTINUE goes on at stage 257. Nothing for a replay or a suspended game. */
    void markEndingSeen();
    /** The ending is over: back to the title (or to MEMORIES after a replay). */
    void closeEnding();
    /** The scene alone, without its buttons, as a 960 x 1440 RGB picture. */
    juce::Image renderEndingScreenshot() const;
    void drawEndingScene (juce::Graphics& g) const;
    void drawEndingButtons (juce::Graphics& g) const;
    int getEndingPictureDrop() const;
    int getEndingFlickerState (int part) const;
    void drawEndingCelebration (juce::Graphics& g) const;
    /** The stage map's picture in 14-pixel cells (map/StagePicture.h). */
    void drawStagePicture (juce::Graphics& g, int left, int top, int bounce, bool eyesClosed, const int sparkleState[2],
                           int dropY, int fadeLevel, int highlightIndex, int highlightLift) const;

    void startColourRestore (bool replay);
    /** From MEMORIES: stage 256 set up grey, then the show from its lead-in. */
    void replayColourRestore();
    /** One frame of the colour-restore show; false when it is not running. */
    bool updateColourRestore (float dt);
    bool setColourRestorePage (int page);
    void finishColourRestore();
    void markColourRestoreSeen();
    /** How high a friend hops as its colours come back (even px). */
    int getColourRestoreHop (int pieceId) const;
    void drawColourRestore (juce::Graphics& g) const;

    /** The dots of the Super King POS show's big word in the game's glyph font. (The show's
        timeline runs in the rules, core/SuperBonusShow.h, beside the score and the generator
        it draws from.) */
    game::BonusTextLayout getBonusTextDots() const;
    void drawSuperBonusShow (juce::Graphics& g, float t) const;
    /** The Super King POS show starts as a gulp that saved every friend left starts it (for
        tools and tests that show it without playing up to it). */
    void startSuperBonusShow();

    void handleSceneTap (float x, float y);
    void handleEndingTap (float x, float y);
    void handleMapTap (float x, float y);
    void handleMemoriesTap (float x, float y);
    /** MEMORIES: open, its page and the button held (memories/MemoriesGallery.h). */
    const game::MemoriesState& getMemories() const noexcept { return memories.state(); }
    /** Opens MEMORIES on its first page with the tap cue (the title's MEMORIES item). */
    void openMemories();
    /** Replays a scene as a tap on its MEMORIES row does: the ending with its celebration, the
        colour-restore show on stage 256, any other scene over the gallery. False, doing
        nothing, for a scene MEMORIES does not list (game::isMemoryScene). */
    bool replayMemory (int sceneIndex);
    /** The whole MEMORIES screen; it also holds the stored page to the pages there are. */
    void paintMemories (juce::Graphics& g);
    void handleShareCardTap (float x, float y);

    /** 1 when stage 256 has a star and its ending was not seen, else 2 for stage 512, else 0. */
    int getPendingEnding() const;
    bool startPendingEnding();
    void startEnding (int variant, bool fromMemories);
    /** Plays scene `index`; afterAction (game::SceneAfterAction) says what follows its end. */
    void startScene (int index, int afterAction, int stage, bool fromMemories, bool keepSong, bool replay);
    /** Ends the playing scene: its seen keys, the resume stage, then its after-action. */
    void endScene();
    /** The playing scene counts as seen; its keys are saved (a replay records nothing). */
    void markSceneSeen();
    /** The scene due before or after a stage, or -1; a pick from the random pool draws from
        the scene generator. */
    int pickSceneForStage (int stage, bool before);
    void beginSceneExit();
    /** The play button of the stage popup over a roulette scene's done pages. */
    void playStageFromScenePopup (int stageIndex);
    /** The row text of a scene in MEMORIES. */
    juce::String getMemoryTitle (int sceneIndex) const;
    /** The sum of the eight friends-saved tallies. */
    juce::int64 getTotalFriendsSaved() const;
    /** The stages (indexes) the map roulette may open now: the first group that has any. */
    std::vector<int> getRouletteCandidates() const;
    void playStageFromMap (int index, int lap);
    int getNextStageOnMapPage() const;
    int getFirstUnclearedStage() const;
    bool hasMemories() const;
    std::vector<int>& getMemoryScenes (std::vector<int>& out) const;
    int getTitleStartButtonY() const;
    int getKingTipStage() const;
    bool isStoryStarted() const;

    void addPopupText (const juce::String& text, float x, float y, juce::uint32 colour, float life);
    void playPageFlipSe();
    void playEndingChimeSe();
    /** A row of the game's text table in the game language; empty for a row it lacks. */
    juce::String getUiText (int row) const;
    /** The glyph-font glyph of a character in the game language, or null. */
    const game::Glyph* findGlyph (std::uint32_t codePoint) const;

    //==============================================================================
    // The screens' drawing, each routed to its painter over this game's view
    // (BimsyGameDrawing.cpp; the painters are in paint/).

    void drawPiece (juce::Graphics& g, const Piece& piece) const;
    void drawPieceSprout (juce::Graphics& g, int kind, int left, int y, float t, bool allowFaded) const;
    void drawRescueTargets (juce::Graphics& g, bool summaryMode) const;
    int getPortraitDropOffset (int size) const;
    void drawScoreFooter (juce::Graphics& g) const;
    void drawCrispText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::uint32 colour, int size,
                        juce::Justification justification) const;
    void drawChibiPos (juce::Graphics& g, int x, int y, juce::uint32 lightColour, juce::uint32 darkColour, float clock, int phase) const;
    void drawVibrationSwitch (juce::Graphics& g, bool pressed) const;
    void drawKingPos (juce::Graphics& g, float x, float y, int size) const;
    void drawKingRainbowRows (juce::Graphics& g, float x, float y, int size, int rows, float time, bool fast) const;
    void drawKingFlash (juce::Graphics& g, float x, float y, int size, float t) const;
    void drawKingShine (juce::Graphics& g, float x, float y, int size, bool shineOn) const;
    void drawKingSuction (juce::Graphics& g, float x, float y, int size, int fillRows, float progress, bool extra, float time) const;
    void drawKingFlipFrame (juce::Graphics& g, int index, float x, float y, int size) const;
    void drawKingCandidates (juce::Graphics& g) const;
    void drawKingPosOnBoard (juce::Graphics& g) const;
    void drawCountUpLine (juce::Graphics& g, const juce::String& title, juce::int64 target, float time, float titleTime,
                          float countStart, float countEnd, int y, int scale, juce::uint32 colour) const;
    int getFriendCellSize() const;
    float getFriendRowX (int index) const;
    float getFriendRowY (int index) const;
    int getKingWidth() const;

    /** A results or screen button (id 1 retry, 2 next, 3 map, 5 friends, 6 back) on a disc of
        `radius`, dark unless light. */
    void drawRoundButton (juce::Graphics& g, const ResultButton& button, bool pressed, bool light = false, int radius = 14);
    /** One line in the glyph font, centred on centreX, top at y (game/text/PixelText.h). */
    void drawPixelText (juce::Graphics& g, const juce::String& text, int centreX, int y, juce::uint32 colour, int scale) const;
    int getPixelTextWidth (const juce::String& text, int scale) const;
    /** The speech bubble as a nine-slice frame; tint fills it with the current colour. */
    void drawBubbleFrame (juce::Graphics& g, int x, int y, int width, int height, bool tint) const;
    /** The top y of the playing scene's dialogue window. */
    int getDialogueWindowY() const;
    /** The widest caption bubble of the lines (paint/DemoGeometry.h). */
    int getCaptionWidth (const juce::StringArray& lines) const;
    juce::Rectangle<int> getCaptionBounds (const SceneCaption& caption) const;
    int getCaptionIndexAt (float t) const;
    int getFirstMoveOnlyCaption() const;
    game::DemoMenuLayout getDemoMenuLayout() const;
    /** The hand tracks of the playing demo. */
    const std::vector<game::DemoPointerTrack>& getDemoPointerTracks() const;
    bool getDemoPointerPosition (float t, float& x, float& y) const;

    //==============================================================================
    // Sound (BimsyGameSound.cpp): the game's own device and the cues. A cue sounds only
    // while isSoundAllowed: a switch on, the device open and no Super King POS show running.

    bool isSoundAllowed() const;

    //==============================================================================
    // The face's component events.

    void mouseDown (const juce::MouseEvent&);
    void mouseDrag (const juce::MouseEvent&);
    void mouseUp (const juce::MouseEvent&);
    void paint (juce::Graphics&);
    bool keyPressed (const juce::KeyPress&);

    /** The game as a host's later answer reaches it: gone once its face's component is. */
    struct Alive
    {
        explicit Alive (BimsyGame* owner) : component (&owner->face), game (owner) {}
        bool operator== (std::nullptr_t) const { return component == nullptr; }
        BimsyGame* operator->() const { return game; }

        juce::Component::SafePointer<juce::Component> component;
        BimsyGame* game;
    };

    // The face's component, which the game draws into and measures.
    void repaint() { face.repaint(); }
    void repaint (juce::Rectangle<int> area) { face.repaint (area); }
    int getWidth() const { return face.getWidth(); }
    int getHeight() const { return face.getHeight(); }

    game::GameSound::PlayFacts readPlayForSound() const;
    /** The rules' view of the world outside them: each call goes to the part that owns the
        matter. */
    struct RulesLink final : game::RulesHost
    {
        explicit RulesLink (BimsyGame& owner) noexcept : overlay (owner) {}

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
        game::BonusTextLayout getBonusTextLayout() const override;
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
        std::vector<std::string> getCaptionLines (const std::string& sceneId, const std::string& key) const override;

        BimsyGame& overlay;
    };

    /** The scene player's view of the world: each call goes to the part that owns it. */

    struct StoryLink final : game::SceneHost
    {
        explicit StoryLink (BimsyGame& owner) noexcept : overlay (owner) {}

        bool isSoundAllowed() const override;
        void queueNotes (const game::SceneNotes& notes, bool music) override;
        void playCue (game::SceneCue cue) override;
        game::ChipControl& chip() override;
        void queueSceneSong (double fromSongTime, double delay) override;
        double getHiResMs() const override;
        juce::String getRivalsText() const override;
        bool isShareCardOpen() const override;
        void openShareCard() override;
        void handleShareCardTap (float x, float y) override;
        game::RouletteView getRoulette() const override;
        void startSceneRoulette (bool replay) override;
        game::MapGeometry getMapGeometry() const override;
        void pressMapButton (int id) override;
        void openStagePopup (int stageIndex) override;
        void closeStagePopup() override;
        float getStagePopupAge() const override;
        bool isStageOpen (int stageIndex) const override;
        void markSceneSeen() override;
        void playDemoCue (game::DemoCue cue, int value) override;
        juce::String getUiText (int row) const override;
        int getTextWidth (const juce::String& line) const override;
        int getCaptionWidth (const juce::StringArray& lines) const override;
        juce::Rectangle<int> getDemoAgainBox() const override;
        bool isMemoriesScreenOpen() const override;

        BimsyGame& overlay;
    };

    /** The shows' view of the world: the chip, the cues and the host's events. Both the shows'
        link and the ending scene's (whose host asks more) answer these the same way. */
    template <typename Host>
    struct ShowLinkOf : Host
    {
        explicit ShowLinkOf (BimsyGame& owner) noexcept : overlay (owner) {}

        bool isSoundAllowed() const override;
        void queueNotes (const game::SceneNotes& notes, bool music) override;
        void playCue (game::ShowCue cue, int value) override;
        game::ChipControl& chip() override;
        void sendGameEvent (int code, float value) override;

        BimsyGame& overlay;
    };
    using ShowLink = ShowLinkOf<game::ShowHost>;

    /** The ending scene's view of the world. */
    struct EndingLink final : ShowLinkOf<game::EndingSceneHost>
    {
        using ShowLinkOf::ShowLinkOf;

        bool isSoundOutputOn() const override;
        bool isMusicOn() const override;
        game::SceneSongReading readSceneSong() const override;
        void startSceneSong() override;
        void requestSceneSongEnd() override;
        bool saveEndingScreenshot() override;
        void recordEndingSeen (int variant) override;
        void playShutter() override;
        int getTextWidth (const juce::String& line) const override;
        int getLanguage() const override;
    };

    /** The step of an ending-scene frame, held to the scene song while it can be heard. */
    float followEndingSong (float dt);

    game::StagePicture getStagePicture() const;
    /** The game under the celebration goes back to the title. */
    void putTitleBeneathCelebration();
    /** The close mark of a celebration replayed from MEMORIES. */
    void skipEndingCelebration();
    /** The title after a show replayed from MEMORIES (the gallery comes back there). */
    void returnToMemories();
    bool handleShowTouch (float x, float y);

    game::SelectionFacts makeSelectionFacts() const;
    void performSceneRequest (game::SceneRequest request);
    /** The resume stage after a scene that leads to the title. */
    void updateResumeAfterScene (int afterStage);
    void runAfterAction (int action, int afterStage);
    /** A scene song cut off by the pause menu or silence is queued again from where it is. */
    void resumeSceneSongSound();
    void queueStoryNotes (const game::SceneNotes& notes, bool music);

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
    game::ScreenFacts makeScreenFacts() const;
    double nowMs() const { return env.clock->getHiResMs(); }
    // Title screens and the lessons' presses (BimsyGameModes.cpp).
    bool handleTitleScreens (float x, float y);
    void pressPractice (float x, float y);
    bool pressTitleMenu (float x, float y);
    void releaseLessonButton();
    void releaseRankingView();
    void runRankingControl (int control);
    void closeTimeAttackResult();
    void playMenuCue (game::RankingView::Cue cue);

    // Records.
    void loadSavedGame();
    bool loadStarsInto (game::ProgressRecords& records) const;
    void loadVolumes();
    bool mayTalkToWorld() const;
    void takeWorldReply (int board, int serial, const WrBoard& reply);

    // The layers over the game that the mouse reaches first.
    bool isVolumePopupTakingInput() const noexcept { return volumePopup.takesInput(); }
    void openVolumePopup();
    bool handleVolumePopupPress (juce::Point<float> componentPoint);
    void dragVolume (juce::Point<float> componentPoint);
    void finishVolumeDrag();
    void pressMenuAt (juce::Point<float> p) { pressMenuAt (p.x, p.y); }
    void releaseMenuAt (juce::Point<float> p) { releaseMenuAt (p.x, p.y); }
    bool isStageInPlay() const;
    bool shouldChipRunAfterMenu() const;
    void quitFromMenu();
    bool isRemoteOfferUp() const noexcept { return remoteOffer.isUp(); }
    void handleRemoteOfferTap (juce::Point<float> p) { handleRemoteOfferTap (p.x, p.y); }

    // The phone remote's side of the frame.
    void hidePhoneQr();
    void updateRemoteOffer (float dt);
    bool mayOfferRemote() const;
    void paintPhoneLayers (juce::Graphics& g);
    // The map's side of the overlay (BimsyGameMap.cpp).
    game::MapProgress makeMapProgress() const;
    game::MapGeometry makeMapGeometry() const;
    game::RouletteGroups makeRouletteGroups() const;
    void runMapTap (const game::MapTap& tap);
    void openStagePopup (int index, int stageNumber, bool withPreview);
    /** A stage played from the map: the map closes, no pending start, score 0, the page's
        ending flag, the main song, then the stage. */
    void startStageFromMap (int stageNumber, int page);
    /** The map's bottom button acts at touch-up when the finger lifts on it; true when one
        was held. */
    bool releaseMapButton();
    void playFromMapButton();
    void settleRoulette();
    void finishRoulette();
    game::MapLook makeMapLook() const;
    void paintStagePopupLayer (juce::Graphics& g, bool showPlay);

    // The menu layers (BimsyGameLayers.cpp).
    void paintMapLayer (juce::Graphics& g);
    void paintMemoriesLayer (juce::Graphics& g);
    // The share card (BimsyGameShare.cpp).
    game::ShareCardLook makeShareCardLook() const;
    /** The card's clocks, cues and capture; the first work of a frame. */
    void updateShareCard (float dt);

    /** The held MEMORIES button let go; true when one was held. */
    bool releaseMemoriesButton();
    void paintRankingLayer (juce::Graphics& g);
    game::RankingLook makeRankingLook() const;
    void paintPracticeLayer (juce::Graphics& g);
    void paintSceneLayer (juce::Graphics& g);
    void paintPauseLayer (juce::Graphics& g);

    juce::Component& face;
    game::GameEnvironment env;
    bool windowMode = false, suspended = false;
    int language = game::english;
    int skinZoom = 0, skinIndex = 0;

    game::FrameRing frames;
    game::GameSprites sprites;
    game::GameSound sound;
    game::StageMap stageMap;
    game::MapRoulette roulette;
    /** The hidden game that renders previews, in a component of its own. */
    juce::Component previewView;
    std::unique_ptr<BimsyGame> previewOverlay;
    RemoteTouchQueue remoteTouches;
    // After the queue it fills: it goes (and joins its threads) first.
    game::PhoneRemote phone { ! env.isolated || env.phoneRemoteAllowed, [this] (const RemoteTouch& t) { remoteTouches.push (t); } };
    game::RemoteOffer remoteOffer;
    game::GameEvents gameEvents;
    game::TouchTracker touchTracker;
    game::GameSaveFiles files;
    game::ChipLog rulesChip;
    RulesLink rulesLink { *this };
    StoryLink storyLink { *this };
    ShowLink showLink { *this };
    EndingLink endingLink { *this };
    game::GameRules rules;
    game::GameStory story;
    game::GlyphFont glyphs;
    game::TitleLogoLooks titleLogo;
    game::VolumePopup volumePopup;
    game::PauseMenu pauseMenu;
    game::RankingView rankingView;
    game::MemoriesGallery memories;
    game::ShareCard shareCard;
    juce::Image shareOverlayImage;
    game::WorldRanking worldRanking;

    double lastTimerMs = 0.0;
    float lastRawDt = 0.0f;
    double titleTapBlockedUntil = 0.0;
    double playTapBlockedUntil = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BimsyGame)
};

} // namespace morva
