// Local shared objects on disk: the .sol layout around AMF0 values, all
// numbers big-endian.
#include "SolFormat.h"

#include <swf/Reader.h>

#include <bit>
#include <cstring>
#include <unordered_map>

#include "Interpreter.h"

namespace swf::avm1 {
namespace {

namespace Marker {
// The type byte in front of each value, fixed by AMF0: changing one makes stored files unreadable.
// SolWriter never emits Unsupported, StrictArray, Xml or TypedObject; SolReader takes them for
// files from other writers.
constexpr uint8_t Number = 0x00;
constexpr uint8_t Boolean = 0x01;
constexpr uint8_t String = 0x02;
constexpr uint8_t Object = 0x03;
constexpr uint8_t Null = 0x05;
constexpr uint8_t Undefined = 0x06;
constexpr uint8_t Reference = 0x07;
constexpr uint8_t EcmaArray = 0x08;
constexpr uint8_t ObjectEnd = 0x09;
constexpr uint8_t StrictArray = 0x0A;
constexpr uint8_t Date = 0x0B;
constexpr uint8_t LongString = 0x0C;
constexpr uint8_t Unsupported = 0x0D;
constexpr uint8_t Xml = 0x0F;
constexpr uint8_t TypedObject = 0x10;
} // namespace Marker

// Objects nested deeper than this are stored as undefined and refused when
// read, so neither a cycle of getters nor a crafted file can recurse without end.
constexpr int kMaxDepth = 64;
// References are 16-bit: past this many objects, the rest are written whole.
constexpr size_t kMaxReferences = 65535;

// Appends to one growing buffer. m_seen numbers objects in the order they are first written, and
// SolReader must number them in the same order for references to meet the right object, so one
// writer serves a whole body.
class SolWriter {
  public:
    void u8(uint8_t v) { m_out.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v >> 8));
        u8(static_cast<uint8_t>(v));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v >> 16));
        u16(static_cast<uint16_t>(v));
    }
    void f64(double d) {
        // The bit pattern is stored, not a rounded text form, so a number reads back exactly: 1.0
        // becomes 3F F0 and six zero bytes.
        auto bits = std::bit_cast<uint64_t>(d);
        u32(static_cast<uint32_t>(bits >> 32));
        u32(static_cast<uint32_t>(bits));
    }
    // A member name or short text: names longer than 16 bits allow are cut.
    void shortText(const std::string& s) {
        size_t n = std::min<size_t>(s.size(), 0xFFFF);
        u16(static_cast<uint16_t>(n));
        m_out.insert(m_out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void text(const std::string& s) {
        // 65535 bytes still fit the short form; from 65536 on the long form with a 32-bit length
        // is used, so a text value is not cut the way a name is.
        if (s.size() <= 0xFFFF) {
            u8(Marker::String);
            shortText(s);
        } else {
            u8(Marker::LongString);
            u32(static_cast<uint32_t>(s.size()));
            m_out.insert(m_out.end(), s.begin(), s.end());
        }
    }

    // The members a shared object keeps: enumerable own slots, not functions
    // or clips, read as stored (no getter runs while writing).
    static bool kept(const Object::Slot& slot) {
        if ((slot.flags & PropFlag::DontEnum) || slot.getter)
            return false;
        Object* o = slot.value.objectOrNull();
        return !o || (!o->isFunction() && !o->isClip());
    }

    void members(const Object* o, int depth) {
        for (const auto& slot : o->slots())
            if (kept(slot)) {
                shortText(slot.name);
                value(slot.value, depth);
            }
        // The list has no count, so an empty name and the end marker close it. An object without
        // kept members is 03 00 00 09.
        u16(0);
        u8(Marker::ObjectEnd);
    }

    // The depth is that of the container, and only objects add to it. encodeSol starts at 0, so an
    // object directly in the data is at depth 1, one at depth 64 is still written and one at 65
    // becomes undefined.
    void value(const Value& v, int depth) {
        switch (v.type()) {
        case ValueType::Undefined:
            u8(Marker::Undefined);
            return;
        case ValueType::Null:
            u8(Marker::Null);
            return;
        case ValueType::Boolean:
            u8(Marker::Boolean);
            u8(v.asBool() ? 1 : 0);
            return;
        case ValueType::Number:
            u8(Marker::Number);
            f64(v.asNumber());
            return;
        case ValueType::String:
            text(v.asString());
            return;
        case ValueType::Object:
            object(v.asObject(), depth + 1);
            return;
        }
    }

    void object(Object* o, int depth) {
        // This check comes before the object is numbered: the reader gives no index to an
        // undefined value, so numbering it here would shift the later references.
        if (depth > kMaxDepth || o->isFunction() || o->isClip()) {
            u8(Marker::Undefined);
            return;
        }
        // An object reached twice, or one that contains itself, ends here instead of being walked
        // again. If the first two members hold the same object, the second is stored as 07 00 00,
        // a reference to index 0.
        if (auto it = m_seen.find(o); it != m_seen.end()) {
            u8(Marker::Reference);
            u16(static_cast<uint16_t>(it->second));
            return;
        }
        // Numbered before its members are written, so a member pointing back at it finds it. The
        // index is the count of objects so far: the first gets 0, the last possible one 65534.
        if (m_seen.size() < kMaxReferences)
            m_seen.emplace(o, m_seen.size());
        switch (o->kind()) {
        case ObjectKind::Date:
            u8(Marker::Date);
            f64(o->primitive.isNumber() ? o->primitive.asNumber() : 0.0);
            u16(0); // time zone: unused
            return;
        case ObjectKind::Array:
            u8(Marker::EcmaArray);
            u32(o->elementCount());
            members(o, depth);
            return;
        default:
            u8(Marker::Object);
            members(o, depth);
            return;
        }
    }

    std::vector<uint8_t>& bytes() { return m_out; }

  private:
    std::vector<uint8_t> m_out;
    std::unordered_map<const Object*, size_t> m_seen;
};

// Failure is kept in the Reader and not in the returned values: a failed value() gives undefined,
// just like a stored undefined, so callers must test ok() before using a result. m_objects holds
// the objects in reading order, the counterpart of the writer's m_seen.
class SolReader {
  public:
    SolReader(Interpreter& in, std::span<const uint8_t> bytes) : m_in(in), m_r(bytes) {}

    uint16_t u16() {
        // The high byte is read in a statement of its own because C++ does not fix which operand
        // of | is evaluated first; with both reads in one expression the bytes could swap. u32 and
        // f64 do the same.
        uint16_t hi = m_r.u8();
        return static_cast<uint16_t>(hi << 8 | m_r.u8());
    }
    uint32_t u32() {
        uint32_t hi = u16();
        return hi << 16 | u16();
    }
    double f64() {
        uint64_t hi = u32();
        return std::bit_cast<double>(hi << 32 | u32());
    }
    std::string chars(size_t n) {
        auto span = m_r.take(n);
        return std::string(span.begin(), span.end());
    }
    std::string shortText() { return chars(u16()); }
    bool ok() const { return !m_r.failed(); }
    bool atEnd() const { return m_r.atEnd(); }
    Reader& reader() { return m_r; }

    // Members until the empty name and the end marker.
    bool members(Object* into, int depth) {
        while (ok()) {
            std::string name = shortText();
            // A member may itself have an empty name, so the next byte is peeked at without
            // consuming it. 00 00 09 ends the list, while 00 00 00 starts a number stored under
            // "".
            if (name.empty() && m_r.remaining() >= 1 && m_r.bytes()[m_r.position()] == Marker::ObjectEnd) {
                m_r.u8();
                return true;
            }
            // Checked before it is set, so a damaged value never becomes a member.
            Value v = value(depth);
            if (!ok())
                return false;
            m_in.set(into, name, std::move(v));
        }
        return false;
    }

    Value value(int depth) {
        // Each value costs one unit of the interpreter's charge, which bounds wide data as the
        // depth bounds nested data; a refused charge fails the read.
        if (depth > kMaxDepth || !m_in.charge(1)) {
            m_r.fail();
            return {};
        }
        uint8_t marker = m_r.u8();
        switch (marker) {
        case Marker::Number:
            return f64();
        case Marker::Boolean:
            return m_r.u8() != 0;
        case Marker::String:
            return shortText();
        case Marker::LongString:
            return chars(u32());
        case Marker::Null:
            return Value::null();
        case Marker::Undefined:
        case Marker::Unsupported:
            return {};
        case Marker::Reference: {
            uint16_t index = u16();
            // Only objects already begun can be referred to. The enclosing object counts, as it is
            // listed before its members are read.
            if (index >= m_objects.size()) {
                m_r.fail();
                return {};
            }
            return m_objects[index];
        }
        case Marker::Object:
        case Marker::TypedObject: {
            if (marker == Marker::TypedObject)
                shortText(); // the class's alias: read back as a plain object
            Object* o = m_in.makeObject();
            // Listed before its members for the sake of references back to it. The result of
            // members() can be ignored, since a failure stays in the reader and is seen through
            // ok().
            m_objects.push_back(o);
            members(o, depth + 1);
            return o;
        }
        case Marker::EcmaArray: {
            u32(); // the count: the members say it again
            Object* a = m_in.makeArray();
            m_objects.push_back(a);
            members(a, depth + 1);
            return a;
        }
        case Marker::StrictArray: {
            uint32_t count = u32();
            Object* a = m_in.makeArray();
            m_objects.push_back(a);
            // Each value takes a byte at least: a count past the file is a lie.
            if (count > m_r.remaining()) {
                m_r.fail();
                return {};
            }
            // Elements carry no names in this form, so their positions become the member names
            // "0", "1" and so on.
            for (uint32_t i = 0; i < count && ok(); ++i)
                m_in.set(a, std::to_string(i), value(depth + 1));
            return a;
        }
        case Marker::Date: {
            double ms = f64();
            // The time zone is dropped but must be read, or the next name would start two bytes
            // early.
            u16();
            Object* d = m_in.make(ObjectKind::Date, m_in.realm().dateProto);
            d->primitive = ms;
            m_objects.push_back(d);
            return d;
        }
        case Marker::Xml: {
            std::string text = chars(u32());
            // The constructor is looked up when the value is read; if the global object has none,
            // the bare text is returned.
            Object* ctor = m_in.get(m_in.global(), "XML").objectOrNull();
            return ctor ? m_in.construct(ctor, {Value(text)}) : Value(text);
        }
        default:
            // The length of an unknown type cannot be told, so there is no way to skip it and go
            // on.
            m_r.fail();
            return {};
        }
    }

  private:
    Interpreter& m_in;
    Reader m_r;
    std::vector<Object*> m_objects;
};

// All ten bytes are written, but decodeSol compares only the first four.
constexpr uint8_t kSignature[] = {'T', 'C', 'S', 'O', 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};

} // namespace

