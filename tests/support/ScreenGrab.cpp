/*
 * Copies an area of the X root window into an opaque software image, one pixel at a time, over a
 * connection of its own; a display that fails to open, an empty area or a failed grab gives a null
 * image.
 */
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace morva::test
{

juce::Image grabScreen (juce::Rectangle<int> area)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr || area.isEmpty())
        return {};

    XSync (display, False);
    XImage* shot = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                              (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    juce::Image image;
    if (shot != nullptr)
    {
        image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const unsigned long p = XGetPixel (shot, x, y);
                // Red, green and blue come from bits 16 to 23, 8 to 15 and 0 to 7 of each pixel
                // value.
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff)));
            }
        XDestroyImage (shot);
    }
    XCloseDisplay (display);
    return image;
}

} // namespace morva::test
