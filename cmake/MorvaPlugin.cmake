# The plug-in: one shared-code library (MORVAEncore) that the VST3, the Standalone app, the tests
# and the tools all use; each subsystem folder adds its sources to it.

juce_add_plugin(MORVAEncore
    PRODUCT_NAME "MORVA ENCORE"
    VERSION 1.28.30
    COMPANY_NAME "DRAVIK"
    COMPANY_WEBSITE "https://dravik.example"
    COMPANY_EMAIL ""
    PLUGIN_MANUFACTURER_CODE Drvk
    PLUGIN_CODE Mrva
    FORMATS VST3 Standalone
    VST3_CATEGORIES Fx Dynamics
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    NEEDS_WEB_BROWSER TRUE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_AUTO_MANIFEST TRUE)

target_compile_definitions(MORVAEncore
    PUBLIC
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_WEB_BROWSER=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

target_link_libraries(MORVAEncore
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        morva_dsp
        PkgConfig::MORVA_SYSTEM_IMAGE_LIBS
        juce::juce_recommended_config_flags)

target_include_directories(MORVAEncore PUBLIC "${CMAKE_SOURCE_DIR}")

get_target_property(MORVA_VST3_BUNDLE MORVAEncore_VST3 JUCE_PLUGIN_ARTEFACT_FILE)
