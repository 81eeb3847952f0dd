#pragma once

#include <memory>
#include <string>

#include <swf/geometry/Text.h>
#include <swf/input/EditField.h>
#include <swf/text/Html.h>

namespace swf::text {

// The live state of a text field as its definition starts it: text (HTML
// read into formats when the definition says so), box, look, rules and the
// format new text takes. fontName is the name of the definition's font.
std::unique_ptr<input::EditField> makeEditField(const geometry::EditText& def, const std::string& fontName);

// Replaces a field's text with plain text in its new-text format, or with
// HTML read into formats.
void setFieldText(input::EditField& field, const std::u32string& text);
// keepWhiteRuns: text between tags made only of white space is kept (movies
// from version 8 on); otherwise it is dropped.
void setFieldHtml(input::EditField& field, const std::string& html, const StyleLookup& styles = {},
                  bool keepWhiteRuns = true);

} // namespace swf::text
