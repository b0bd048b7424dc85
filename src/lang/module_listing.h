// Listing the language folder: the names of its "*.lng" files, in the order
// of the listing.  Which of them are modules is decided by the table of
// module_table.h.
#pragma once

#include <string>
#include <vector>

namespace kelo::lang {

// `folder` ends in a backslash.  Folders are never listed, whatever their
// name; a folder that cannot be listed gives no names.
std::vector<std::string> ListModuleFiles(const std::string& folder);

}  // namespace kelo::lang
