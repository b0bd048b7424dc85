// The current language module's file, kept open between lookups: read
// only, with writing denied to others while it is open.  The run's top owns
// it and closes it once no more texts are needed; a lookup that finds it
// closed, or open on another module, opens the one it needs.
#pragma once

#include "platform/unique_handle.h"

#include <string>

namespace kelo::lang {

// A module file opened for one reader: others may read it, not write it.
platform::UniqueFile OpenModuleForReading(const std::string& path);

class CurrentModuleFile {
public:
    CurrentModuleFile() = default;
    CurrentModuleFile(const CurrentModuleFile&) = delete;
    CurrentModuleFile& operator=(const CurrentModuleFile&) = delete;

    // The file at `path`, open from now on; null when it cannot be opened.
    HANDLE Open(const std::string& path);
    void Release() noexcept;

private:
    std::string path_;  // of the open file, "" when none is open
    platform::UniqueFile file_;
};

}  // namespace kelo::lang
