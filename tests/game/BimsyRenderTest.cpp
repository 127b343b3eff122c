// bimsy_render: frames of an isolated game at given moments, through its library and its
// command line.

#include "GamePixels.h"

#include "BimsyRender.h"
#include "TestPaths.h"
#include "WatchedChild.h"

#include "game/BimsyOverlayViews.h"
#include "game/files/SaveFileFormats.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

#include <stdexcept>

using morva::test::diffBounds;
using morva::tools::RenderRequest;
using morva::tools::textOfBytes;

namespace
{
/** The frames a player sees who has seen one scene and, at time 0, skips the title's entrance,
    opens MEMORIES and taps the scene's row; on bimsy_render's clock (steps of 16 ms). Empty
    when the tap started nothing. */
std::vector<juce::Image> framesAfterTappingItsRow (const juce::String& id, const std::vector<double>& times)
{
    const auto folder = juce::File::createTempFile ("bimsy_row");
    folder.createDirectory();
    folder.getChildFile (morva::game::GameSaveFiles::storyFileName)
        .replaceWithText (morva::game::savefile::formatStoryProgress ({ { id }, {}, {}, 0 }));
    const auto clock = std::make_shared<morva::game::ManualGameClock>();
    std::vector<juce::Image> images;
    {
        morva::BimsyOverlay game (morva::game::GameEnvironment::makeIsolated (clock, 1, { "en" }, folder));
        game.touchDown (160.0f, 240.0f); // the first tap only skips the title's entrance
        game.touchUp();
        game.openMemories();
        game.touchDown (160.0f, (float) morva::game::MemoriesGallery::rowTop (0) + 20.0f);
        game.touchUp();
        const auto& story = game.getStory();
        if (story.getScenePlay().active || story.getEndingIntro().active || story.getColourRestore().active)
        {
            double elapsedMs = 0.0;
            for (double t : times)
            {
                for (; elapsedMs + 8.0 < t * 1000.0; elapsedMs += 16.0)
                {
                    clock->advanceMs (16.0);
                    game.runFrame();
                }
                game.renderScreen();
                images.push_back (game.getFrameImage().createCopy());
            }
        }
    }
    folder.deleteRecursively();
    return images;
}
} // namespace

TEST (BimsyRender, FramesFollowGameTime)
{
    // On the play screen, where the effects are drawn; the same game without the popup shows
    // where it is.
    RenderRequest request;
    request.language = "ja";
    request.phase = 4;
    request.times = { 1.0, 0.0, 1.5, 2.0 };
    const auto plain = morva::tools::renderFrames (request);
    request.popups.push_back ({ {}, 13, 160.0f, 200.0f, 0xff111111, 1.6f });

    const auto frames = morva::tools::renderFrames (request);
    ASSERT_EQ (frames.size(), 4u);
    EXPECT_EQ (frames[0].time, 0.0) << "in time order";
    for (const auto& f : frames)
        ASSERT_EQ (f.image.getBounds(), juce::Rectangle<int> (0, 0, 320, 480));

    const auto at0 = diffBounds (plain[0].image, frames[0].image);
    const auto at1 = diffBounds (plain[1].image, frames[1].image);
    EXPECT_FALSE (at0.isEmpty());
    EXPECT_EQ (at1.getY(), at0.getY() - 8) << "risen 12 x 1 / 1.6 = 7.5, on the even grid";
    EXPECT_EQ (at1.getX(), at0.getX());
    // At 1.5 s it blinks (trunc(24) even: shown); at 2.0 s its life is over.
    EXPECT_FALSE (diffBounds (plain[2].image, frames[2].image).isEmpty());
    EXPECT_TRUE (diffBounds (plain[3].image, frames[3].image).isEmpty());

    // The same request renders the same pictures.
    const auto again = morva::tools::renderFrames (request);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE (diffBounds (frames[i].image, again[i].image).isEmpty());
}

