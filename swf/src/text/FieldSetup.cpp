#include <swf/text/FieldSetup.h>

#include <algorithm>
#include <cmath>

#include "../avm1/Text.h"

namespace swf::text {

std::unique_ptr<input::EditField> makeEditField(const geometry::EditText& def, const geometry::Font* font) {
    auto field = std::make_unique<input::EditField>();
    field->editable = !def.readOnly;
    field->selectable = !def.noSelect;
    field->variable = def.variable;
    field->editor.setMaxChars(def.maxLength);
    field->editor.setMultiline(def.multiline);
    field->editor.setPassword(def.password);
    TextFieldState& s = field->text;
    s.bounds = def.bounds;
    s.wordWrap = def.wordWrap;
    // The border flag draws both a black border and a white background.
    s.border = def.border;
    s.background = def.border;
    s.html = def.html;
    s.embedFonts = def.useOutlines;
    s.fontId = def.hasFont ? def.fontId : 0;
    s.autoSize = def.autoSize ? AutoSize::Left : AutoSize::None;
    TextFormat& f = s.newFormat;
    if (font && !font->name.empty())
        f.font = font->name;
    else if (!def.fontClass.empty())
        f.font = def.fontClass;
    // A plain field's text takes its font's style; HTML says its own.
    if (font && !def.html) {
        f.bold = font->bold;
        f.italic = font->italic;
    }
    f.size = def.height / 20.0;
    f.color = (uint32_t{def.color.r} << 16) | (uint32_t{def.color.g} << 8) | def.color.b;
    static const char* const kAlign[] = {"left", "right", "center", "justify"};
    f.align = kAlign[std::clamp(def.align, 0, 3)];
    // The tag's margins and indent become the whole pixels a format holds,
    // as a script's value does; its leading keeps its twips, lines stand on them.
    f.leftMargin = std::nearbyint(def.leftMargin / 20.0);
    f.rightMargin = std::nearbyint(def.rightMargin / 20.0);
    f.indent = std::nearbyint(def.indent / 20.0);
    f.leading = def.leading / 20.0;
    if (def.html) {
        setFieldHtml(*field, def.source, {}, def.swfVersion > 0 ? def.swfVersion : 8);
    } else {
        std::string plain = def.text;
        std::replace(plain.begin(), plain.end(), '\n', '\r');
        auto chars = avm1::decodeUtf8(plain);
        setFieldText(*field, std::u32string(chars.begin(), chars.end()));
    }
    return field;
}

void setFieldText(input::EditField& field, const std::u32string& text) {
    field.editor.setText(text);
    // Sized from what the editor holds after setText(), not from the argument, so there is one
    // format per character even if the two differ. Earlier formatting is dropped.
    field.text.formats.assign(field.editor.text().size(), field.text.newFormat);
    ++field.revision;
}

void setFieldHtml(input::EditField& field, const std::string& html, const StyleLookup& styles,
                  int swfVersion) {
    HtmlOptions options;
    options.keepWhiteRuns = swfVersion >= 8;
    options.readKerning = swfVersion >= 8;
    options.multiline = field.editor.multiline();
    options.condenseWhite = field.text.condenseWhite;
    options.styles = styles;
    // Paragraphs of markup are set from the left unless they say otherwise:
    // movies before version 8 take that for every paragraph, later ones only
    // when the markup is empty, keeping the field's alignment for text.
    if (swfVersion < 8 || html.empty())
        field.text.newFormat.align = "left";
    StyledText styled = parseHtml(html, field.text.newFormat, options);
    field.editor.setText(styled.text);
    field.text.formats = std::move(styled.formats);
    field.text.formats.fit(field.editor.text().size(), field.text.newFormat);
    ++field.revision;
}

} // namespace swf::text
