// A VST 3 module whose factory lists one class, an edit controller: it loads, and holds no audio
// effect for a host to create.
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstring>

namespace
{
// Describes its single class to a host but creates nothing: queryInterface and createInstance
// clear the caller's pointer and answer kNoInterface. The reference counts are constant because
// the one object is a static that no release may delete.
class ControllerOnlyFactory : public Steinberg::IPluginFactory
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override
    {
        *info = Steinberg::PFactoryInfo ("Quillmore Audio", "", "", Steinberg::PFactoryInfo::kNoFlags);
        return Steinberg::kResultOk;
    }
    Steinberg::int32 PLUGIN_API countClasses() override { return 1; }
    Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override
    {
        // countClasses returns 1, so 0 is the only valid index.
        if (index != 0)
            return Steinberg::kInvalidArgument;
        // A TUID is 16 bytes, which these characters fill exactly, with no terminator.
        const Steinberg::TUID id = { 'J', 'o', 's', 't', 'r', 'e', 'l', ' ', 'N', 'o', ' ', 'E', 'f', 'f', 'c', 't' };
        *info = Steinberg::PClassInfo (id, Steinberg::PClassInfo::kManyInstances, kVstComponentControllerClass, "Jostrel Panel");
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString, Steinberg::FIDString, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
};
} // namespace

// On Linux a host calls ModuleEntry after loading a VST 3 module and ModuleExit before unloading
// it; false from ModuleEntry would make the load fail.
extern "C" bool ModuleEntry (void*) { return true; }
extern "C" bool ModuleExit() { return true; }

extern "C" Steinberg::IPluginFactory* GetPluginFactory()
{
    // Built on the first call; later calls return the same object.
    static ControllerOnlyFactory factory;
    return &factory;
}
