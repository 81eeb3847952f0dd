/*
 * Turns a platform error number into an Error value carrying a matching description and the
 * library's name as source.
 */
#include "PlatformError.h"

namespace glidebar {

Error platformError(std::int32_t number) {
    // This text stays for numbers without a case below, so an unknown number still yields a usable
    // error.
    const char* description = "Application-defined or object-defined error";
    switch (number) {
    case kErrOverflow:
        description = "Overflow";
        break;
    case kErrOutOfMemory:
        description = "Out of memory";
        break;
    case kErrDivisionByZero:
        description = "Division by zero";
        break;
    case kErrTypeMismatch:
        description = "Type mismatch";
        break;
    case kErrInvalidPropertyValue:
        description = "Invalid property value";
        break;
    default:
        break;
    }
    return Error{number, kLibraryErrorSource, description};
}

} // namespace glidebar
