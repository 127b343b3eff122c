// apu_render: plays a piece of the game's sound on the chip offline and writes it as a WAV.
//
//   apu_render list               the pieces: songs, beat loops, cues, the jingle
//   apu_render NAME OUT.wav       one piece
//   apu_render all DIR            every piece, as DIR/NAME.wav

#include "RenderScripts.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
    int usage()
    {
        std::fputs ("usage: apu_render list | NAME OUT.wav | all DIR\n", stderr);
        return 2;
    }

    bool render (const morva::apurender::RenderScript& script, const std::string& path)
    {
        morva::apurender::RenderSession session;
        script.play (session);
        if (! session.writeWav (path))
        {
            std::fprintf (stderr, "apu_render: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf ("%s: %.1f s\n", path.c_str(), session.elapsed());
        return true;
    }
}

int main (int argc, char** argv)
{
    using namespace morva::apurender;
    if (argc == 2 && std::string (argv[1]) == "list")
    {
        for (const auto& s : renderScripts())
            std::printf ("%-22s %s\n", s.name.c_str(), s.description.c_str());
        return 0;
    }
    if (argc != 3)
        return usage();

    const std::string what = argv[1];
    if (what == "all")
    {
        std::error_code error;
        std::filesystem::create_directories (argv[2], error);
        bool ok = true;
        for (const auto& s : renderScripts())
            ok = render (s, (std::filesystem::path (argv[2]) / (s.name + ".wav")).string()) && ok;
        return ok ? 0 : 1;
    }
    const RenderScript* script = findRenderScript (what);
    if (script == nullptr)
    {
        std::fprintf (stderr, "apu_render: no piece named '%s' (try 'apu_render list')\n", what.c_str());
        return 2;
    }
    return render (*script, argv[2]) ? 0 : 1;
}
