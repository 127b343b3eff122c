// The overlay's life cycle, its frame loop and the options and records a host touches.

#include "BimsyGame.h"

#include "files/GameDataFolder.h"
#include "story/GameLanguage.h"
#include "story/StoredScripts.h"
#include "window/SkinCatalogue.h"

namespace morva
{
namespace
{
/** The title logo's effect and the scene generator's seed follow from the game's seed, so one
    seed gives one whole game; the rules' own draws stay untouched. */
struct DerivedSeeds
{
    int logoEffectMode;
    juce::int64 sceneSeed;

    explicit DerivedSeeds (juce::int64 seed)
    {
        game::GameRandom derived (seed ^ 0x2545f4914f6cdd1dLL);
        logoEffectMode = 4 + derived.nextInt (3);
        sceneSeed = derived.nextInt64();
    }
};
} // namespace

BimsyGame::BimsyGame (juce::Component& faceComponent, game::GameEnvironment environment, const game::GameSprites* sharedSprites)
    : face (faceComponent),
      env (std::move (environment)),
      sound (! env.isolated, [this] { return readPlayForSound(); }),
      files (env.dataFolder, ! env.isolated),
      rulesChip (&sound.chipControl(), env.isolated),
      rules (env.seed, DerivedSeeds (env.seed).logoEffectMode, rulesLink, rulesChip),
      story (DerivedSeeds (env.seed).sceneSeed)
{
    if (env.clock == nullptr)
        env.clock = std::make_shared<game::SystemGameClock>();
    lastTimerMs = env.clock->getHiResMs();

    sound.onAudioDeviceChanged = [this]
    {
        if (onAudioDeviceChanged)
            onAudioDeviceChanged();
    };

    language = game::chooseGameLanguage (env.preferredLanguages);
    story.setLanguage (language);
    // Pictures are shared, not copied: nothing draws into a loaded picture.
    if (sharedSprites != nullptr)
    {
        sprites = *sharedSprites;
        buildLogoPixelMap();
    }
    else
        loadSprites();
    glyphs = game::GlyphFont (language, game::GlyphRasteriser::forStoredTypeface (sprites.pixelTypeface()));

    story.setScriptText (game::readStoredText (game::storedScriptName (game::japanese)).value_or (juce::String()));
    loadScenes();
    // The story file names only this story's scenes and markers; without scenes nothing tells.
    if (! story.getScenes().empty())
        files.setStoryNames ({ [this] (const juce::String& key) { return game::isSeenKeyOf (story.getScenes(), key); },
                               [this] (const juce::String& id) { return game::hasSceneWithId (story.getScenes(), id); } });
    loadSavedGame();
}

BimsyGame::~BimsyGame()
{
    // First: the remote's threads end before anything they reach goes.
    phone.stop();
    sound.switchOff();
    sound.updateAudioDevice();
    if (! suspended)
    {
        saveHiScore (false);
        rules.controls().progress.saveOwedTallies();
    }
}

//==============================================================================
void BimsyGame::setWindowMode (bool shouldFillWindow)
{
    windowMode = shouldFillWindow;
}

void BimsyGame::setSuspended (bool shouldBeSuspended)
{
    suspended = shouldBeSuspended;
    files.setWritesAllowed (! suspended && ! env.isolated);
}

//==============================================================================
void BimsyGame::runFrame()
{
    const double now = env.clock->getHiResMs();
    const double dt = (now - lastTimerMs) / 1000.0;
    // A stalled message thread slows the game down rather than making it skip.
    lastRawDt = (float) juce::jlimit (0.0, 0.25, dt);
    const auto step = (float) juce::jlimit (0.0, 0.05, dt);
    lastTimerMs = now;

    if (volumePopup.isVisible())
    {
        volumePopup.updateStep (now); // a closing popup ends its animation here
        repaint();
    }
    dispatchRemoteTouches();
    rules.controls().king.flushRumbleStop (isMenuOpen());

    if (! isMenuOpen())
    {
        rules.advanceGameClock (step);
        tick (step);
    }

    const auto area = getScreenRect().expanded (48);
    repaint (area.withSize (std::max (0, area.getWidth()), std::max (0, area.getHeight())));
}

void BimsyGame::tick (float dt)
{
    if (rules.parts().lessons.menuState().lessonStartTimer >= 0.0f)
    {
        // The screen fades while a lesson is on its way; nothing else moves.
        if (rules.controls().lessons.advanceScheduledStart (dt))
            startLesson (rules.parts().lessons.menuState().lessonStartLesson);
        return;
    }

    updateShareCard (dt);
    rules.startFrame (dt, isTitleScreenIdle());
    updateRoulette (dt);
    if (getRankingView().open && rules.play().phase == game::BimsyPhase::title)
        updateRankingView (dt);
    if (updateScene (dt))
        return;
    updateRemoteOffer (dt);

    // The ending celebration follows the real frame time, so its music and pictures agree.
    const float celebrationStep = lastRawDt > 0.0f ? lastRawDt : dt;
    lastRawDt = 0.0f;
    if (updateEndingIntro (celebrationStep))
        return;
    if (story.getEndingScene().active && updateEndingScene (followEndingSong (dt)))
        return;

    rules.finishFrame (dt);
}

bool BimsyGame::isTitleScreenIdle() const
{
    return ! stageMap.state().open && ! story.getEndingIntro().active && ! story.getEndingScene().active
        && ! getRankingView().open && ! rules.parts().phases.practiceMenuOpen && ! memories.state().open;
}

void BimsyGame::dispatchRemoteTouches()
{
    for (const auto& t : remoteTouches.takeAll())
    {
        const juce::Point<float> p (t.x, t.y);
        if (isMenuOpen())
        {
            if (t.type == 0)
                pressMenuAt (p);
            else if (t.type == 2)
                releaseMenuAt (p);
        }
        else if (isRemoteOfferUp())
        {
            if (t.type == 0)
                handleRemoteOfferTap (p);
        }
        else if (phone.isPanelShown() && t.type == 0)
        {
            hidePhoneQr(); // the down only closes the panel; its up still ends the touch
        }
        else if (t.type == 0)
            touchDown (t.x, t.y);
        else if (t.type == 1)
            touchDrag (t.x, t.y);
        else
            touchUp();
    }
}

//==============================================================================
void BimsyGame::setPhase (int phase)
{
    rules.setPhase (static_cast<game::BimsyPhase> (juce::jlimit (0, 7, phase)));
}

void BimsyGame::openOnTitle()
{
    setPhase ((int) game::BimsyPhase::title);
    rules.setPhaseClock (0.0f);
    titleTapBlockedUntil = env.clock->getHiResMs() + 400.0;
    repaint();
}

void BimsyGame::loadSprites()
{
    sprites.load();
    buildLogoPixelMap();
}

bool BimsyGame::isTitleTapBlocked() const
{
    return env.clock->getHiResMs() < titleTapBlockedUntil;
}

//==============================================================================
void BimsyGame::loadSkinSettings()
{
    skinZoom = game::readSkinZoom (files.getFolder());
}

} // namespace morva
