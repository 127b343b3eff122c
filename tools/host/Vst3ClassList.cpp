/*
 * Reads a VST3 module's factory directly, without JUCE's hosting. It loads the bundle's Linux
 * x86-64 shared object with dlopen and calls ModuleEntry. Then it reads the factory's information
 * and every class, adding the IPluginFactory2 details when the factory offers that interface. The
 * factory is released before ModuleExit runs and the library is closed. The entry must succeed
 * before the factory is requested.
 */
#include "Vst3ClassList.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

namespace morva::host
{

namespace
{
juce::String fromUtf8 (const char* text, size_t maxLength)
{
    // The SDK's fixed-size char fields need not end in a zero, so the length is capped at the
    // field's size.
    return juce::String::fromUTF8 (text, (int) strnlen (text, maxLength));
}

juce::String hexOf (const Steinberg::TUID id)
{
    // The sixteen bytes are printed in memory order, with no separators, in upper case: 32 hex
    // digits.
    return juce::String::toHexString (id, 16, 0).toUpperCase();
}

juce::File sharedObjectOf (const juce::File& bundle)
{
    // "X.vst3" resolves to "X.vst3/Contents/x86_64-linux/X.so"; no other platform folder is tried.
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}
} // namespace

bool readVst3Factory (const juce::File& bundle, Vst3FactoryInfo& info, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no such plug-in bundle: " + bundle.getFullPathName();
        return false;
    }

    const auto so = sharedObjectOf (bundle);
    if (! so.existsAsFile())
    {
        error = "no module at " + so.getFullPathName();
        return false;
    }

    // RTLD_NOW resolves every symbol at once, so a module with unmet dependencies fails here with
    // dlerror's reason. RTLD_LOCAL keeps its symbols out of later lookups.
    void* handle = dlopen (so.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "cannot open " + so.getFullPathName() + ": " + juce::String (dlerror());
        return false;
    }

    using EntryFn = bool (*) (void*);
    using ExitFn = bool (*)();
    using FactoryFn = Steinberg::IPluginFactory* (*)();

    auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry"));
    auto exitFn = reinterpret_cast<ExitFn> (dlsym (handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory"));

    // ModuleEntry receives the dlopen handle. If any symbol is missing or the entry returns false,
    // the library is closed without calling ModuleExit.
    if (entry == nullptr || exitFn == nullptr || getFactory == nullptr || ! entry (handle))
    {
        error = "the module does not export a usable VST3 entry";
        dlclose (handle);
        return false;
    }

    bool ok = false;
    if (auto* factory = getFactory())
    {
        Steinberg::PFactoryInfo fi {};
        factory->getFactoryInfo (&fi);
        info.vendor = fromUtf8 (fi.vendor, sizeof (fi.vendor));
        info.url = fromUtf8 (fi.url, sizeof (fi.url));
        info.email = fromUtf8 (fi.email, sizeof (fi.email));
        info.flags = fi.flags;

        Steinberg::IPluginFactory2* factory2 = nullptr;
        // factory2 stays null when the interface is not offered. Otherwise it holds a reference
        // that is released below.
        factory->queryInterface (Steinberg::IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Vst3ClassInfo c;
            Steinberg::PClassInfo ci {};
            // A class the factory declines to describe is skipped instead of failing the whole
            // read.
            if (factory->getClassInfo (i, &ci) != Steinberg::kResultOk)
                continue;

            c.category = fromUtf8 (ci.category, sizeof (ci.category));
            c.name = fromUtf8 (ci.name, sizeof (ci.name));
            c.cardinality = ci.cardinality;
            c.classIdHex = hexOf (ci.cid);

            Steinberg::PClassInfo2 ci2 {};
            if (factory2 != nullptr && factory2->getClassInfo2 (i, &ci2) == Steinberg::kResultOk)
            {
                c.subCategories = fromUtf8 (ci2.subCategories, sizeof (ci2.subCategories));
                c.vendor = fromUtf8 (ci2.vendor, sizeof (ci2.vendor));
                c.version = fromUtf8 (ci2.version, sizeof (ci2.version));
                c.sdkVersion = fromUtf8 (ci2.sdkVersion, sizeof (ci2.sdkVersion));
                c.classFlags = ci2.classFlags;
            }

            info.classes.push_back (c);
        }

        if (factory2 != nullptr)
            factory2->release();
        factory->release();
        ok = true;
    }
    else
    {
        error = "the module returned no factory";
    }

    // ModuleExit runs whether or not a factory came back, because ModuleEntry succeeded.
    exitFn();
    dlclose (handle);
    return ok;
}

} // namespace morva::host
