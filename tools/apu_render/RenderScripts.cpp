/*
 * Builds the catalogue of pieces the render tool can play: each RenderScript pairs a name and
 * description with a function that drives a fresh RenderSession. makeScripts assembles the songs,
 * beat variants, jingle, cues and the arpeggio script in that order, and that order is what
 * listing and rendering everything follow. renderScripts builds the list once, and
 * findRenderScript returns a pointer into that same list.
 */
#include "RenderScripts.h"

#include <array>

namespace morva::apurender
{

namespace
{
    // Seconds rendered after a cue fires so its decay is captured.
    constexpr double cueTail = 1.4;

    // Each cue gets the "cue_" prefix, 0.05 s of silence, the cue, then the tail, about 1.45 s of
    // audio in all.
    RenderScript cue (std::string name, std::string description, std::function<void (game::SoundCues&)> play)
    {
        // play is captured by value so the script keeps working after this call returns.
        return { "cue_" + name, std::move (description), [play] (RenderSession& s)
                 {
                     s.run (0.05);
                     play (s.cues());
                     s.run (cueTail);
                 } };
    }

    // Beat variants share one setup: all three layers and origin 0 are set, then the variant's own
    // switch, and only then the loop is turned on, followed by 15.5 s of rendering.
    RenderScript beat (std::string variant, std::function<void (BimsyApu&)> set)
    {
        return { "beat_" + variant, "two turns of the beat loop, " + variant + " tables, every layer",
                 [set] (RenderSession& s)
                 {
                     auto& chip = s.chip();
                     chip.setBeatLayers (3);
                     chip.setBeatOrigin (0.0);
                     set (chip);
                     chip.setBeatLoop (true);
                     s.run (15.5);
                 } };
    }

    // Renders 71 s from the start of the song.
    void playMainSong (RenderSession& s)
    {
        s.chip().setBeatLoop (true);
        s.chip().startBgm (0.0);
        s.run (71.0);
    }

    // The timeline: fever goes on at 20 s and off at 46 s, drive goes on at 52 s and off at 82 s,
    // and the file ends at 94 s.
    void playMainSongMap (RenderSession& s)
    {
        auto& chip = s.chip();
        chip.setBeatLoop (true);
        chip.startBgm (0.0);
        s.run (20.0);
        chip.setBeatFever (true); // break, then the fever loop
        s.run (26.0);
        chip.setBeatFever (false); // restart from the pick-up
        s.run (6.0);
        chip.setSongDrive (true); // break, then the drive loop
        s.run (30.0);
        chip.setSongDrive (false); // back to the main loop on a phrase line
        s.run (12.0);
    }

    // The end is requested at 46 s and 15 s more are rendered, so the file runs 61 s.
    void playSceneSong (RenderSession& s)
    {
        auto& chip = s.chip();
        chip.setBeatLoop (true);
        chip.startSceneSong (0.0, false);
        s.run (46.0);
        chip.requestSongEnd();
        s.run (15.0);
    }

