// The editor's cached paint layers: a repaint from the cache gives the pixels of a first paint,
// and a theme, a switch, a fold or a zoom change draws them anew.

#include "LiveEditor.h"

using morva::test::LiveEditorTest;

namespace
{
juce::Image render (MORVAEditor& editor, float zoom)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (980 * zoom), juce::roundToInt ((float) editor.getHeight() * zoom), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (zoom));
    editor.paint (g); // the editor's own drawing, where the layers are
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return -1;
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}
} // namespace

TEST_F (LiveEditorTest, CachedLayersRepaintTheSamePixelsAndFollowChanges)
{
    const auto first = render (*editor, 1.3f);
    EXPECT_EQ (differingPixels (first, render (*editor, 1.3f)), 0);

    // Each change against a fresh editor (empty caches) in the same state.
    auto sameAsFresh = [this] (float scale)
    {
        const auto kept = render (*editor, scale);
        MORVAEditor fresh (processor);
        fresh.applyRackMask (editor->getRowFolding().loadMask());
        EXPECT_EQ (fresh.getHeight(), editor->getHeight());
        return differingPixels (kept, render (fresh, scale));
    };

    applyThemePalette (9);
    EXPECT_EQ (sameAsFresh (1.3f), 0) << "theme";
    EXPECT_GT (differingPixels (first, render (*editor, 1.3f)), 100000);

    setPlain ("comp_on", 0.0f);
    EXPECT_EQ (sameAsFresh (1.3f), 0) << "a unit switched off";

    editor->applyRackMask (63 & ~(1 << 2));
    editor->getRowFolding().saveMask();
    EXPECT_EQ (sameAsFresh (1.3f), 0) << "a row folded";

    EXPECT_EQ (sameAsFresh (0.75f), 0) << "another zoom";
    EXPECT_EQ (sameAsFresh (2.0f), 0) << "another zoom";
}
