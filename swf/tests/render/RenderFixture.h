/*
 * Builds SWF records byte by byte and draws them, so that render tests need no files. The style
 * helpers return encoded records, which go into a ShapeBody's style arrays; the shape collects
 * drawing steps and encodes them into a tag body. A Scene takes such bodies into its dictionary,
 * places characters on a display list and renders to an image, which pixelNear then checks.
 * Characters have to be defined before they are placed, because placing looks them up at once.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/render/Renderer.h>
#include <swf/testing/BitWriter.h>

namespace swf::render::test {

using swf::testing::BitWriter;

// Fill and line style records, encoded as a shape of the given version wants them.
inline std::vector<uint8_t> solidFill(Rgba c, int version = 3) {
    BitWriter w;
    w.u8(0x00);
    // Shapes before version 3 store colours without alpha, so c.a is dropped for them.
    version >= 3 ? w.rgba(c) : w.rgb(c);
    return w.data();
}

struct Stop {
    uint8_t ratio;
    Rgba color;
};

// type 0x10 linear, 0x12 radial, 0x13 focal; spread 0 pad, 1 reflect, 2 repeat; interp 1 = linear RGB.
inline std::vector<uint8_t> gradientFill(uint8_t type, const Matrix& m, std::initializer_list<Stop> stops,
                                         int spread = 0, int interp = 0, double focal = 0) {
    BitWriter w;
    w.u8(type).matrix(m);
    // Spread takes the top two bits, interpolation the next two and the stop count the low four:
    // reflect, linear RGB and two stops give 0x40 | 0x10 | 2 = 0x52. More than 15 stops would
    // spill into the interpolation bits.
    w.u8(static_cast<uint8_t>((spread << 6) | (interp << 4) | stops.size()));
    for (const Stop& s : stops)
        w.u8(s.ratio).rgba(s.color);
    // Only the focal type has this trailing field; written for another type, it would be read as
    // the start of the next record.
    if (type == 0x13)
        w.fixed8(focal);
    return w.data();
}

inline std::vector<uint8_t> bitmapFill(uint8_t type, uint16_t bitmapId, const Matrix& m) {
    BitWriter w;
    w.u8(type).u16(bitmapId).matrix(m);
    return w.data();
}

inline std::vector<uint8_t> lineStyle(uint16_t width, Rgba c, int version = 3) {
    BitWriter w;
    w.u16(width);
    version >= 3 ? w.rgba(c) : w.rgb(c);
    return w.data();
}

// LINESTYLE2: caps 0 round, 1 none, 2 square; join 0 round, 1 bevel, 2 miter.
inline std::vector<uint8_t> lineStyle2(uint16_t width, Rgba c, int cap, int join, bool noHScale = false,
                                       bool noVScale = false, const std::vector<uint8_t>* fill = nullptr) {
    BitWriter w;
    w.u16(width);
    // Start cap, join, has-fill, the two no-scale flags, pixel hinting, five reserved bits and
    // no-close. With the end cap below they make 16 bits, so the next field starts on a byte
    // boundary.
    w.ub(cap, 2).ub(join, 2).ub(fill ? 1 : 0, 1).ub(noHScale, 1).ub(noVScale, 1).ub(0, 1).ub(0, 5).ub(0, 1);
    w.ub(cap, 2);
    // The miter limit is present only for miter joins.
    if (join == 2)
        w.fixed8(3);
    // A fill takes the place of the colour, so c is ignored when one is given.
    if (fill)
        w.bytes(*fill);
    else
        w.rgba(c);
    return w.data();
}

// SHAPEWITHSTYLE records with absolute coordinates and any style records.
class ShapeBody {
  public:
    // The version affects only body() and tagCode(). Style records are copied as they are, so
    // encode them for the same version, for example with solidFill(c, 1) for version 1.
    explicit ShapeBody(int version = 3) : m_version(version) {}
    // Styles are numbered from 1 in the order they are added here; index 0 means no style.
    std::vector<std::vector<uint8_t>> fills;
    std::vector<std::vector<uint8_t>> lines;

    ShapeBody& styles(int fill0, int fill1, int line) {
        m_ops.push_back({Op::Style, 0, 0, 0, 0, fill0, fill1, line});
        return *this;
    }
    ShapeBody& moveTo(int x, int y) {
        m_ops.push_back({Op::Move, x, y});
        return *this;
    }
    ShapeBody& lineTo(int x, int y) {
        m_ops.push_back({Op::Line, x, y});
        return *this;
    }
    ShapeBody& curveTo(int cx, int cy, int x, int y) {
        // OpRec holds the end point before the control point, the reverse of this method's
        // parameters.
        m_ops.push_back({Op::Curve, x, y, cx, cy});
        return *this;
    }
    // A new-styles record bringing in these arrays.
    ShapeBody& newStyles(std::vector<std::vector<uint8_t>> f, std::vector<std::vector<uint8_t>> l) {
        // Style indices used after this record count from 1 again, in the new arrays.
        m_ops.push_back({Op::NewStyles});
        m_ops.back().newFills = std::move(f);
        m_ops.back().newLines = std::move(l);
        return *this;
    }
    // A clockwise rectangle with `fill` on its inside (the fillStyle1 side).
    ShapeBody& rect(int x0, int y0, int x1, int y1, int fill, int line = 0) {
        styles(0, fill, line).moveTo(x0, y0).lineTo(x1, y0).lineTo(x1, y1).lineTo(x0, y1).lineTo(x0, y0);
        return *this;
    }

    // Styles then records (a SHAPE when withStyles is false).
    std::vector<uint8_t> encode(bool withStyles = true) const {
        BitWriter w;
        if (withStyles)
            writeArrays(w, fills, lines);
        // Eight bits per index, so styles up to 255 can be selected.
        unsigned fb = 8, lb = 8;
        w.ub(fb, 4).ub(lb, 4);
        int x = 0, y = 0;
        for (const OpRec& op : m_ops) {
            switch (op.kind) {
            case Op::Style:
                // The line, fill1 and fill0 flags are all set, so each style step replaces all
                // three and a 0 switches that one off.
                w.ub(0, 1).ub(0, 1).ub(1, 1).ub(1, 1).ub(1, 1).ub(0, 1);
                w.ub(op.fill0, fb).ub(op.fill1, fb).ub(op.line, lb);
                break;
            case Op::NewStyles:
                w.ub(0, 1).ub(1, 1).ub(0, 4);
                writeArrays(w, op.newFills, op.newLines);
                // The index widths follow the new arrays in the record and have to be written
                // again.
                w.ub(fb, 4).ub(lb, 4);
                break;
            case Op::Move:
                // Moves are measured from the shape's origin, not from the pen. x and y keep the
                // pen position because the edges below are stored as differences.
                w.ub(0, 1).ub(0, 4).ub(1, 1).ub(20, 5).sb(op.x, 20).sb(op.y, 20);
                x = op.x;
                y = op.y;
                break;
            case Op::Line:
                // The format stores the bit count less two, so 15 means 17-bit deltas: one edge
                // can span -65536 to 65535 twips per axis.
                w.ub(1, 1).ub(1, 1).ub(15, 4).ub(1, 1).sb(op.x - x, 17).sb(op.y - y, 17);
                x = op.x;
                y = op.y;
                break;
            case Op::Curve:
                w.ub(1, 1).ub(0, 1).ub(15, 4);
                // The control point is relative to the pen and the end point to the control point.
                // From (100,0) via (200,50) to (100,100) this writes 100, 50, -100, 50.
                w.sb(op.cx - x, 17).sb(op.cy - y, 17).sb(op.x - op.cx, 17).sb(op.y - op.cy, 17);
                x = op.x;
                y = op.y;
                break;
            }
        }
        // Six zero bits are the end-of-shape record.
        w.ub(0, 6);
        return w.data();
    }

    // A whole DefineShape body (character id first). Tag code by version.
    // flags4 is DefineShape4's flags byte (0x04: non-zero winding fills).
    std::vector<uint8_t> body(uint16_t id, const Rect& bounds, uint8_t flags4 = 0) const {
        BitWriter w;
        w.u16(id).rect(bounds);
        // Version 4 adds a second rectangle for the bounds without strokes; the same bounds serve
        // for both.
        if (m_version == 4)
            w.rect(bounds).u8(flags4);
        w.bytes(encode());
        return w.data();
    }
    uint16_t tagCode() const { return m_version == 1 ? 2 : m_version == 2 ? 22 : m_version == 3 ? 32 : 83; }

  private:
    void writeArrays(BitWriter& w, const std::vector<std::vector<uint8_t>>& f,
                     const std::vector<std::vector<uint8_t>>& l) const {
        // Keep each array under 255 styles: the format uses 0xff to announce a longer count, which
        // is not written here.
        w.u8(static_cast<uint8_t>(f.size()));
        for (const auto& s : f)
            w.bytes(s);
        w.u8(static_cast<uint8_t>(l.size()));
        for (const auto& s : l)
            w.bytes(s);
    }
    enum class Op { Style, NewStyles, Move, Line, Curve };
    struct OpRec {
        Op kind;
        int x = 0, y = 0, cx = 0, cy = 0;
        int fill0 = 0, fill1 = 0, line = 0;
        std::vector<std::vector<uint8_t>> newFills{};
        std::vector<std::vector<uint8_t>> newLines{};
    };
    int m_version;
    std::vector<OpRec> m_ops;
};

// A dictionary and display list built by hand, drawn at 1 pixel per 20 twips.
class Scene {
  public:
    void define(uint16_t id, uint16_t tagCode, std::vector<uint8_t> body) {
        m_bodies.push_back(std::move(body));
        m_dictionary.define(CharacterDef{id, tagCode, m_bodies.back()});
    }
    // A tag that adds to a character defined before it (DefineButtonCxform, ...).
    void attach(uint16_t id, uint16_t tagCode, std::vector<uint8_t> body) {
        m_bodies.push_back(std::move(body));
        m_dictionary.attach(CharacterDef{id, tagCode, m_bodies.back()});
    }
    void setJpegTables(std::vector<uint8_t> tables) {
        m_bodies.push_back(std::move(tables));
        m_dictionary.setJpegTables(m_bodies.back());
    }
    DisplayObject& place(uint16_t depth, uint16_t id, const Matrix& m = {}) {
        return place(m_list, depth, id, m);
    }
    DisplayObject& place(DisplayList& list, uint16_t depth, uint16_t id, const Matrix& m = {}) {
        // Only the four fields below are set. The returned reference lets a test fill in others,
        // such as a colour transform.
        DisplayObject& o = list.objects()[depth];
        o.depth = depth;
        o.characterId = id;
        o.character = m_dictionary.find(id);
        o.matrix = m;
        return o;
    }
    DisplayList& list() { return m_list; }
    const Dictionary& dictionary() const { return m_dictionary; }

    QImage render(int width = 100, int height = 100, QColor background = Qt::white) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        // Edges are ordered left, right, top, bottom. A width of 100 pixels gives 2000 twips, and
        // as stage and image have equal proportions, ShowAll leaves no borders.
        Rect stage{0, width * 20, 0, height * 20};
        m_renderer.draw(painter, m_list, m_dictionary,
                        stageTransform(stage, QSizeF(width, height), ScaleMode::ShowAll));
        // Painting has to end before the image is converted and returned.
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    Renderer& renderer() { return m_renderer; }

  private:
    // A deque leaves its elements in place as it grows, so references to earlier bodies stay
    // valid. Declared ahead of the dictionary, it is also destroyed after it.
    std::deque<std::vector<uint8_t>> m_bodies;
    Dictionary m_dictionary;
    DisplayList m_list;
    // Shared by successive render() calls, so anything it retains carries over from one to the
    // next.
    Renderer m_renderer;
};

inline Matrix translate(double x, double y) {
    // The offset is in twips: 20 moves by one pixel in Scene::render.
    return Matrix{1, 0, 0, 1, x, y};
}
inline Matrix scale(double sx, double sy, double x = 0, double y = 0) {
    return Matrix{sx, 0, 0, sy, x, y};
}

inline ::testing::AssertionResult pixelNear(const QImage& image, int x, int y, QColor expected,
                                            int tolerance = 3) {
    QColor got = image.pixelColor(x, y);
    // The worst single channel decides, alpha included; differences do not add up across channels.
    int diff = std::max({std::abs(got.red() - expected.red()), std::abs(got.green() - expected.green()),
                         std::abs(got.blue() - expected.blue()), std::abs(got.alpha() - expected.alpha())});
    if (diff <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << got.name(QColor::HexArgb).toStdString()
           << ", expected " << expected.name(QColor::HexArgb).toStdString();
}

} // namespace swf::render::test
