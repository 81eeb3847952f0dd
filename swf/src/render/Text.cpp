/*
 * Decodes the bodies of static and editable text tags into plain structs. Both parsers walk the
 * body once, in stored order, with a Reader, so a field that is present must be consumed even when
 * its value is dropped, or the later ones would be misread. Truncated input raises no error:
 * static text keeps the runs completed before the cut. Edit text flagged as HTML goes through
 * htmlToPlain, which keeps line breaks and drops the markup.
 */
#include <swf/render/Text.h>

#include <swf/Reader.h>

namespace swf::render {

StaticText parseStaticText(uint16_t tagCode, std::span<const uint8_t> body) {
    StaticText text;
    Reader reader(body);
    reader.u16(); // character id
    Rect r = reader.rect();
    text.bounds = QRectF(r.xMin, r.yMin, r.width(), r.height());
    text.matrix = reader.matrix();
    unsigned glyphBits = reader.u8();
    unsigned advanceBits = reader.u8();
    // These are the bit widths of each glyph index and advance below. A width above 32 gives text
    // with bounds and matrix but no runs.
    if (glyphBits > 32 || advanceBits > 32)
        return text;
    TextRun current;
    while (!reader.failed()) {
        uint8_t flags = reader.u8();
        if (reader.failed() || flags == 0)
            break;
        // Starting from the previous state lets font, colour, height and position carry over
        // unless a flag replaces them.
        TextRun run = current;
        run.glyphs.clear();
        if (flags & 0x08)
            run.fontId = reader.u16();
        if (flags & 0x04)
            run.color = tagCode == 33 ? reader.rgba() : reader.rgb();
        if (flags & 0x01)
            run.x = reader.s16();
        if (flags & 0x02)
            run.y = reader.s16();
        // Height shares the font flag but is stored after the position, so it cannot be read along
        // with the font id.
        if (flags & 0x08)
            run.height = reader.u16();
        unsigned count = reader.u8();
        for (unsigned i = 0; i < count && !reader.failed(); ++i) {
            TextRun::Glyph g;
            g.index = reader.ub(glyphBits);
            g.advance = reader.sb(advanceBits);
            run.glyphs.push_back(g);
        }
        if (reader.failed())
            break;
        // The next run starts where this one's advances end unless it moves.
        current = run;
        // From x = 100, advances of 50 and 60 start the next run at 210.
        for (const auto& g : run.glyphs)
            current.x += g.advance;
        text.runs.push_back(std::move(run));
    }
    return text;
}

QString htmlToPlain(const QString& html) {
    QString out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        QChar c = html[i];
        if (c == '<') {
            qsizetype end = html.indexOf('>', i);
            // An unclosed tag drops the rest of the text.
            if (end < 0)
                break;
            QString tag = html.mid(i + 1, end - i - 1).trimmed().toLower();
            if (tag.startsWith("br") || tag == "/p" || tag == "/li")
                out += '\n';
            i = end;
        } else if (c == '&') {
            // The nearest semicolon ends the name. A name outside the table leaves i alone, so
            // only the ampersand is copied here and the rest follows as ordinary text: &#65; stays
            // as written.
            qsizetype end = html.indexOf(';', i);
            QString entity = end > i ? html.mid(i + 1, end - i - 1) : QString();
            static const std::pair<const char*, QChar> kEntities[] = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", QChar(0xa0)}};
            bool done = false;
            for (const auto& [name, ch] : kEntities) {
                if (entity == QLatin1String(name)) {
                    out += ch;
                    i = end;
                    done = true;
                    break;
                }
            }
            if (!done)
                out += c;
        } else {
            out += c;
        }
    }
    while (out.endsWith('\n'))
        out.chop(1);
    return out;
}

EditText parseEditText(std::span<const uint8_t> body, int swfVersion) {
    EditText e;
    Reader reader(body);
    reader.u16(); // character id
    Rect r = reader.rect();
    e.bounds = QRectF(r.xMin, r.yMin, r.width(), r.height());
    uint8_t f1 = reader.u8();
    uint8_t f2 = reader.u8();
    bool hasText = f1 & 0x80;
    e.wordWrap = f1 & 0x40;
    e.multiline = f1 & 0x20;
    e.password = f1 & 0x10;
    bool hasColor = f1 & 0x04;
    bool hasMaxLength = f1 & 0x02;
    e.hasFont = f1 & 0x01;
    bool hasFontClass = f2 & 0x80;
    bool hasLayout = f2 & 0x20;
    e.border = f2 & 0x08;
    e.html = f2 & 0x02;
    e.useOutlines = f2 & 0x01;
    if (e.hasFont)
        e.fontId = reader.u16();
    if (hasFontClass)
        e.fontClass = QString::fromStdString(reader.cString());
    // Either kind of font reference is followed by the same single height field.
    if (e.hasFont || hasFontClass)
        e.height = reader.u16();
    if (hasColor)
        e.color = reader.rgba();
    if (hasMaxLength)
        reader.u16();
    if (hasLayout) {
        e.align = reader.u8();
        e.leftMargin = reader.u16();
        e.rightMargin = reader.u16();
        e.indent = reader.u16();
        e.leading = reader.s16();
    }
    reader.cString(); // variable name
    if (hasText) {
        std::string raw = reader.cString();
        // Movies before version 6 store text in a local code page; Latin-1 is the common case.
        QString s = swfVersion >= 6 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        // Pairs go first so that CRLF becomes one newline; replacing a lone CR first would make
        // two.
        s.replace("\r\n", "\n");
        s.replace('\r', '\n');
        e.text = e.html ? htmlToPlain(s) : s;
    }
    if (reader.failed() && e.text.isEmpty())
        e.text.clear();
    return e;
}

} // namespace swf::render
