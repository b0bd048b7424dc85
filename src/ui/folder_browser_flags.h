// The folder browser's flag word, from the switches of BrowseForFolder.
// Pure, so that the combination can be checked without a shell.
#pragma once

#include <cstdint>

namespace kelo::ui {

inline constexpr uint32_t kBifReturnOnlyFsDirs = 0x0001;
inline constexpr uint32_t kBifEditBox = 0x0010;
inline constexpr uint32_t kBifNewDialogStyle = 0x0040;
inline constexpr uint32_t kBifNoNewFolderButton = 0x0200;
inline constexpr uint32_t kBifBrowseIncludeFiles = 0x4000;

// Always file-system folders in the new-style browser; the switches add the
// edit box, files, and take the new-folder button away.
uint32_t BrowseFlags(bool showEditBox, bool includeFiles, bool allowNewFolder);

}  // namespace kelo::ui