TEST (BimsyRender, ASceneIsReplayedAsItsMemoriesRowReplaysIt)
{
    // The ending with its celebration (the stage map's mosaic, then the ending scene at 13 s),
    // the colour-restore show on stage 256 with its pages, a dialogue over the gallery and a
    // demo offering Back: each frame is the one the player sees after tapping the row.
    const std::pair<const char*, std::vector<double>> replays[] {
        { "ending", { 3.0, 12.0, 14.5 } },
        { "color256", { 3.0, 9.0, 14.0 } },
        { "duo_zarra_kelp", { 2.2 } },
        { "tip_stack", { 20.0 } },
    };
    for (const auto& [id, times] : replays)
    {
        SCOPED_TRACE (id);
        RenderRequest request;
        request.scene = id;
        request.times = times;
        const auto frames = morva::tools::renderFrames (request);
        const auto expected = framesAfterTappingItsRow (id, times);
        ASSERT_EQ (frames.size(), times.size());
        ASSERT_EQ (expected.size(), times.size()) << "the row starts its replay";
        for (size_t i = 0; i < times.size(); ++i)
        {
            morva::test::keepArtefact (frames[i].image, juce::String ("game/replays/") + id + "_" + juce::String (times[i], 1) + ".png");
            EXPECT_TRUE (diffBounds (frames[i].image, expected[i]).isEmpty()) << "at " << times[i] << " s, differing in " << diffBounds (frames[i].image, expected[i]).toString();
        }
    }
}

TEST (BimsyRender, CommandLine)
{
    juce::File out;
    const auto request = morva::tools::parseCommandLine ({ "--out", "/tmp/x", "--lang", "ko", "--at", "0,0.25,1",
                                                           "--popup", "GREAT!!", "--popup-row", "13", "--phase", "7" }, out);
    EXPECT_EQ (out, juce::File ("/tmp/x"));
    EXPECT_EQ (request.language, "ko");
    EXPECT_EQ (request.times, (std::vector<double> { 0.0, 0.25, 1.0 }));
    ASSERT_EQ (request.popups.size(), 2u);
    EXPECT_EQ (request.popups[0].text, "GREAT!!");
    EXPECT_EQ (request.popups[1].uiTextRow, 13);
    EXPECT_EQ (request.phase, 7);
    EXPECT_EQ (morva::tools::frameFileName (0.25), "frame_00250.png");

    const auto tour = morva::tools::parseCommandLine ({ "--tour", "--out", "a", "--seed", "-5", "--lang", "ja-JP" }, out);
    EXPECT_TRUE (tour.tour);
    EXPECT_EQ (tour.seed, -5);

    // A language code whole, alone or with what a locale adds after it: script, region, encoding.
    for (const char* code : { "ES", "en_GB", "zh-Hant-TW", "ja_JP.UTF-8", "ko_KR@euro" })
    {
        try
        {
            EXPECT_EQ (morva::tools::parseCommandLine ({ "--out", "a", "--lang", code }, out).language, code);
        }
        catch (const std::invalid_argument& e)
        {
            ADD_FAILURE() << code << ": " << e.what();
        }
    }
}

