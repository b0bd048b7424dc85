// The shell link object's class and interface, given here rather than taken
// from libuuid, whose one object file carries every GUID of the SDK (36 KB).
#pragma once

#include <windows.h>
#include <shlobj.h>

namespace kelo::system {

// CLSID_ShellLink, {00021401-0000-0000-C000-000000000046}.
inline constexpr CLSID kShellLinkClass = {0x00021401, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// IID_IShellLinkW, from the declaration in the SDK headers.
inline const IID& ShellLinkWInterface() { return __uuidof(IShellLinkW); }

}  // namespace kelo::system
