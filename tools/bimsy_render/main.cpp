// bimsy_render: the game rendered headless into 320 x 480 PNG frames at given moments, for
// tests and review. No window, audio device, server or file of the game is touched.
//
//   bimsy_render --out DIR [--lang CODE] [--seed N] [--phase 0..7] [--at T1,T2,...]
//                [--popup TEXT]... [--popup-row N]... [--stage N] [--lesson N] [--pause-at T]
//                [--music LEVEL] [--effects LEVEL] [--volume] [--window WxH]
//
// Times are seconds of game time (default 0). Frames go to DIR/frame_<milliseconds>.png; with
// --window the whole window (screen, icon strip, volume popup) is rendered at that size.

#include "BimsyRender.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <stdexcept>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        juce::File out;
        const auto request = morva::tools::parseCommandLine (args, out);
        if (! out.createDirectory())
            throw std::runtime_error ("cannot make the folder " + out.getFullPathName().toStdString());

        for (const auto& frame : morva::tools::renderFrames (request))
        {
            const auto file = out.getChildFile (morva::tools::frameFileName (frame.time));
            file.deleteFile();
            juce::FileOutputStream stream (file);
            juce::PNGImageFormat png;
            if (! stream.openedOk() || ! png.writeImageToStream (frame.image, stream))
                throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
            std::cout << file.getFullPathName() << "\n";
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "bimsy_render: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
