#pragma once

#include "ToneCurveResponse.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class EditorClock;
class MORVAProcessor;

/*  The tone stage's window: two analyser traces (the mid signal after the trim and after the tone
    stage), the tone curve of the filters as they run, the three draggable nodes (low cut, air
    band, Vuvir Ede) with their locks, and the band-listen ("SOLO") view. The owner pulls the
    processor's two sample FIFOs into `scratch` and hands each batch to pushSamples, then
    repaints; node positions and the active flags are those of the last paint. A node's bump
    against its neighbour runs on the editor's clock.
    Message thread only.
*/
class SpectrumDisplay : public juce::Component
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBands = 72;
    static constexpr float floorDb = -84.0f;
    static constexpr float fallPerFrameDb = 2.2f;

    /** One sample stream's analysis. */
    struct Analyser
    {
        std::array<float, fftSize> buffer {};
        int writeIndex = 0;
        std::array<float, numBands> bands {};
    };

    SpectrumDisplay (MORVAProcessor& processor, const EditorClock&);
    ~SpectrumDisplay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** Called just before a node drag starts (single or group); the editor ends AUTO EQ here. */
    std::function<void()> onNodeGrab;

    /** Consumes the first count samples of `scratch` into an analyser; one frame is analysed
        per 2048 samples. */
    void pushSamples (Analyser& analyser, int count) noexcept;

    /** The editor's per-tick feed: both FIFOs of the processor into their analysers. Does not
        repaint. */
    void pullFromProcessor() noexcept;

    float frequencyToX (float frequency) const noexcept;
    float xToFrequency (float x) const noexcept;

    /** y of the tone curve at a frequency, for the values gathered by the last paint. */
    float toneCurveY (float frequency) const noexcept;
    /** The tone curve in dB, unclamped, for the values gathered by the last paint. */
    double toneCurveDb (double frequency) const noexcept { return response.totalDb (frequency); }

    /** A preset's node locks ("lc", "air", "gp" separated by commas or spaces; empty clears). */
    void setPresetLocks (const juce::String& lockList);
    /** Applies or releases a preset's lock list as the preset name in the state changes. */
    void refreshPresetLocks();
    /** Releases the Vuvir Ede's lock once the Vuvir Ede is no longer available. */
    void refreshGpLock();

    /** Gathers the curve values from the parameters and the processor's AUTO EQ proposals, as
        every paint does. */
    void gatherCurveValues() noexcept;

    juce::Point<float> getLowCutNode() const noexcept { return lcNode; }
    juce::Point<float> getAirNode() const noexcept { return airNode; }
    juce::Point<float> getPeakNode() const noexcept { return gpNode; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }
    bool isLowCutLocked() const noexcept { return lockLc; }
    bool isAirLocked() const noexcept { return lockAir; }
    bool isPeakLocked() const noexcept { return lockGp; }
    int getDragMode() const noexcept { return dragMode; }
    const morva::look::ToneCurveResponse& getResponse() const noexcept { return response; }

    /** The colour of the band-listen view for the current palette. */
    static juce::Colour chooseBandListenColour();

    std::array<float, fftSize> scratch {};
    Analyser preAnalyser, postAnalyser;

