#include "HostFixture.h"
#include "Vst3ClassList.h"

using morva::test::HostTest;

TEST (Identity, TheFactoryAnnouncesTheComponentAndItsController)
{
    morva::host::Vst3FactoryInfo info;
    juce::String error;
    ASSERT_TRUE (morva::host::readVst3Factory (morva::test::bundleUnderTest(), info, error)) << error;

    EXPECT_EQ (info.vendor, juce::String ("DRAVIK"));
    EXPECT_EQ (info.email, juce::String());
    EXPECT_EQ (info.flags, 16); // Unicode
    // JUCE's VST3 client always adds an information class for hosts migrating from VST2
    // ("Plugin Compatibility Class"); the plug-in itself is the component and its controller.
    std::vector<morva::host::Vst3ClassInfo> pluginClasses;
    for (const auto& c : info.classes)
        if (c.category != "Plugin Compatibility Class")
            pluginClasses.push_back (c);
    ASSERT_EQ (pluginClasses.size(), 2u);

    // The four 32-bit words of each class id; off Windows the SDK lays the words out in memory
    // most significant byte first, so the sixteen bytes read as the words in order.
    struct Expected { const char* category; const char* classId; };
    const Expected expected[] = {
        { "Audio Module Class", "ABCDEF01" "9182FAEB" "4472766B" /* Drvk */ "4D727661" /* Mrva */ },
        { "Component Controller Class", "ABCDEF01" "1234ABCD" "4472766B" "4D727661" },
    };
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& c = pluginClasses[i];
        EXPECT_EQ (c.category, juce::String (expected[i].category));
        EXPECT_EQ (c.classIdHex, juce::String (expected[i].classId));
        EXPECT_EQ (c.name, juce::String ("MORVA ENCORE"));
        EXPECT_EQ (c.vendor, juce::String ("DRAVIK"));
        EXPECT_EQ (c.version, juce::String ("1.28.30"));
        EXPECT_EQ (c.subCategories, juce::String ("Fx|Dynamics"));
        EXPECT_EQ (c.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (c.classFlags, 0u);
        EXPECT_TRUE (c.sdkVersion.startsWith ("VST 3.")) << c.sdkVersion;
    }
}

TEST (Identity, SeveralInstancesLiveAtOnce)
{
    juce::String error;
    std::vector<std::unique_ptr<morva::host::PluginHost>> hosts;
    for (int i = 0; i < 3; ++i)
    {
        hosts.push_back (morva::host::PluginHost::load (morva::test::bundleUnderTest(), error));
        ASSERT_NE (hosts.back(), nullptr) << error;
    }
    for (auto& h : hosts)
        EXPECT_EQ (h->instance().getName(), juce::String ("MORVA ENCORE"));
}

TEST_F (HostTest, AcceptsMonoStereoAndMonoIntoStereoButNotStereoIntoMono)
{
    using L = morva::host::PluginHost::Layout;
    EXPECT_TRUE (host->supportsLayout (L::stereo));
    EXPECT_TRUE (host->supportsLayout (L::mono));
    EXPECT_TRUE (host->supportsLayout (L::monoInStereoOut));

    juce::AudioProcessor::BusesLayout stereoToMono;
    stereoToMono.inputBuses.add (juce::AudioChannelSet::stereo());
    stereoToMono.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_FALSE (host->instance().checkBusesLayoutSupported (stereoToMono));
}

TEST (Identity, TheBundleAndTheStandaloneCarryTheFontNotices)
{
    // The game's pixel font is under the SIL Open Font License and holds glyphs of three fonts,
    // one of them made from several (Baekmuk Gulim's notice must stay on every copy): our notice
    // and each source's licence go wherever the plug-in goes. (The notices of everything else the
    // binaries are made of: tests/host/shipped_notices_test.py.)
    struct Notice { const char* file; std::vector<const char*> says; };
    const Notice notices[] {
        { "FONT-NOTICE.txt", { "SIL Open Font License, Version 1.1", "galmuri-2.40.3-LICENSE.txt", "xfonts-mplus-copyright.txt",
                               "xfonts-efont-unicode-copyright.txt", "xfonts-efont-unicode-README.baekmuk.txt",
                               "BAEKMUK GULIM is a registered trademark of Hwan Design Inc." } },
        { "galmuri-2.40.3-LICENSE.txt", { "Lee Minseo", "SIL OPEN FONT LICENSE Version 1.1" } },
        { "xfonts-mplus-copyright.txt", { "M+ BITMAP FONTS", "Unlimited permission is granted" } },
        { "xfonts-efont-unicode-copyright.txt", { "/efont/ The Electronic Font Open Laboratory",
                                                  "Redistributions in binary form must reproduce the above copyright" } },
        { "xfonts-efont-unicode-README.baekmuk.txt", { "Hwan Design Inc.", "provided, that this notice is left intact",
                                                       "BAEKMUK GULIM is a registered trademark of Hwan Design Inc." } },
    };
    const juce::File standalone (morva::test::pathFromEnvironment ("MORVA_TEST_STANDALONE"));
    const std::pair<const char*, juce::File> folders[] {
        { "the VST3 bundle's Contents/Resources", morva::test::bundleUnderTest().getChildFile ("Contents/Resources") },
        { "the Standalone's folder", standalone.getParentDirectory() },
    };
    for (const auto& [where, folder] : folders)
        for (const auto& n : notices)
        {
            const auto file = folder.getChildFile (n.file);
            ASSERT_TRUE (file.existsAsFile()) << where << ": " << n.file;
            ASSERT_LT (file.getSize(), 64 * 1024) << where << ": " << n.file;
            const auto text = file.loadFileAsString();
            for (const char* phrase : n.says)
                EXPECT_TRUE (text.contains (phrase)) << where << ": " << n.file << " lacks \"" << phrase << "\"";
        }
}
