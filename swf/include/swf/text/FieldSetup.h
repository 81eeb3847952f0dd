#pragma once

#include <memory>
#include <string>

#include <swf/geometry/Font.h>
#include <swf/geometry/Text.h>
#include <swf/input/EditField.h>
#include <swf/text/Html.h>

namespace swf::text {

// The live state of a text field as its definition starts it: text (HTML
// read into formats when the definition says so), box, look, rules and the
// format new text takes. font is the definition's font (null when none):
// its name is the new text's, and so are its bold and italic styles in a
// field that is not HTML.
std::unique_ptr<input::EditField> makeEditField(const geometry::EditText& def, const geometry::Font* font);

// Replaces a field's text with plain text in its new-text format, or with
// HTML read into formats.
void setFieldText(input::EditField& field, const std::u32string& text);
// HTML is read by the rules of the movie's version: before version 8, text
// between tags made only of white space is dropped and FONT's KERNING is ignored.
void setFieldHtml(input::EditField& field, const std::string& html, const StyleLookup& styles = {},
                  int swfVersion = 8);

} // namespace swf::text
