#pragma once

// Shared pieces of the display tests: synthetic mouse events, a recorder of parameter writes and
// gestures, a way to play real audio through the processor, and image checks.

#include "engine/MORVAProcessor.h"
#include "support/Pixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace morva::test
{

/** A mouse event on a component at a position, pressed at another, with modifiers. */
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition,
                                    juce::ModifierKeys mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                             downPosition, now, clicks, position != downPosition);
}

inline juce::ModifierKeys leftButton (int extra = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
}

inline juce::ModifierKeys rightButton (int extra = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | extra);
}

/** Press at a point, drag through the others, release at the last. */
inline void pressDragRelease (juce::Component& c, juce::Point<float> press, std::initializer_list<juce::Point<float>> moves,
                              juce::ModifierKeys mods = leftButton())
{
    c.mouseDown (mouseEvent (c, press, press, mods));
    auto last = press;
    for (auto p : moves)
    {
        c.mouseDrag (mouseEvent (c, p, press, mods));
        last = p;
    }
    c.mouseUp (mouseEvent (c, last, press, juce::ModifierKeys (mods.getRawFlags() & ~juce::ModifierKeys::allMouseButtonModifiers)));
}

/** Records every parameter write and gesture of a processor, and every write made outside a
    gesture of its own parameter. */
class GestureRecorder : public juce::AudioProcessorListener
{
public:
    explicit GestureRecorder (MORVAProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureRecorder() override { processor.removeListener (this); }

    struct Write
    {
        juce::String id;
        float normalised;
        bool insideGesture;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        writes.push_back ({ idOf (index), value, open.count (index) > 0 });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (! open.insert (index).second)
            nestedBegins.push_back (idOf (index));
        ++begins[idOf (index)];
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (open.erase (index) == 0)
            strayEnds.push_back (idOf (index));
        ++ends[idOf (index)];
    }

    /** Writes made while their parameter had no open gesture. */
    std::vector<juce::String> writesOutsideGestures() const
    {
        std::vector<juce::String> ids;
        for (const auto& w : writes)
            if (! w.insideGesture)
                ids.push_back (w.id);
        return ids;
    }

    bool allClosed() const { return open.empty(); }

    bool wrote (const juce::String& id) const
    {
        for (const auto& w : writes)
            if (w.id == id)
                return true;
        return false;
    }

    void clear()
    {
        writes.clear();
        begins.clear();
        ends.clear();
        nestedBegins.clear();
        strayEnds.clear();
    }

    std::vector<Write> writes;
    std::map<juce::String, int> begins, ends;
    std::vector<juce::String> nestedBegins, strayEnds;

private:
    MORVAProcessor& processor;
    std::set<int> open;

    juce::String idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID;
        return juce::String (index);
    }
};

/** Prepares the processor as a host does: rate and block size first, then prepareToPlay; and
    tells it that every display is shown, as an open window with every row open does (it computes
    nothing for a display no window shows, and these tests read the displays). */
inline void prepare (MORVAProcessor& p, double sampleRate, int blockSize = 512)
{
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
    p.published.displaysShown.store (morva::PublishedValues::levelDisplays | morva::PublishedValues::spectrumDisplay
                                     | morva::PublishedValues::stereoScope);
}

/** A parameter's plain value. */
inline float plain (MORVAProcessor& p, const char* id)
{
    auto* param = p.parameters.getParameter (id);
    return param->convertFrom0to1 (param->getValue());
}

/** Sets a parameter by its plain value, as the host would (no display involved). */
inline void setPlain (MORVAProcessor& p, const char* id, float value)
{
    MORVAProcessor::setParameterWithGesture (p.parameters, id, value);
}

/** Plays seconds of stereo audio from a generator (sample index, channel) through the processor
    in blocks, calling afterBlock after each. */
inline void play (MORVAProcessor& p, double sampleRate, double seconds, const std::function<float (int64_t, int)>& generator,
                  const std::function<void()>& afterBlock, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto total = (int64_t) (seconds * sampleRate);
    for (int64_t start = 0; start < total; start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, generator (start + i, ch));
        p.processBlock (buffer, midi);
        if (afterBlock)
            afterBlock();
    }
}

using morva::test::measureInk;

/** Paints a component (and its children) into an image at a scale. */
inline juce::Image render (juce::Component& c, float scale = 1.0f, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale), juce::roundToInt ((float) c.getHeight() * scale),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    if (! background.isTransparent())
        g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return image;
}

inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace morva::test
