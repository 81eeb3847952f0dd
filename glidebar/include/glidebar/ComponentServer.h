#pragma once

#include <glidebar/ClassFactory.h>
#include <glidebar/Export.h>

#include <cstdint>

// The in-process component server's four entry points, with C linkage so a
// host finds them by name after loading the library at run time.

namespace glidebar {
inline constexpr const char* kSliderPicClassId = "Glidebar.SliderPic";
inline constexpr const char* kTypeLibraryName = "Glidebar";
inline constexpr const char* kTypeLibraryDescription = "Glidebar";

inline constexpr std::int32_t kServerOk = 0;           // done; or: may unload now
inline constexpr std::int32_t kServerFalse = 1;        // may not unload now
inline constexpr std::int32_t kServerInvalidArg = -2;  // a null argument
inline constexpr std::int32_t kServerNoSuchClass = -3; // the identifier names no class here
} // namespace glidebar

extern "C" {

// There is no class registry on this platform: a host finds the library by
// its path, so registering and unregistering have nothing to record and
// succeed.
GLIDEBAR_API std::int32_t glidebarRegisterServer();
GLIDEBAR_API std::int32_t glidebarUnregisterServer();

// Hands out the class object for `classId` ("Glidebar.SliderPic"). On any
// other identifier *factory is set to null and kServerNoSuchClass returned.
GLIDEBAR_API std::int32_t glidebarGetClassObject(const char* classId, glidebar::ClassFactory** factory);

// kServerOk when no control of this library is alive and no lock is held.
GLIDEBAR_API std::int32_t glidebarCanUnloadNow();

// Function types for dlsym.
using GlidebarGetClassObjectFn = std::int32_t (*)(const char*, glidebar::ClassFactory**);
using GlidebarServerFn = std::int32_t (*)();
}
