// Reading a file whole, for the small text files the setup reads: language
// modules, the console's captured output.
#pragma once

#include <windows.h>

#include <string>

namespace kelo::platform {

struct WholeFile {
    std::string bytes;      // what was read: all of the file when `complete`
    bool complete = false;  // false when it could not be opened, or a read failed
    DWORD error = ERROR_SUCCESS;  // why not, when not complete
};

// The file at `path`, opened for reading with `share` (FILE_SHARE_* flags)
// granted to others while it is read.
WholeFile ReadWholeFile(const std::string& path, DWORD share);
// An open file, from its start whatever its position.
WholeFile ReadWholeFile(HANDLE file);

}  // namespace kelo::platform
