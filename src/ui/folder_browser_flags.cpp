/*
 * Builds the browser's flag word from three separate booleans, by the same rules as the
 * BrowseOptions overload in the header.
 */
#include "ui/folder_browser_flags.h"

namespace kelo::ui {

uint32_t BrowseFlags(bool showEditBox, bool includeFiles, bool allowNewFolder) {
    uint32_t flags = kBifReturnOnlyFsDirs | kBifNewDialogStyle;
    if (showEditBox) flags |= kBifEditBox;
    if (includeFiles) flags |= kBifBrowseIncludeFiles;
    if (!allowNewFolder) flags |= kBifNoNewFolderButton;
    return flags;
}

}  // namespace kelo::ui