    std::vector<RenderScript> makeScripts()
    {
        // Songs, beat loops and the jingle come first, so they lead the list output and are
        // rendered first.
        std::vector<RenderScript> scripts {
            { "main_song", "the main song from its pick-up once round the main loop", playMainSong },
            { "main_song_map", "the main song through fever (break, fever loop, restart) and drive", playMainSongMap },
            { "scene_song", "the scene song, its loop, then its ending asked for at 46 s", playSceneSong },
            beat ("normal", [] (BimsyApu&) {}),
            beat ("drive", [] (BimsyApu& c) { c.setSongDrive (true); }),
            beat ("fever", [] (BimsyApu& c) { c.setBeatFever (true); }),
            beat ("result", [] (BimsyApu& c) { c.setResultLoop (true); }),
            { "king_show_jingle", "the Super King POS show's jingle from its start",
              [] (RenderSession& s)
              {
                  s.cues().playKingShowJingle (0.0, false);
                  s.run (10.6);
              } },
        };

        using C = game::SoundCues;
        // Nineteen offsets 0.05 s apart, from 0 to 0.9 s; the array size must match the number of
        // entries.
        const std::array<double, 19> cascade { 0.0,  0.05, 0.1,  0.15, 0.2,  0.25, 0.3,  0.35, 0.4, 0.45,
                                               0.5,  0.55, 0.6,  0.65, 0.7,  0.75, 0.8,  0.85, 0.9 };
        const std::vector<RenderScript> cues {
            cue ("chime", "confirm", [] (C& c) { c.playChimeSe(); }),
            cue ("chain", "a chain of three", [] (C& c) { c.playChainSe (3); }),
            cue ("buzz", "refusal", [] (C& c) { c.playBuzzSe(); }),
            cue ("beep", "level preview", [] (C& c) { c.playBeepSe(); }),
            cue ("fanfare", "new best score", [] (C& c) { c.playFanfareSe(); }),
            cue ("count_up_tick", "results count-up, step 8", [] (C& c) { c.playCountUpTickSe (8); }),
            cue ("star", "third star", [] (C& c) { c.playStarSe (3); }),
            cue ("rise", "something opens", [] (C& c) { c.playRiseSe(); }),
            cue ("success", "success", [] (C& c) { c.playSuccessSe(); }),
            cue ("tap", "interface tap", [] (C& c) { c.playTapSe(); }),
            cue ("grab", "pick-up", [] (C& c) { c.playGrabSe(); }),
            cue ("release", "let go", [] (C& c) { c.playReleaseSe(); }),
            cue ("drum_roll", "chain of four", [] (C& c) { c.playDrumRollSe(); }),
            cue ("pos", "POS! merge", [] (C& c) { c.playPosSe(); }),
            cue ("tick", "soft tick", [] (C& c) { c.playTickSe(); }),
            cue ("time_bonus", "a chain adds time", [] (C& c) { c.playTimeBonusSe(); }),
            cue ("star_bonus", "STAR!!", [] (C& c) { c.playStarBonusSe(); }),
            cue ("fever", "FEVER begins", [] (C& c) { c.playFeverSe(); }),
            cue ("count", "count step 4", [] (C& c) { c.playCountSe (4); }),
            cue ("cascade", "the King POS gulps 19 targets in a second",
                 [cascade] (C& c) { c.playCascadeSe (cascade, 1.0); }),
            cue ("click", "button click", [] (C& c) { c.playClickSe(); }),
            cue ("noise_tick", "typing tick", [] (C& c) { c.playNoiseTickSe(); }),
            cue ("sweep", "scene change", [] (C& c) { c.playSweepSe(); }),
            cue ("bell", "colour-restore tally", [] (C& c) { c.playBellSe(); }),
        };
        // The cues go after the fixed pieces, in the order written above.
        scripts.insert (scripts.end(), cues.begin(), cues.end());

        // Six notes with arguments 0, 64, up to 320, spaced 0.3 s apart, then six at 160 spaced
        // 0.12 s apart, then a 0.5 s tail: about 3.02 s in all.
        scripts.push_back ({ "cue_arpeggio_note", "six touches across the screen, 0.3 s apart, then a quick flurry",
                             [] (RenderSession& s)
                             {
                                 for (int i = 0; i < 6; ++i)
                                 {
                                     s.cues().playArpeggioNoteSe (static_cast<float> (i * 64));
                                     s.run (0.3);
                                 }
                                 for (int i = 0; i < 6; ++i)
                                 {
                                     s.cues().playArpeggioNoteSe (160.0f);
                                     s.run (0.12);
                                 }
                                 s.run (0.5);
                             } });
        return scripts;
    }
}

// A function-local static, so the list is built once on first use, and C++ makes that first
// initialisation thread-safe.
const std::vector<RenderScript>& renderScripts()
{
    static const std::vector<RenderScript> scripts = makeScripts();
    return scripts;
}

// A linear search where the first match wins; it returns nullptr for an unknown name, and the
// pointer stays valid for the program's life because it points into the static list.
const RenderScript* findRenderScript (const std::string& name)
{
    for (const auto& s : renderScripts())
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace morva::apurender
