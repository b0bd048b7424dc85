#include "install/files_to_write.h"

#include "install/payload.h"
#include "install/payload_resource.h"

#include <windows.h>

#include <vector>

namespace kelo::install {

std::vector<FileToWrite> FilesToWrite(const std::string& fileList, const std::string& installDir) {
    std::vector<FileToWrite> files;
    std::string rest = fileList;
    for (std::size_t n = CountItems(rest); n > 0; --n) {
        const PayloadItem item = ItemTarget(FrontItem(rest), installDir);
        DropFrontItem(rest);
        FileToWrite file;
        if (const std::optional<PayloadDigest> digest = RecordedDigest(item.name, item.type)) {
            file.size = digest->size;
        } else if (const std::optional<PayloadBytes> bytes = FindPayload(item.name, item.type)) {
            // Not in the table: it will not be written, but its size is
            // still the honest estimate.
            file.size = bytes->size;
        }
        files.push_back(file);
    }
    return files;
}

}  // namespace kelo::install
