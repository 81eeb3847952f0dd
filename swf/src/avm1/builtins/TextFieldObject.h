#pragma once

#include <memory>
#include <optional>
#include <string>

#include <swf/DisplayList.h>
#include <swf/text/TextFormat.h>

#include "../Object.h"

namespace swf::avm1 {

class Interpreter;

// A text field's live state as its definition starts it.
std::unique_ptr<input::EditField> makeFieldFor(Interpreter& in, const DisplayObject& object);
// MovieClip.createTextField: an empty field of the given box at a script depth.
Object* createTextField(Interpreter& in, Object* parent, const std::string& name, int depth, double x,
                        double y, double width, double height);
// duplicateMovieClip on a text field: a fresh field of the same definition
// placed as the original is, at a script depth.
Object* duplicateTextField(Interpreter& in, Object* field, const std::string& name, int depth);
// The display object of a text field's script object; null for anything else.
DisplayObject* textFieldDisplayObject(Interpreter& in, Object* field);
// Gives a new field's script object its listeners.
void initTextFieldObject(Interpreter& in, Object* field);
// The format a StyleSheet object gives a selector ("p", ".note"), if it has that style.
std::optional<text::TextFormat> styleSheetFormat(Interpreter& in, Object* sheet, const std::string& selector);

} // namespace swf::avm1
