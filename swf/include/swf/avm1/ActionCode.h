/*
 * Keeps one table of action names and byte values as a macro that takes another macro, X, and
 * applies it to each name and code pair. The enum below is made by passing in a macro that writes
 * enumerators; other code can include this header and pass its own macro to build something else
 * from the same pairs, since the table macro stays defined after the header ends. The two helpers
 * work on the byte behind an enumerator: one tells from its value whether a length follows in the
 * record, the other turns it into text. Nothing here holds state, so the calls need no order.
 */
#pragma once

#include <cstdint>
#include <string>

namespace swf::avm1 {

// Every action record code, named once: the interpreter dispatches on these,
// the tests' assembler writes them and warnings name them.
#define SWF_AVM1_ACTION_CODES(X)                                                                             \
    X(End, 0x00)                                                                                             \
    X(NextFrame, 0x04)                                                                                       \
    X(PrevFrame, 0x05)                                                                                       \
    X(Play, 0x06)                                                                                            \
    X(Stop, 0x07)                                                                                            \
    X(ToggleQuality, 0x08)                                                                                   \
    X(StopSounds, 0x09)                                                                                      \
    X(Add, 0x0A)                                                                                             \
    X(Subtract, 0x0B)                                                                                        \
    X(Multiply, 0x0C)                                                                                        \
    X(Divide, 0x0D)                                                                                          \
    X(Equals, 0x0E)                                                                                          \
    X(Less, 0x0F)                                                                                            \
    X(And, 0x10)                                                                                             \
    X(Or, 0x11)                                                                                              \
    X(Not, 0x12)                                                                                             \
    X(StringEquals, 0x13)                                                                                    \
    X(StringLength, 0x14)                                                                                    \
    X(StringExtract, 0x15)                                                                                   \
    X(Pop, 0x17)                                                                                             \
    X(ToInteger, 0x18)                                                                                       \
    X(GetVariable, 0x1C)                                                                                     \
    X(SetVariable, 0x1D)                                                                                     \
    X(SetTarget2, 0x20)                                                                                      \
    X(StringAdd, 0x21)                                                                                       \
    X(GetProperty, 0x22)                                                                                     \
    X(SetProperty, 0x23)                                                                                     \
    X(CloneSprite, 0x24)                                                                                     \
    X(RemoveSprite, 0x25)                                                                                    \
    X(Trace, 0x26)                                                                                           \
    X(StartDrag, 0x27)                                                                                       \
    X(EndDrag, 0x28)                                                                                         \
    X(StringLess, 0x29)                                                                                      \
    X(Throw, 0x2A)                                                                                           \
    X(CastOp, 0x2B)                                                                                          \
    X(ImplementsOp, 0x2C)                                                                                    \
    X(RandomNumber, 0x30)                                                                                    \
    X(MBStringLength, 0x31)                                                                                  \
    X(CharToAscii, 0x32)                                                                                     \
    X(AsciiToChar, 0x33)                                                                                     \
    X(GetTime, 0x34)                                                                                         \
    X(MBStringExtract, 0x35)                                                                                 \
    X(MBCharToAscii, 0x36)                                                                                   \
    X(MBAsciiToChar, 0x37)                                                                                   \
    X(Delete, 0x3A)                                                                                          \
    X(Delete2, 0x3B)                                                                                         \
    X(DefineLocal, 0x3C)                                                                                     \
    X(CallFunction, 0x3D)                                                                                    \
    X(Return, 0x3E)                                                                                          \
    X(Modulo, 0x3F)                                                                                          \
    X(NewObject, 0x40)                                                                                       \
    X(DefineLocal2, 0x41)                                                                                    \
    X(InitArray, 0x42)                                                                                       \
    X(InitObject, 0x43)                                                                                      \
    X(TypeOf, 0x44)                                                                                          \
    X(TargetPath, 0x45)                                                                                      \
    X(Enumerate, 0x46)                                                                                       \
    X(Add2, 0x47)                                                                                            \
    X(Less2, 0x48)                                                                                           \
    X(Equals2, 0x49)                                                                                         \
    X(ToNumber, 0x4A)                                                                                        \
    X(ToString, 0x4B)                                                                                        \
    X(PushDuplicate, 0x4C)                                                                                   \
    X(StackSwap, 0x4D)                                                                                       \
    X(GetMember, 0x4E)                                                                                       \
    X(SetMember, 0x4F)                                                                                       \
    X(Increment, 0x50)                                                                                       \
    X(Decrement, 0x51)                                                                                       \
    X(CallMethod, 0x52)                                                                                      \
    X(NewMethod, 0x53)                                                                                       \
    X(InstanceOf, 0x54)                                                                                      \
    X(Enumerate2, 0x55)                                                                                      \
    X(BitAnd, 0x60)                                                                                          \
    X(BitOr, 0x61)                                                                                           \
    X(BitXor, 0x62)                                                                                          \
    X(BitLShift, 0x63)                                                                                       \
    X(BitRShift, 0x64)                                                                                       \
    X(BitURShift, 0x65)                                                                                      \
    X(StrictEquals, 0x66)                                                                                    \
    X(Greater, 0x67)                                                                                         \
    X(StringGreater, 0x68)                                                                                   \
    X(Extends, 0x69)                                                                                         \
    X(GotoFrame, 0x81)                                                                                       \
    X(GetURL, 0x83)                                                                                          \
    X(StoreRegister, 0x87)                                                                                   \
    X(ConstantPool, 0x88)                                                                                    \
    X(WaitForFrame, 0x8A)                                                                                    \
    X(SetTarget, 0x8B)                                                                                       \
    X(GoToLabel, 0x8C)                                                                                       \
    X(WaitForFrame2, 0x8D)                                                                                   \
    X(DefineFunction2, 0x8E)                                                                                 \
    X(Try, 0x8F)                                                                                             \
    X(With, 0x94)                                                                                            \
    X(Push, 0x96)                                                                                            \
    X(Jump, 0x99)                                                                                            \
    X(GetURL2, 0x9A)                                                                                         \
    X(DefineFunction, 0x9B)                                                                                  \
    X(Call, 0x9E)                                                                                            \
    X(If, 0x9D)                                                                                              \
    X(GotoFrame2, 0x9F)

// The fixed uint8_t base means that a byte read from a movie can be cast to ActionCode even when
// no entry has that value: 0x16 is not in the table, yet the cast is well defined and keeps 0x16.
// A switch over this type therefore still needs a path for values without an enumerator. The base
// also limits the table, because an entry above 0xFF does not compile. As a scoped enum it keeps
// common names such as End, Play and Stop out of the namespace, and it does not turn into an
// integer without a cast.
enum class ActionCode : uint8_t {
// Turns one table entry into one enumerator, so X(GetVariable, 0x1C) becomes "GetVariable =
// 0x1C,". The comma belongs to the expansion because the table puts nothing between its entries;
// the one left after the last entry is allowed in an enum. The macro is needed for the next line
// only and is undefined right after it, so that it does not leak into the files that include this
// header.
#define SWF_AVM1_ACTION_ENUM(name, code) name = code,
    // Each value is written out in the table, so the order of entries does not matter: Call (0x9E)
    // stands before If (0x9D) and both keep their own codes. A new action needs only a new table
    // entry to appear here. A repeated name fails to compile, but a repeated code does not: the
    // two names would become equal enumerators, and the clash would show up only where both are
    // used as case labels of one switch.
    SWF_AVM1_ACTION_CODES(SWF_AVM1_ACTION_ENUM)
#undef SWF_AVM1_ACTION_ENUM
};

// Records from 0x80 up carry a 16-bit payload length.
constexpr bool hasPayload(ActionCode code) {
    // The test looks at the value alone and not at the table, so it also answers for codes that
    // have no name: 0x82 gives true and 0x16 gives false. That lets code walking a list of records
    // step over an action it does not know. The boundary itself counts as having a payload. For
    // example, Extends (0x69) is just its code byte, while GotoFrame (0x81) is followed by two
    // length bytes and then the payload, so a length of 2 makes a record of 5 bytes. The cast is
    // required because a scoped enum does not compare with an integer, and being unsigned it keeps
    // 0x96 at 150 rather than a negative number.
    return static_cast<uint8_t>(code) >= 0x80;
}

// The action's name ("GetVariable"), or "Unknown 0xNN" for a code no action has.
std::string actionName(uint8_t code);
// Lets callers that already hold an ActionCode ask for its name without a cast, while the byte
// version serves raw values from a movie. The two overloads do not compete: an integer never
// converts implicitly to a scoped enum, so actionName(0x1C) picks the byte version and
// actionName(ActionCode::GetVariable) picks this one, with the same text as the result. A value
// cast from a byte outside the table is accepted too and gets the "Unknown" form.
inline std::string actionName(ActionCode code) {
    // The cast is what selects the other overload. Passing code on unchanged would match this
    // function again and recurse without end. No value is lost, as uint8_t is the enum's own base
    // type.
    return actionName(static_cast<uint8_t>(code));
}

} // namespace swf::avm1
