#include "WebChildEngine.h"

// Only the types and signatures: the libraries are the ones the framework loads at run time
// (linking them as well would put a second copy of the script engine into the process).
#include <webkit2/webkit2.h>

#include <cstdio>
#include <dlfcn.h>
#include <iterator>
#include <string>
#include <string_view>

namespace morva
{
namespace
{
/** WebKit's identifiers of the features that reach other hosts ahead of any request: the
    connection opened on activating a link and by <link rel=preconnect>, and <link rel=prefetch>. */
constexpr std::string_view featuresTurnedOff[] = { "LinkPreconnect", "LinkPrefetch" };

/** The child's standard error is the only place a failure here can show: the page still
    loads, but a link clicked in it would connect ahead again. */
void report (const std::string& what)
{
    std::fprintf (stderr, "web child: %s; links may connect ahead of the browser's refusal\n", what.c_str());
}

/** A library the framework has loaded already, by the name it loaded it by; nullptr if not. */
void* loadedLibrary (std::initializer_list<const char*> names)
{
    for (const auto* name : names)
        if (auto* library = ::dlopen (name, RTLD_NOW | RTLD_NOLOAD))
            return library;
    return nullptr;
}

template <typename Function>
bool find (void* library, Function*& function, const char* name)
{
    function = library != nullptr ? reinterpret_cast<Function*> (::dlsym (library, name)) : nullptr;
    return function != nullptr;
}

/** The functions of the toolkit and the engine this needs, found in the libraries the
    framework loaded (a library's functions include those of the libraries it depends on). */
class Engine
{
public:
    bool load()
    {
        void* gtk = loadedLibrary ({ "libgtk-3.so" });
        void* webkit = loadedLibrary ({ "libwebkit2gtk-4.1.so", "libwebkit2gtk-4.0.so" });
        return find (gtk, isInstanceOf, "g_type_check_instance_is_a") && find (gtk, freeList, "g_list_free")
            && find (gtk, listTopLevels, "gtk_window_list_toplevels") && find (gtk, containerType, "gtk_container_get_type")
            && find (gtk, containerChildren, "gtk_container_get_children") && find (webkit, webViewType, "webkit_web_view_get_type")
            && find (webkit, viewSettings, "webkit_web_view_get_settings") && find (webkit, allFeatures, "webkit_settings_get_all_features")
            && find (webkit, featureCount, "webkit_feature_list_get_length") && find (webkit, featureAt, "webkit_feature_list_get")
            && find (webkit, featureName, "webkit_feature_get_identifier") && find (webkit, releaseFeatures, "webkit_feature_list_unref")
            && find (webkit, setFeature, "webkit_settings_set_feature_enabled");
    }

    /** The web view inside one of the child's windows (the framework's plug window holds it in
        a scrolled window). */
    WebKitWebView* findWebView() const
    {
        WebKitWebView* found = nullptr;
        GList* windows = listTopLevels();
        for (auto* w = windows; w != nullptr && found == nullptr; w = w->next)
            found = findWebViewIn (static_cast<GtkWidget*> (w->data));
        freeList (windows);
        return found;
    }

    /** How many of featuresTurnedOff this engine has, each now turned off. */
    size_t turnOffFeatures (WebKitWebView* view) const
    {
        auto* settings = viewSettings (view);
        auto* features = allFeatures();
        size_t turnedOff = 0;
        for (gsize i = 0; i < featureCount (features); ++i)
        {
            auto* feature = featureAt (features, i);
            const std::string_view name (featureName (feature));
            for (const auto off : featuresTurnedOff)
                if (name == off)
                {
                    setFeature (settings, feature, FALSE);
                    ++turnedOff;
                }
        }
        releaseFeatures (features);
        return turnedOff;
    }

private:
    bool is (GtkWidget* widget, GType type) const
    {
        return widget != nullptr && isInstanceOf (reinterpret_cast<GTypeInstance*> (widget), type) != FALSE;
    }

    WebKitWebView* findWebViewIn (GtkWidget* widget) const
    {
        if (is (widget, webViewType()))
            return reinterpret_cast<WebKitWebView*> (widget);
        if (! is (widget, containerType()))
            return nullptr;

        WebKitWebView* found = nullptr;
        GList* children = containerChildren (reinterpret_cast<GtkContainer*> (widget));
        for (auto* c = children; c != nullptr && found == nullptr; c = c->next)
            found = findWebViewIn (static_cast<GtkWidget*> (c->data));
        freeList (children);
        return found;
    }

    decltype (g_type_check_instance_is_a)* isInstanceOf = nullptr;
    decltype (g_list_free)* freeList = nullptr;
    decltype (gtk_window_list_toplevels)* listTopLevels = nullptr;
    decltype (gtk_container_get_type)* containerType = nullptr;
    decltype (gtk_container_get_children)* containerChildren = nullptr;
    decltype (webkit_web_view_get_type)* webViewType = nullptr;
    decltype (webkit_web_view_get_settings)* viewSettings = nullptr;
    decltype (webkit_settings_get_all_features)* allFeatures = nullptr;
    decltype (webkit_feature_list_get_length)* featureCount = nullptr;
    decltype (webkit_feature_list_get)* featureAt = nullptr;
    decltype (webkit_feature_get_identifier)* featureName = nullptr;
    decltype (webkit_feature_list_unref)* releaseFeatures = nullptr;
    decltype (webkit_settings_set_feature_enabled)* setFeature = nullptr;
};

/** The child's first pass of its main loop: the framework has made its view by then, and the
    page we send it cannot have loaded (its address and every file of it come through the
    same loop). */
gboolean onFirstPass (gpointer)
{
    Engine engine;
    if (! engine.load())
        report ("the web engine's functions were not found");
    else if (auto* view = engine.findWebView(); view == nullptr)
        report ("no web view was found");
    else if (engine.turnOffFeatures (view) != std::size (featuresTurnedOff))
        report ("the engine lacks a feature to turn off");
    return G_SOURCE_REMOVE;
}
} // namespace

void turnOffEngineConnectionsAhead()
{
    // The framework loads the toolkit later by this name; loading it now gives the same library.
    turnOffEngineConnectionsAhead ("libglib-2.0.so");
}

void turnOffEngineConnectionsAhead (const char* mainLoopLibrary)
{
    void* glib = ::dlopen (mainLoopLibrary, RTLD_NOW | RTLD_LOCAL);
    if (glib == nullptr)
    {
        report (std::string (mainLoopLibrary) + " could not be loaded");
        return;
    }
    decltype (g_idle_add_full)* addIdle = nullptr;
    if (! find (glib, addIdle, "g_idle_add_full"))
    {
        report (std::string ("g_idle_add_full was not found in ") + mainLoopLibrary);
        ::dlclose (glib);
        return;
    }
    // The library stays loaded: the first pass runs from it later.
    addIdle (G_PRIORITY_HIGH, onFirstPass, nullptr, nullptr);
}
} // namespace morva
