/*
 * Declares the installers that give an interpreter its script-visible built-ins. installBuiltins
 * creates the root prototypes and _global in the realm, runs the installers one after another,
 * then marks the prototype links of Key, Mouse, Math and Selection read-only. The installers share
 * that realm, so a later one can build on objects an earlier one stored there. Declaring an
 * installer here does not run it; it also needs an entry in the table.
 */
#pragma once

namespace swf::avm1 {

class Interpreter;

// Each built-in class or object installs itself on _global; the order is the
// table's in Builtins.cpp.
void installObjectClass(Interpreter& in);
void installFunctionClass(Interpreter& in);
void installNumberClass(Interpreter& in);
// Needs realm.objectProto to be set, since Boolean.prototype inherits from it.
void installBooleanClass(Interpreter& in);
void installErrorClass(Interpreter& in);
void installAsBroadcaster(Interpreter& in);
void installArrayClass(Interpreter& in);
void installStringClass(Interpreter& in);
void installMathObject(Interpreter& in);
void installMovieClipClass(Interpreter& in);
void installButtonClass(Interpreter& in);
void installDateClass(Interpreter& in);
void installGlobalFunctions(Interpreter& in);
void installKeyBuiltins(Interpreter& in);
void installMouseBuiltins(Interpreter& in);
void installStageBuiltins(Interpreter& in);
void installSelectionBuiltins(Interpreter& in);
void installXmlClasses(Interpreter& in);
void installGeometryClasses(Interpreter& in);
void installColorTransformClass(Interpreter& in);
void installTransformClass(Interpreter& in);
// Extends the realm's clipProto and silently adds nothing while that is null, so it must run after
// clipProto is set.
void installClipDisplayProperties(Interpreter& in);
void installColorClass(Interpreter& in);
void installLoadVarsClass(Interpreter& in);
void installClipLoading(Interpreter& in);
void installMovieClipLoaderClass(Interpreter& in);
void installFilterClasses(Interpreter& in);
void installSharedObjectClass(Interpreter& in);
void installSoundClass(Interpreter& in);
void installNetConnectionClass(Interpreter& in);
void installNetStreamClass(Interpreter& in);
void installVideoClass(Interpreter& in);
void installDrawingApi(Interpreter& in); // after the MovieClip class
void installSystemObject(Interpreter& in);
void installBitmapDataClass(Interpreter& in);
void installTextFormatClass(Interpreter& in);
void installTextFieldClass(Interpreter& in);
void installStyleSheetClass(Interpreter& in);
void installTextSnapshotClass(Interpreter& in);
void installNativeTable(Interpreter& in); // after every other built-in

// Makes _global, the root prototypes and every built-in.
void installBuiltins(Interpreter& in);

} // namespace swf::avm1