// The body is built apart because its length precedes it. Top-level members are not written
// through SolWriter::members: each is followed by a zero byte, no end marker closes them, and the
// data object itself takes no reference index.
std::vector<uint8_t> encodeSol(const std::string& name, Object* data) {
    SolWriter body;
    for (uint8_t b : kSignature)
        body.u8(b);
    body.shortText(name);
    body.u32(0); // AMF0
    for (const auto& slot : data->slots())
        if (SolWriter::kept(slot)) {
            body.shortText(slot.name);
            body.value(slot.value, 0);
            body.u8(0);
        }
    SolWriter file;
    file.u16(0x00BF);
    // The length leaves out the six bytes of this prefix. Name "a" with no members gives a body of
    // 10 + 3 + 4 = 17 bytes and a file of 23.
    file.u32(static_cast<uint32_t>(body.bytes().size()));
    file.bytes().insert(file.bytes().end(), body.bytes().begin(), body.bytes().end());
    // bytes() returns a reference, so without the move the whole buffer would be copied.
    return std::move(file.bytes());
}

bool decodeSol(Interpreter& in, std::span<const uint8_t> bytes, Object* into) {
    SolReader r(in, bytes);
    if (r.u16() != 0x00BF)
        return false;
    uint32_t length = r.u32();
    // The length must match exactly: a file with extra bytes at its end is refused like one cut
    // short.
    if (!r.ok() || length != r.reader().remaining())
        return false;
    auto signature = r.reader().take(sizeof kSignature);
    if (!r.ok() || std::memcmp(signature.data(), kSignature, 4) != 0)
        return false;
    // The stored name is read past, not compared with the name asked for.
    r.shortText();
    if (r.u32() != 0 || !r.ok())
        return false; // only AMF0 files are read
    // Members go to a scratch object first, so a file that fails halfway leaves no trace.
    Object* scratch = in.makeObject();
    while (r.ok() && !r.atEnd()) {
        std::string name = r.shortText();
        Value v = r.value(0);
        r.reader().u8(); // the byte after each member
        if (r.ok())
            in.set(scratch, name, std::move(v));
    }
    if (!r.ok())
        return false;
    // Reached only when every member was read. Members of the same name are overwritten, and
    // others already in the target stay.
    for (const auto& slot : scratch->slots())
        in.set(into, slot.name, slot.value);
    return true;
}

// One reader serves the whole run, so reference indexes go on from value to value: the second
// value can refer to an object inside the first.
std::vector<Value> decodeAmf0Values(Interpreter& in, std::span<const uint8_t> bytes) {
    SolReader r(in, bytes);
    std::vector<Value> values;
    while (r.ok() && !r.atEnd()) {
        Value v = r.value(0);
        if (r.ok())
            values.push_back(std::move(v));
    }
    return values;
}

} // namespace swf::avm1
