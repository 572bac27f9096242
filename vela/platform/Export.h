// Symbol visibility of the library.
//
// The library is built with every symbol hidden; what a caller (or a plug-in)
// may use is marked VELA_API, so that the exported interface is a deliberate
// list rather than everything that happens to have external linkage.
#pragma once

#if defined(_WIN32)
#  if defined(VELA_BUILDING_LIBRARY)
#    define VELA_API __declspec(dllexport)
#  else
#    define VELA_API __declspec(dllimport)
#  endif
#else
#  define VELA_API __attribute__((visibility("default")))
#endif
