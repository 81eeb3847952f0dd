#pragma once

#include <cstdint>
#include <string>

namespace glidebar {

// An error as the host receives it: number, source and description, in the
// platform's numbering (6 overflow, 11 division by zero, 13 type mismatch ...).
struct Error {
    std::int32_t number = 0;
    std::string source;
    std::string description;
};

inline constexpr std::int32_t kErrOverflow = 6;
inline constexpr std::int32_t kErrOutOfMemory = 7;
inline constexpr std::int32_t kErrDivisionByZero = 11;
inline constexpr std::int32_t kErrTypeMismatch = 13;
inline constexpr std::int32_t kErrInvalidPropertyValue = 380;
inline constexpr std::int32_t kErrMinNotBelowMax = 513;
inline constexpr std::int32_t kErrMaxNotAboveMin = 514;

// Source of the two range errors; every other error names the library.
inline constexpr const char* kControlErrorSource = "GlidebarControl";
inline constexpr const char* kLibraryErrorSource = "Glidebar";

} // namespace glidebar
