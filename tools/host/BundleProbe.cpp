/*
 * Finds out why a VST 3 bundle cannot be used and says so in one sentence for the user. On Linux,
 * open checks the bundle's path and layout, loads its library and looks for the entry point,
 * leaving the library's path and handle in the object. whyNoEffectClass then asks the loaded
 * plug-in's factory what it contains, so it needs an open that succeeded. On other platforms
 * nothing is loaded, and open checks only that the path exists.
 */
#include "BundleProbe.h"

#include <cstring>

#if JUCE_LINUX
 #include <pluginterfaces/base/ipluginbase.h>
 #include <pluginterfaces/vst/ivstaudioprocessor.h>

 #include <dlfcn.h>
 #include <sys/utsname.h>
#endif

namespace jhost
{
#if JUCE_LINUX
namespace
{
/** Where JUCE looks for a bundle's library: Contents/<machine>-linux/<bundle name>.so. */
juce::File libraryIn (const juce::File& bundle)
{
    // If uname fails, x86_64 is assumed. There, Foo.vst3 gives
    // Foo.vst3/Contents/x86_64-linux/Foo.so.
    utsname machine {};
    const juce::String arch = ::uname (&machine) == 0 ? juce::String (machine.machine) : juce::String ("x86_64");
    return bundle.getChildFile ("Contents").getChildFile (arch + "-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

using FactoryFunction = Steinberg::IPluginFactory* (*)();

/** A text field of the SDK's, which is not terminated when it is full. */
template <size_t size>
juce::String fieldText (const Steinberg::char8 (&field)[size])
{
    // strnlen stops at the field's size, so a full field is not read past its end.
    return juce::String::fromUTF8 (field, (int) ::strnlen (field, size));
}
} // namespace

BundleProbe::~BundleProbe()
{
    if (handle != nullptr)
        ::dlclose (handle);
}

// Returns an empty string on success, otherwise the reason. The checks go from the path inwards,
// so the first one to fail gives the most basic cause.
juce::String BundleProbe::open (const juce::File& bundle)
{
    const auto path = bundle.getFullPathName();
    if (! bundle.exists())
        return "no plug-in at " + path;
    if (! bundle.hasFileExtension (".vst3"))
        return path + " is no VST 3 bundle: its name must end in .vst3";

    library = libraryIn (bundle);
    const auto inBundle = library.getRelativePathFrom (bundle);
    if (! bundle.isDirectory())
        return path + " is a file, not a VST 3 bundle (a folder holding " + inBundle + ")";
    if (! library.existsAsFile())
    {
        // Catches a renamed bundle: New.vst3 that still holds Old.so gets a hint naming Old.so.
        const auto others = library.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.so");
        return path + " is no VST 3 bundle: it has no " + inBundle
               + (others.isEmpty() ? juce::String() : " (its library must be named after the bundle; there is "
                                                          + others.getFirst().getFileName() + ")");
    }

    // The flags of JUCE's own DynamicLibrary, so that its open finds this one.
    ::dlerror();
    // The dlerror call before this clears any older error, so the text read below belongs to this
    // dlopen. RTLD_NOW resolves symbols at once, so a missing function fails here and not in a
    // later call.
    handle = ::dlopen (library.getFullPathName().toRawUTF8(), RTLD_LOCAL | RTLD_NOW);
    if (handle == nullptr)
    {
        const char* text = ::dlerror();
        auto why = juce::String (juce::CharPointer_UTF8 (text != nullptr ? text : "no reason given"));
        // The message already names the library, so a leading "<path>: " is cut. An error that
        // starts with the name of a dependency keeps it.
        if (why.startsWith (library.getFullPathName() + ": "))
            why = why.fromFirstOccurrenceOf (library.getFullPathName() + ": ", false, false);
        return "the system cannot load " + library.getFullPathName() + ": " + why
               + (why.contains ("cannot open shared object file") ? " (ldd lists the libraries it needs)" : "");
    }
    // The handle stays open on this failure too; the destructor closes it.
    if (::dlsym (handle, "GetPluginFactory") == nullptr)
        return library.getFullPathName() + " has no VST 3 entry point (GetPluginFactory): it is no VST 3 plug-in";
    return {};
}

juce::String BundleProbe::whyNoEffectClass() const
{
    const auto path = library.getFullPathName();
    // No handle, no entry point and a null factory all end in the one message below.
    auto* getFactory = handle != nullptr ? reinterpret_cast<FactoryFunction> (::dlsym (handle, "GetPluginFactory")) : nullptr;
    auto* factory = getFactory != nullptr ? getFactory() : nullptr;
    if (factory == nullptr)
        return path + " gives no VST 3 factory (GetPluginFactory returned none)";

    juce::StringArray classes;
    bool effect = false;
    for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info {};
        // A class whose details cannot be read is left out of the list.
        if (factory->getClassInfo (i, &info) != Steinberg::kResultOk)
            continue;
        const auto category = fieldText (info.category);
        effect = effect || category == kVstAudioEffectClass;
        classes.add ("\"" + fieldText (info.name) + "\" (" + category + ")");
    }
    factory->release(); // it hands out a reference with each call

    // The factory does offer an effect here, so the fault lies in loading it, not in the kind of
    // plug-in.
    if (effect)
        return path + ": its audio effect class did not load (" + classes.joinIntoString (", ") + ")";
    return path + " holds no VST 3 audio effect class; its factory lists "
           + (classes.isEmpty() ? juce::String ("no class") : classes.joinIntoString (", "));
}
#else
BundleProbe::~BundleProbe() = default;

juce::String BundleProbe::open (const juce::File& bundle)
{
    library = bundle;
    return bundle.exists() ? juce::String() : "no plug-in at " + bundle.getFullPathName();
}

juce::String BundleProbe::whyNoEffectClass() const
{
    return "no VST 3 audio effect class found in " + library.getFullPathName();
}
#endif
} // namespace jhost
