#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace swf::avm1 {

class Object;

// DefineFunction2 flag bits, first byte then second byte.
namespace PreloadFlag {
inline constexpr uint16_t This = 0x0001;
inline constexpr uint16_t SuppressThis = 0x0002;
inline constexpr uint16_t Arguments = 0x0004;
inline constexpr uint16_t SuppressArguments = 0x0008;
inline constexpr uint16_t Super = 0x0010;
inline constexpr uint16_t SuppressSuper = 0x0020;
inline constexpr uint16_t Root = 0x0040;
inline constexpr uint16_t Parent = 0x0080;
inline constexpr uint16_t Global = 0x0100;
} // namespace PreloadFlag

using ConstantPool = std::vector<std::string>;

// A function a script defined: its body (bytes of the loaded movie, which
// outlives the interpreter), parameters and the scope it closes over.
struct ScriptFunction {
    std::span<const uint8_t> body;
    std::string name;
    std::vector<std::string> params;
    std::vector<uint8_t> paramRegisters; // DefineFunction2: 0 = by name
    bool isFunction2 = false;
    uint8_t registerCount = 0;
    uint16_t flags = 0;
    int version = 0;
    std::shared_ptr<const ConstantPool> pool;
    std::vector<Object*> scopes; // outermost first
    Object* target = nullptr;    // the timeline it was defined on
};

} // namespace swf::avm1