TEST (BimsyRender, TheCommandLineRefusesWhatCannotBeRendered)
{
    // Each with the reason the user reads.
    const std::pair<juce::StringArray, const char*> refused[] {
        { {}, "--out FOLDER is needed" },
        { { "--out" }, "--out needs a value" },
        { { "--out", "" }, "--out takes a folder" },
        { { "--out", "a", "--out", "b" }, "--out is given twice" },
        { { "--out", "a", "--frobnicate" }, "unknown option --frobnicate" },
        { { "--out", "a", "--lang", "xx" }, "the game speaks ja, en, zh, ko and es" },
        { { "--out", "a", "--lang", "jazz" }, "the game speaks ja, en, zh, ko and es, not \"jazz\"" },
        { { "--out", "a", "--lang", "ja-" }, "the game speaks ja, en, zh, ko and es" },
        { { "--out", "a", "--lang", "zh_" }, "the game speaks ja, en, zh, ko and es" },
        { { "--out", "a", "--lang", "en\nko" }, "not \"en\\nko\"" },
        { { "--out", "a", "--lang", "ja-JP\x1b[2J" }, "not \"ja-JP\\u001B[2J\"" },
        { { "--out", "a", "--lang", "zh-Hant\tTW" }, "not \"zh-Hant\\tTW\"" },
        { { "--out", "a", "--lang", "en\\nko" }, "not \"en\\\\nko\"" }, // a backslash and an n, not a line break
        // Bytes that are not UTF-8 (a stray byte, a character cut short, a surrogate, an
        // over-long form), each written as the byte, and whatever follows it kept.
        { { "--out", "a", "--lang", textOfBytes ("en\xffko") }, "not \"en\\xFFko\"" },
        { { "--out", "a", "--lang", textOfBytes ("ja-\xe3\x81") }, "not \"ja-\\xE3\\x81\"" },
        { { "--out", "a", "--lang", textOfBytes ("ja\xed\xa0\x80\\n") }, "not \"ja\\xED\\xA0\\x80\\\\n\"" },
        { { "--out", "a", "--at", textOfBytes ("1\xc0\xb1" "2") }, "--at takes a number, not \"1\\xC0\\xB12\"" },
        { { "--out", textOfBytes ("a\xff") }, "--out takes a folder named in UTF-8, not \"a\\xFF\"" },
        { { "--out", "a", "--phase", "4", "--popup", textOfBytes ("GR\xc9" "AT") }, "--popup takes UTF-8 text, not \"GR\\xC9AT\"" },
        { { "--out", "a", "--at", "1\r\n2" }, "--at takes a number, not \"1\\r\\n2\"" },
        { { "--out", "a", "--seed", "1e30" }, "--seed takes a whole number" },
        { { "--out", "a", "--seed", "99999999999999999999" }, "--seed takes a whole number" },
        { { "--out", "a", "--seed", "1.5" }, "--seed takes a whole number" },
        { { "--out", "a", "--at", "soon" }, "--at takes a number" },
        { { "--out", "a", "--at", "nan" }, "--at takes a number" },
        { { "--out", "a", "--at", "1,,2" }, "--at takes a number" },
        { { "--out", "a", "--at", "1-2" }, "--at takes a number" },
        { { "--out", "a", "--at", "-1" }, "times lie in 0..600 s" },
        { { "--out", "a", "--at", "700" }, "times lie in 0..600 s" },
        { { "--out", "a", "--at", "1,1.0002" }, "would share one file" },
        { { "--out", "a", "--phase", "8" }, "--phase takes a whole number in 0..7" },
        { { "--out", "a", "--phase", "1.5" }, "--phase takes a whole number in 0..7" },
        { { "--out", "a", "--stage", "0" }, "--stage takes a whole number in 1..512" },
        { { "--out", "a", "--stage", "3", "--stage", "4" }, "--stage is given twice" },
        { { "--out", "a", "--lesson", "5" }, "--lesson takes a whole number in 0..4" },
        { { "--out", "a", "--ending", "3" }, "--ending takes a whole number in 1..2" },
        { { "--out", "a", "--scene", "" }, "--scene takes a scene id" },
        { { "--out", "a", "--scene", "story10", "--stage", "3" }, "give one of them" },
        { { "--out", "a", "--phase", "4", "--ending", "1" }, "give one of them" },
        { { "--out", "a", "--popup-row", "999999" }, "--popup-row takes a whole number in 0..51" },
        { { "--out", "a", "--phase", "4", "--popup-row", "26" }, "row 26 holds no text in en" },
        { { "--out", "a", "--phase", "4", "--popup", "" }, "--popup takes a text to show" },
        { { "--out", "a", "--popup", "GREAT!!" }, "give --phase 3..7" },
        { { "--out", "a", "--phase", "0", "--popup", "GREAT!!" }, "give --phase 3..7" },
        { { "--out", "a", "--stage", "3", "--popup", "GREAT!!" }, "--stage starts at the stage intro; give --phase 3..7 instead" },
        { { "--out", "a", "--phase", "4", "--popup", "GREAT!!", "--at", "2" }, "a popup lives 1.6 s" },
        { { "--out", "a", "--pause-at", "2", "--at", "1" }, "the pause menu opens within the frames" },
        { { "--out", "a", "--tap", "1", "--at", "1,0.5" }, "taps come within the frames" },
        { { "--out", "a", "--tap", "0" }, "taps come within the frames" },
        { { "--out", "a", "--tap", "0.5:320:10", "--at", "1" }, "taps land on the 320 x 480 screen" },
        { { "--out", "a", "--tap", "0.5:10:-1", "--at", "1" }, "taps land on the 320 x 480 screen" },
        { { "--out", "a", "--tap", "0.5:10", "--at", "1" }, "--tap takes TIME or TIME:X:Y" },
        { { "--out", "a", "--music", "16" }, "--music takes a whole number in 0..15" },
        { { "--out", "a", "--volume" }, "--volume needs --window" },
        { { "--out", "a", "--window", "10.5x20" }, "--window takes a whole number in 1..4096" },
        { { "--out", "a", "--window", "5000x20" }, "--window takes a whole number in 1..4096" },
        { { "--out", "a", "--window", "300" }, "--window takes WIDTHxHEIGHT" },
        { { "--tour", "--out", "a", "--phase", "3" }, "--tour plays its own game" },
    };
    juce::File out;
    for (const auto& [args, reason] : refused)
    {
        try
        {
            morva::tools::parseCommandLine (args, out);
            ADD_FAILURE() << args.joinIntoString (" ") << ": accepted";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_TRUE (juce::String (e.what()).contains (reason)) << args.joinIntoString (" ") << ": " << e.what();
            EXPECT_FALSE (juce::String (e.what()).containsAnyOf ("\r\n")) << args.joinIntoString (" ") << ": one line";
        }
    }

    // Only the story can tell a scene MEMORIES does not replay, or that it holds none of an id.
    RenderRequest unknownScene;
    unknownScene.scene = textOfBytes ("x\xffy");
    try
    {
        morva::tools::renderFrames (unknownScene);
        ADD_FAILURE() << "a scene x\\xFFy: accepted";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_EQ (juce::String (e.what()), "no scene \"x\\xFFy\" in the story");
    }
    RenderRequest lessonCaptions;
    lessonCaptions.scene = "learn";
    EXPECT_THROW (morva::tools::renderFrames (lessonCaptions), std::invalid_argument);
    RenderRequest noGlyph;
    noGlyph.phase = 4;
    noGlyph.popups.push_back ({ juce::String::charToString (0x0e01) }); // Thai: no glyph in any of the game's fonts
    EXPECT_THROW (morva::tools::renderFrames (noGlyph), std::invalid_argument);
}

