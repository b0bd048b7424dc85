// The uninstaller's message boxes: Unicode text through the W functions,
// the module's texts decoded with the module's own code page and paths with
// the system's, no owner window, on top of the other windows.
#pragma once

#include "uninstaller/uninstall_texts.h"

#include <windows.h>

#include <string>
#include <vector>

namespace kelo::uninstaller {

// The text decoded with its code page (the system's when Windows lacks it).
std::wstring Decode(const Text& text);
// A path or another text in the system's ANSI code page.
std::wstring FromAnsi(const std::string& text);

// `language` is the LANGID of the texts' module (0 for none).
int ShowBox(const std::wstring& text, const std::wstring& caption, UINT flags, WORD language);

}  // namespace kelo::uninstaller
