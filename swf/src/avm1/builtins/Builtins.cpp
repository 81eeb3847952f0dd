#include "Builtins.h"

#include "../Interpreter.h"
#include "HostBuiltins.h"

namespace swf::avm1 {

void installBuiltins(Interpreter& in) {
    // The two root prototypes and _global first: other objects link to them.
    Realm& realm = in.realm();
    realm.objectProto = in.make(ObjectKind::Plain, nullptr);
    // Function.prototype is a plain object that functions inherit from.
    realm.functionProto = in.make(ObjectKind::Plain, realm.objectProto);
    // _global is bare: no prototype, so it has no toString or valueOf.
    realm.global = in.make(ObjectKind::Plain, nullptr);

    using Installer = void (*)(Interpreter&);
    static constexpr Installer kInstallers[] = {
        installObjectClass,
        installFunctionClass,
        installNumberClass,
        installBooleanClass,
        installErrorClass,
        installAsBroadcaster,
        installArrayClass,
        installStringClass,
        installMathObject,
        installMovieClipClass,
        installDateClass,
        installGlobalFunctions,
        installKeyBuiltins,
        installMouseBuiltins,
        installStageBuiltins,
        installSelectionBuiltins,
        installXmlClasses,
        installGeometryClasses,
        installColorTransformClass,
        installTransformClass,
        installColorClass,
        installLoadVarsClass,
        installClipLoading,
        installFilterClasses,
        installButtonClass,
        installSharedObjectClass,
        installSoundClass,
        installDrawingApi,
        installSystemObject,
        installBitmapDataClass,
        installTextFormatClass,
        installTextFieldClass,
        installStyleSheetClass,
        installMovieClipLoaderClass,
        installTextSnapshotClass,
        installNetConnectionClass,
        installNetStreamClass,
        installVideoClass,
        installFileReferenceClasses,
        installExternalInterfaceClass,
        installPrintJobClass,
        installContextMenuClasses,
        installDeviceClasses,
        installTextRendererClass,
        installAutomationClasses,
        installClipDisplayProperties,
        installNativeTable,
    };
    for (Installer install : kInstallers)
        install(in);
    // The input objects and Math keep their link to Object.prototype.
    for (const char* name : {"Key", "Mouse", "Math", "Selection"})
        if (Object::Slot* slot = realm.global->findOwn(name); slot && slot->value.isObject())
            slot->value.asObject()->protoFlags |= PropFlag::ReadOnly;
}

} // namespace swf::avm1
