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
// keepWhiteRuns: text between tags made only of white space is kept (movies
// from version 8 on); otherwise it is dropped.
void setFieldHtml(input::EditField& field, const std::string& html, const StyleLookup& styles = {},
                  bool keepWhiteRuns = true);

} // namespace swf::text
