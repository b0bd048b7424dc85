/*
 * Keeps at most one module file open between calls: asking again for the open path reuses its
 * handle, and any other path closes it and opens the new one.
 */
#include "lang/current_module_file.h"

namespace kelo::lang {

platform::UniqueFile OpenModuleForReading(const std::string& path) {
    return platform::UniqueFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

HANDLE CurrentModuleFile::Open(const std::string& path) {
    if (file_ && path == path_) return file_.get();
    file_ = OpenModuleForReading(path);
    // A failed open also clears the path, so the next call tries again.
    path_ = file_ ? path : std::string();
    return file_ ? file_.get() : nullptr;
}

void CurrentModuleFile::Release() noexcept {
    file_.reset();
    path_.clear();
}

}  // namespace kelo::lang
