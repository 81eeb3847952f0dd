#include <swf/media/Amf0.h>

#include <swf/Reader.h>

#include "BigEndian.h"

namespace swf::media {
namespace {

// The type markers of the encoding.
enum Marker : uint8_t {
    kNumber = 0,
    kBoolean = 1,
    kString = 2,
    kObject = 3,
    kNull = 5,
    kUndefined = 6,
    kReference = 7,
    kEcmaArray = 8,
    kObjectEnd = 9,
    kStrictArray = 10,
    kDate = 11,
    kLongString = 12,
    kUnsupported = 13,
    kXmlDocument = 15,
    kTypedObject = 16,
};

class AmfReader {
  public:
    explicit AmfReader(std::span<const uint8_t> bytes) : m_r(bytes) {}

    bool atEnd() const { return m_r.atEnd(); }

    // False on damage; the reader is then spent.
    bool value(AmfValue& out, int depth) {
        if (depth > Amf0::kMaxDepth || ++m_count > Amf0::kMaxValues)
            return fail();
        uint8_t marker = m_r.u8();
        switch (marker) {
        case kNumber:
            out.type = AmfValue::Type::Number;
            out.number = readBigEndianDouble(m_r);
            break;
        case kBoolean:
            out.type = AmfValue::Type::Boolean;
            out.boolean = m_r.u8() != 0;
            break;
        case kString:
            out.type = AmfValue::Type::String;
            out.text = text(readBigEndian(m_r, 2));
            break;
        case kLongString:
        case kXmlDocument:
            out.type = AmfValue::Type::String;
            out.text = text(readBigEndian(m_r, 4));
            break;
        case kTypedObject:
            text(readBigEndian(m_r, 2)); // the class name; the members are what scripts see
            [[fallthrough]];
        case kObject:
            out.type = AmfValue::Type::Object;
            return members(out, depth);
        case kEcmaArray:
            out.type = AmfValue::Type::Object;
            readBigEndian(m_r, 4); // a count hint; the end marker is what ends it
            return members(out, depth);
        case kStrictArray: {
            out.type = AmfValue::Type::Array;
            uint32_t count = readBigEndian(m_r, 4);
            // Each item takes a byte at least: a count beyond the bytes left
            // is damage, and one beyond the cap is refused before any is made.
            if (count > m_r.remaining() || m_count + count > Amf0::kMaxValues)
                return fail();
            out.items.resize(count);
            for (AmfValue& item : out.items)
                if (!value(item, depth + 1))
                    return false;
            break;
        }
        case kDate:
            out.type = AmfValue::Type::Date;
            out.number = readBigEndianDouble(m_r);
            m_r.skip(2); // a time zone, which readers ignore
            break;
        case kNull:
            out.type = AmfValue::Type::Null;
            break;
        case kUndefined:
        case kUnsupported:
            out.type = AmfValue::Type::Undefined;
            break;
        case kReference:
            // A second mention of an earlier object; copying it could grow
            // without bound, so it reads as undefined.
            m_r.skip(2);
            out.type = AmfValue::Type::Undefined;
            break;
        default:
            return fail(); // the AMF3 switch and unknown markers
        }
        return !m_r.failed();
    }

  private:
    bool fail() {
        m_r.fail();
        return false;
    }

    std::string text(uint32_t length) {
        std::span<const uint8_t> b = m_r.take(length);
        return std::string(b.begin(), b.end());
    }

    // Named members up to the empty name and the end marker.
    bool members(AmfValue& out, int depth) {
        while (!m_r.failed()) {
            std::string name = text(readBigEndian(m_r, 2));
            if (name.empty() && !m_r.atEnd() && m_r.bytes()[m_r.position()] == kObjectEnd) {
                m_r.u8();
                return !m_r.failed();
            }
            AmfValue member;
            if (!value(member, depth + 1))
                return false;
            out.members.emplace_back(std::move(name), std::move(member));
        }
        return false;
    }

    Reader m_r;
    size_t m_count = 0;
};

} // namespace

std::optional<AmfMessage> Amf0::readMessage(std::span<const uint8_t> bytes) {
    AmfReader reader(bytes);
    AmfValue name;
    if (!reader.value(name, 0) || name.type != AmfValue::Type::String)
        return std::nullopt;
    AmfMessage message{std::move(name.text), {}};
    while (!reader.atEnd()) {
        AmfValue arg;
        if (!reader.value(arg, 0))
            break; // the damaged value and what follows are left out
        message.args.push_back(std::move(arg));
    }
    return message;
}

} // namespace swf::media