private:
    struct CurveValues
    {
        bool eqOn = true;
        bool lowCutOn = false;
        float lowCutHz = 20.0f;
        float lowCutAmount = 0.7f;
        bool airOn = false;
        float airHz = 2000.0f, airGainDb = 0.0f, airSlope = 0.0f;
        bool gpShown = false, gpMuted = false;
        float gpHz = 1000.0f, gpGainDb = 0.0f, gpQ = 1.0f;
        bool bandListenOn = false;
        float bandListenHz = 1000.0f, bandListenQ = 2.0f;
    };

    enum Node
    {
        noNode = 0,
        lowCutNode = 1,
        airBandNode = 2,
        peakNode = 3
    };

    MORVAProcessor& processor;
    const EditorClock& clock;

    juce::RangedAudioParameter* eqFreq = nullptr;
    juce::RangedAudioParameter* eqAirFreq = nullptr;
    juce::RangedAudioParameter* eqAirGain = nullptr;
    juce::RangedAudioParameter* eqAirSlope = nullptr;
    juce::RangedAudioParameter* eqQ = nullptr;
    juce::RangedAudioParameter* eqLcOn = nullptr;
    juce::RangedAudioParameter* eqAirOn = nullptr;
    juce::RangedAudioParameter* gpOn = nullptr;
    juce::RangedAudioParameter* gpFreq = nullptr;
    juce::RangedAudioParameter* gpGain = nullptr;
    juce::RangedAudioParameter* gpQ = nullptr;
    juce::RangedAudioParameter* gpMute = nullptr;
    juce::RangedAudioParameter* eqOn = nullptr;
    juce::RangedAudioParameter* eqAuto = nullptr;

    juce::Point<float> lcNode, airNode, gpNode { -100.0f, -100.0f };
    juce::Rectangle<float> plotArea;
    bool lcNodeActive = false, gpNodeActive = false, airNodeActive = false;

    juce::dsp::FFT fft { fftOrder };
    std::array<float, fftSize> window {};
    std::array<float, 2 * fftSize> fftData {};

    CurveValues curve;
    morva::look::ToneCurveResponse response;

    // Node interaction.
    float lastDragY = 0.0f;
    float lcSlopeAtGrab = 0.0f, airSlopeAtGrab = 0.0f;
    bool airSlopeDrag = false;
    int dragMode = 0;
    float grabNodeX = 0.0f;
    bool airBoundByLc = false, airBoundByGp = false, lcBoundByAir = false;
    float airGainAtGrab = 0.0f;
    bool colliding = false;
    bool bumpArmed = false;
    int bumpNode = 0, bumpOther = 0;
    juce::uint32 bumpStartMs = 0;
    bool lockLc = false, lockAir = false, lockGp = false;
    bool presetLockNameMatches = false;
    bool presetLocksApplied = false;
    bool groupLc = false, groupAir = false, groupGp = false, groupFine = false;
    bool groupAirSlope = false;
    float groupLcX0 = 0.0f, groupAirX0 = 0.0f, groupGpX0 = 0.0f, groupAirGain0 = 0.0f, groupGpGain0 = 0.0f,
          groupGpQ0 = 1.0f, groupLcSlope0 = 0.0f, groupAirSlope0 = 0.0f;
    bool bumpGroupLc = false, bumpGroupAir = false, bumpGroupGp = false;
    bool groupDragPending = false;
    bool groupPendingFine = false;
    bool groupStarted = false;
    std::array<juce::RangedAudioParameter*, 8> dragGestures {};
    int numDragGestures = 0;

    // Band listen switched on by this display: cleared again when the display goes away.
    bool bandListenSetHere = false;

    juce::Path tracePath, curvePath;

    // Painting.
    void updatePlotArea() noexcept;
    float dbToY (float db) const noexcept;
    float currentSampleRate() const noexcept;
    void analyseFrame (Analyser& analyser) noexcept;
    void paintTrace (juce::Graphics&, const Analyser&, juce::Colour);
    void paintNode (juce::Graphics&, juce::Point<float> centre, juce::Colour, float alpha, bool locked, int node);
    void paintGrid (juce::Graphics&, juce::Colour listenColour);
    void paintBandListenStrip (juce::Graphics&, juce::Colour listenColour);
    void paintToneCurve (juce::Graphics&);
    void paintBandListenShape (juce::Graphics&, juce::Colour listenColour);
    void placeNodes() noexcept;
    void paintLowCutNode (juce::Graphics&);
    void paintAirNode (juce::Graphics&);
    void paintPeakNode (juce::Graphics&, juce::Colour listenColour);
    float bumpAmount (int node, juce::uint32 now) const noexcept;
    float bumpOffset (int node, juce::uint32 now) const noexcept;

    // Parameters.
    static bool isOn (const juce::RangedAudioParameter*) noexcept;
    static float normalisedValue (const juce::RangedAudioParameter*) noexcept;
    static void setNormalised (juce::RangedAudioParameter*, float normalised);
    /** Opens a drag's gesture and remembers it, so the release closes exactly what opened. */
    void beginDragGesture (juce::RangedAudioParameter*);
    void endDragGestures();
    void openLowCutGestures();
    void openAirGestures();
    void openPeakGestures();

    // Interaction.
    int nodeAt (juce::Point<int> position) const noexcept;
    bool ghostDotAvailable() const noexcept;
    bool gpShown() const noexcept { return gpNode.x > -50.0f; }
    int countingLocks() const noexcept;
    bool lockCounts (int node) const noexcept;
    void applyLockFocus();
    void clearLocks();
    void applyNodeLocks (const juce::String& lockList);
    bool startBump (bool collidingNow, int node, int other);
    void startGroupDrag (bool fine);
    // A press, by what it lands on; each returns whether it took the press.
    bool pressWithLocks (const juce::MouseEvent&, int hit);
    bool pressPeakBand (const juce::MouseEvent&, int hit, bool alt);
    void toggleNodeSwitch (int hit);
    void grabPeak (const juce::MouseEvent&);
    void grabAirNode (bool ctrl);
    void grabLowCutNode (const juce::MouseEvent&);
    void dragPeak (const juce::MouseEvent&);
    void dragLowCut (const juce::MouseEvent&);
    void dragAir (const juce::MouseEvent&);
    void dragGroup (const juce::MouseEvent&);
    void setBandListen (bool on);
    juce::String currentPresetName() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumDisplay)
};
