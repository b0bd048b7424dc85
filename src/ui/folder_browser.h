// The shell's folder browser for picking the destination folder.
//
// BrowseForFolder opens the browser with `folder` preselected when it names
// an existing folder (otherwise `folder` is emptied first and nothing is
// selected).  On confirmation it returns true and `folder` holds the chosen
// folder as the shell gives it: no trailing backslash, except for a drive
// root ("C:\").  On cancel it returns false and leaves `folder` as step one
// left it.  `root` limits the browser to a subtree; empty means the whole
// shell namespace.  The browser has no owner window.
//
// The title is a text of the language module, shown through the W browser;
// the folder stays in the system's code page, as the shell gives it.
#pragma once

#include "ui/folder_browser_flags.h"

#include <windows.h>

#include <string>

namespace kelo::ui {

bool BrowseForFolder(const std::wstring& title, const std::wstring& root, std::string& folder,
                     const BrowseOptions& options);

// The browser's callback: selects the start folder (the callback data) when
// the browser has opened.  Always returns 0.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM parameter, LPARAM data);

}  // namespace kelo::ui
