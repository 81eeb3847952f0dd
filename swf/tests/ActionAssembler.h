#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <swf/avm1/ActionCode.h>
#include <vector>

namespace swf::tests {

// Writes action records for tests: one call per record, so a test reads like
// the script it stands for.
class ActionAssembler {
  public:
    using ActionCode = swf::avm1::ActionCode;

    ActionAssembler& op(ActionCode code) {
        m_bytes.push_back(static_cast<uint8_t>(code));
        return *this;
    }
    // A record with a payload: code, u16 length, payload.
    ActionAssembler& record(ActionCode code, const std::vector<uint8_t>& payload) {
        m_bytes.push_back(static_cast<uint8_t>(code));
        m_bytes.push_back(static_cast<uint8_t>(payload.size() & 0xff));
        m_bytes.push_back(static_cast<uint8_t>(payload.size() >> 8));
        m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
        return *this;
    }
    // Push records of one value each.
    ActionAssembler& str(const std::string& s) {
        std::vector<uint8_t> p{0}; // type 0: string
        p.insert(p.end(), s.begin(), s.end());
        p.push_back(0);
        return record(ActionCode::Push, p);
    }
    ActionAssembler& num(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        std::vector<uint8_t> p{6}; // type 6: double, high 32 bits first, each little-endian
        for (int half : {1, 0})
            for (int i = 0; i < 4; ++i)
                p.push_back(static_cast<uint8_t>(bits >> (32 * half + 8 * i)));
        return record(ActionCode::Push, p);
    }
    ActionAssembler& i32(int32_t v) {
        std::vector<uint8_t> p{7}; // type 7: integer
        for (int i = 0; i < 4; ++i)
            p.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return record(ActionCode::Push, p);
    }
    ActionAssembler& undef() { return record(ActionCode::Push, {3}); }
    ActionAssembler& null() { return record(ActionCode::Push, {2}); }
    ActionAssembler& boolean(bool b) { return record(ActionCode::Push, {5, static_cast<uint8_t>(b)}); }
    ActionAssembler& reg(uint8_t r) { return record(ActionCode::Push, {4, r}); }
    ActionAssembler& trace() { return op(ActionCode::Trace); }
    ActionAssembler& raw(const std::vector<uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // function name(params) { body } as a DefineFunction record and its body.
    ActionAssembler& defineFunction(const std::string& name, const std::vector<std::string>& params,
                                    const std::vector<uint8_t>& body) {
        std::vector<uint8_t> p(name.begin(), name.end());
        p.push_back(0);
        p.push_back(static_cast<uint8_t>(params.size()));
        p.push_back(0);
        for (const auto& param : params) {
            p.insert(p.end(), param.begin(), param.end());
            p.push_back(0);
        }
        p.push_back(static_cast<uint8_t>(body.size() & 0xff)); // code size
        p.push_back(static_cast<uint8_t>(body.size() >> 8));
        return record(ActionCode::DefineFunction, p).raw(body);
    }
    size_t size() const { return m_bytes.size(); }
    // The block with its End action.
    std::vector<uint8_t> end() const {
        auto b = m_bytes;
        b.push_back(0);
        return b;
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

  private:
    std::vector<uint8_t> m_bytes;
};

} // namespace swf::tests
