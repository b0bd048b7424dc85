// The folder browser's flag word, from the options of BrowseForFolder.
// Pure, so that the combination can be checked without a shell.
#pragma once

#include <cstdint>

namespace kelo::ui {

inline constexpr uint32_t kBifReturnOnlyFsDirs = 0x0001;
inline constexpr uint32_t kBifEditBox = 0x0010;
inline constexpr uint32_t kBifNewDialogStyle = 0x0040;
inline constexpr uint32_t kBifNoNewFolderButton = 0x0200;
inline constexpr uint32_t kBifBrowseIncludeFiles = 0x4000;

// What the browser offers beyond file-system folders.
struct BrowseOptions {
    bool showEditBox = false;     // a box to type the folder's name in
    bool includeFiles = false;    // files shown among the folders
    bool allowNewFolder = false;  // the button that makes a new folder
};

// Always file-system folders in the new-style browser; the options add the
// edit box, files, and take the new-folder button away.
constexpr uint32_t BrowseFlags(const BrowseOptions& options) {
    uint32_t flags = kBifReturnOnlyFsDirs | kBifNewDialogStyle;
    if (options.showEditBox) flags |= kBifEditBox;
    if (options.includeFiles) flags |= kBifBrowseIncludeFiles;
    if (!options.allowNewFolder) flags |= kBifNoNewFolderButton;
    return flags;
}

}  // namespace kelo::ui
