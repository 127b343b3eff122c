// bimsy_render: the game rendered headless into 320 x 480 PNG frames at given moments, for
// tests and review. No window, audio device, server or file of the game is touched.
//
//   bimsy_render --out DIR [--lang CODE] [--seed N] [--phase 0..7] [--at T1,T2,...]
//                [--popup TEXT]... [--popup-row N]... [--stage N] [--lesson N] [--pause-at T]
//                [--music LEVEL] [--effects LEVEL] [--volume] [--window WxH]
//                [--scene ID] [--ending 1|2] [--tap T[:X:Y]]...
//   bimsy_render --tour --out DIR [--lang CODE] [--seed N]
//
// Times are seconds of game time (default 0). Frames go to DIR/frame_<milliseconds>.png; with
// --window the whole window (screen, icon strip, volume popup) is rendered at that size.
// --scene replays a story scene as a tap on its MEMORIES row does (the ending with its
// celebration, the colour-restore show, any other scene over the gallery), --ending plays a
// lap's ending scene, and each --tap touches the screen at that time (at 160, 240 unless
// given). The tour plays a game through its screens and writes DIR/<moment>_<n>.png. What it
// cannot render is refused with one line on stderr and exit code 2.

#include "BimsyRender.h"
#include "ScreenTour.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <stdexcept>

namespace
{
void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
    std::cout << file.getFullPathName() << "\n";
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (morva::tools::textOfBytes (argv[i]));

    try
    {
        juce::File out;
        const auto request = morva::tools::parseCommandLine (args, out);
        if (! out.createDirectory())
            throw std::runtime_error ("cannot make the folder " + out.getFullPathName().toStdString());

        if (request.tour)
        {
            const auto result = morva::tools::renderScreenTour (request.seed, request.language);
            for (const auto& frame : result.frames)
                writePng (frame.image, out.getChildFile (frame.name + ".png"));
            if (! result.missed.isEmpty())
                throw std::runtime_error ("the tour missed " + result.missed.joinIntoString (", ").toStdString());
            return 0;
        }
        for (const auto& frame : morva::tools::renderFrames (request))
            writePng (frame.image, out.getChildFile (morva::tools::frameFileName (frame.time)));
    }
    catch (const morva::tools::RefusedRequest& e)
    {
        // One line already: escaped again, each backslash it quotes would double.
        std::cerr << "bimsy_render: " << e.what() << "\n";
        return 2;
    }
    catch (const std::exception& e)
    {
        // One line whatever it quotes: a folder may hold a line break.
        std::cerr << "bimsy_render: " << morva::tools::toOneLine (morva::tools::textOfBytes (e.what())) << "\n";
        return 2;
    }
    return 0;
}
