// flash.net.FileReference and FileReferenceList: the objects movies ask to
// pick, download and upload files. This player has no file dialog for movies
// and sends nothing anywhere: a dialog a movie opens is cancelled (its
// listeners hear onCancel after the calling script), and an upload without a
// chosen file fails at once.
#include "../Args.h"
#include "../Interpreter.h"
#include "../ScriptLoads.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

// A filter's text member, own or through its getter. A getter that throws
// leaves the filter without that member (the throw goes no further); a
// toString that throws ends the call.
enum class Text { Valid, Invalid, Thrown };

Text filterText(Interpreter& in, Object* filter, const char* name, bool required) {
    Object::Slot* slot = filter->findOwn(name);
    if (!slot)
        return required ? Text::Invalid : Text::Valid;
    Value v = slot->getter ? in.get(filter, name) : slot->value;
    if (in.takeThrown())
        return required ? Text::Invalid : Text::Valid;
    if (in.unwinding())
        return Text::Thrown;
    std::string text = in.toString(v);
    if (in.unwinding())
        return Text::Thrown;
    return text.empty() && required ? Text::Invalid : Text::Valid;
}

// browse()'s optional list of {description, extension[, macType]} filters:
// anything else given there, an empty list, or a filter without its own
// non-empty description and extension is refused.
Text checkFilters(Interpreter& in, const std::vector<Value>& args) {
    if (args.empty())
        return Text::Valid;
    Object* list = args[0].objectOrNull();
    if (!list || list->kind() != ObjectKind::Array || list->elementCount() == 0)
        return Text::Invalid;
    // The list is the movie's own: its length is charged, not trusted.
    if (!in.charge(list->elementCount()))
        return Text::Thrown;
    for (uint32_t i = 0; i < list->elementCount(); ++i) {
        Object* filter = in.get(list, std::to_string(i)).objectOrNull();
        if (!filter)
            return Text::Invalid;
        for (auto [name, required] :
             {std::pair{"description", true}, {"extension", true}, {"macType", false}}) {
            Text t = filterText(in, filter, name, required);
            if (t != Text::Valid)
                return t;
        }
    }
    return Text::Valid;
}

// The dialog's answer reaches the listeners once the calling script is done.
void cancelLater(Interpreter& in, Object* self) {
    in.loads().answerLater(self, "onCancel");
}

Value browse(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    Text t = checkFilters(in, args);
    if (t == Text::Thrown)
        return Value();
    if (t == Text::Invalid)
        return false;
    cancelLater(in, self);
    return true;
}

Value download(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self || !arg(args, 0).isString() || arg(args, 0).asString().empty())
        return false;
    cancelLater(in, self);
    return true;
}

// No file was ever chosen, so there is nothing to upload.
Value upload(Interpreter&, Object*, std::vector<Value>&) {
    return false;
}

Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

Value listCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    if (self)
        in.makeBroadcaster(self);
    return Value();
}

// A file reference is backed by the player; a list of them is not.
Value ctor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self)
        self->nativeBacked = true;
    return listCtor(in, self, args);
}

// What a chosen file would tell; no file is ever chosen here.
constexpr NativeProperty kFileProperties[] = {
    {"creationDate", nothing}, {"creator", nothing}, {"modificationDate", nothing},
    {"name", nothing},         {"size", nothing},    {"type", nothing},
};
constexpr NativeMethod kFileMethods[] = {
    {"browse", browse}, {"download", download}, {"upload", upload}, {"cancel", nothing}};
constexpr NativeMethod kListMethods[] = {{"browse", browse}};

} // namespace

void installFileReferenceClasses(Interpreter& in) {
    definePackageClass(in, "flash.net", "FileReference",
                       {.constructor = ctor, .methods = kFileMethods, .properties = kFileProperties});
    definePackageClass(in, "flash.net", "FileReferenceList",
                       {.constructor = listCtor, .methods = kListMethods});
}

} // namespace swf::avm1