TEST (BimsyRender, TheToolWritesPngFrames)
{
    const auto folder = juce::File::createTempFile ("bimsy_render");
    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (juce::StringArray { juce::String (morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER")), "--out", folder.getFullPathName(), "--at", "0,0.5",
                                                 "--phase", "4", "--popup-row", "0" }));
    const auto output = tool.readAllProcessOutput();
    ASSERT_TRUE (tool.waitForProcessToFinish (30000));
    EXPECT_EQ (tool.getExitCode(), 0u) << output;

    RenderRequest request;
    request.phase = 4;
    request.popups.push_back ({ {}, 0 });
    request.times = { 0.0, 0.5 };
    const auto expected = morva::tools::renderFrames (request);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto name = morva::tools::frameFileName (expected[i].time);
        const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_TRUE (diffBounds (image, expected[i].image).isEmpty()) << name << ": the file holds the frame the library renders";
    }
    folder.deleteRecursively();

}

TEST (BimsyRender, TheToolRefusesWithOneLineAndExitCodeTwo)
{
    // Refused before anything is drawn (a number out of range, an empty id, a seed that is no
    // whole number, no folder) and once the story is read (a scene MEMORIES does not list):
    // one line on stderr, exit code 2, no frame written.
    const juce::StringArray refused[] { { "--popup-row", "999999" }, { "--scene", "" }, { "--seed", "1e30" },
                                        { "--scene", "learn" }, { "--at", "1", "--lang", "xx" }, { "--lang", "jazz" },
                                        { "--scene", "story10\nseen" }, { "--at", "x\ny" } };
    for (const auto& args : refused)
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto folder = juce::File::createTempFile ("bimsy_refused");
        juce::StringArray command { juce::String (morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER")), "--out", folder.getFullPathName() };
        command.addArray (args);
        juce::ChildProcess tool;
        ASSERT_TRUE (tool.start (command, juce::ChildProcess::wantStdErr));
        const auto message = tool.readAllProcessOutput();
        ASSERT_TRUE (tool.waitForProcessToFinish (30000));
        EXPECT_EQ (tool.getExitCode(), 2u);
        EXPECT_TRUE (message.startsWith ("bimsy_render: ") && message.endsWithChar ('\n')) << message;
        EXPECT_EQ (juce::StringArray::fromLines (message.trimEnd()).size(), 1) << message;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.png"), 0);
        folder.deleteRecursively();
    }

    juce::ChildProcess noFolder;
    ASSERT_TRUE (noFolder.start (juce::StringArray { juce::String (morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER")), "--at", "1" },
                                 juce::ChildProcess::wantStdErr));
    const auto message = noFolder.readAllProcessOutput();
    ASSERT_TRUE (noFolder.waitForProcessToFinish (30000));
    EXPECT_EQ (noFolder.getExitCode(), 2u);
    EXPECT_TRUE (message.contains ("--out")) << message;

    // A folder that cannot be made and a value refused, each named with a line break, with a
    // backslash and an n, or with bytes that are not UTF-8 (typed byte for byte): still one
    // line, each escaped once, the three told apart, nothing after a byte lost; refused as the
    // command line is read or once the story is (the scene).
    const auto folder = juce::File::createTempFile ("bimsy_refused");
    const auto out = folder.getFullPathName().toStdString();
    const std::pair<std::vector<std::string>, const char*> exactly[] {
        { { "--out", "/proc/bimsy\nrefused" }, "bimsy_render: cannot make the folder /proc/bimsy\\nrefused\n" },
        { { "--out", "/proc/bimsy\\nrefused" }, "bimsy_render: cannot make the folder /proc/bimsy\\\\nrefused\n" },
        { { "--out", "/proc/bimsy\xffrefused" }, "bimsy_render: --out takes a folder named in UTF-8, not \"/proc/bimsy\\xFFrefused\"\n" },
        { { "--out", "a", "--lang", "en\nko" }, "bimsy_render: the game speaks ja, en, zh, ko and es, not \"en\\nko\"\n" },
        { { "--out", "a", "--lang", "en\\nko" }, "bimsy_render: the game speaks ja, en, zh, ko and es, not \"en\\\\nko\"\n" },
        { { "--out", "a", "--lang", "en\xff\\n\nko" }, "bimsy_render: the game speaks ja, en, zh, ko and es, not \"en\\xFF\\\\n\\nko\"\n" },
        { { "--out", out, "--scene", "x\xffy" }, "bimsy_render: no scene \"x\\xFFy\" in the story\n" },
        { { "--out", out, "--scene", "\xe3\x81\xbf\xe3\x81" }, "bimsy_render: no scene \"\xe3\x81\xbf\\xE3\\x81\" in the story\n" },
    };
    for (const auto& [args, expected] : exactly)
    {
        std::vector<std::string> command { morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER") };
        command.insert (command.end(), args.begin(), args.end());
        juce::StringArray typed;
        for (const auto& arg : args)
            typed.add (morva::tools::toOneLine (textOfBytes (arg.c_str())));
        morva::test::WatchedChild tool;
        std::string error, line, said;
        ASSERT_TRUE (tool.start (command, error, true)) << error;
        while (tool.readLine (line, 30000) == morva::test::WatchedChild::Read::line)
            said += line + "\n";
        EXPECT_EQ (tool.howItEnded(), "exit code 2") << typed.joinIntoString (" ");
        EXPECT_EQ (said, expected) << typed.joinIntoString (" ");
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.png"), 0);
    folder.deleteRecursively();
}

TEST (BimsyRender, TheToursFramesForAnotherSeed)
{
    // The tour is no show of one lucky seed: the tool plays seed 12345 through every moment.
    const auto folder = juce::File::createTempFile ("bimsy_tour");
    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (juce::StringArray { juce::String (morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER")), "--tour", "--out", folder.getFullPathName(), "--seed", "12345" }));
    const auto output = tool.readAllProcessOutput();
    ASSERT_TRUE (tool.waitForProcessToFinish (300000));
    EXPECT_EQ (tool.getExitCode(), 0u) << output;
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.png"), 13 * 3);
    EXPECT_TRUE (folder.getChildFile ("13_chaser_2.png").existsAsFile());
    folder.deleteRecursively();
}
