#pragma once

// The library is built with hidden symbols; only what carries this mark is
// visible to a host that loads it at run time.
#if defined(_WIN32)
#define GLIDEBAR_API __declspec(dllexport)
#else
#define GLIDEBAR_API __attribute__((visibility("default")))
#endif
