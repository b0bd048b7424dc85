#include "install/files_to_write.h"

#include "install/payload.h"
#include "install/payload_resource.h"
#include "platform/unique_handle.h"

#include <windows.h>

#include <vector>

namespace kelo::install {
namespace {

// True when the file at `path` has the digest's size and CRC-32.  Only a file
// of the same size is read, so a folder with other versions costs one look
// per file.
bool HoldsBytes(const std::string& path, const PayloadDigest& digest) {
    platform::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || static_cast<uint64_t>(size.QuadPart) != digest.size)
        return false;
    std::vector<char> buffer(64 * 1024);
    uint32_t crc = 0;
    uint64_t read = 0;
    for (DWORD got = 0;; read += got) {
        if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return false;
        if (got == 0) break;
        crc = Crc32(buffer.data(), got, crc);
    }
    return read == digest.size && crc == digest.crc;
}

}  // namespace

std::vector<FileToWrite> FilesToWrite(const std::string& fileList, const std::string& installDir) {
    std::vector<FileToWrite> files;
    std::string rest = fileList;
    for (std::size_t n = CountItems(rest); n > 0; --n) {
        const PayloadItem item = ItemTarget(FrontItem(rest), installDir);
        DropFrontItem(rest);
        FileToWrite file;
        if (const std::optional<PayloadDigest> digest = RecordedDigest(item.name, item.type)) {
            file.size = digest->size;
            file.alreadyThere = HoldsBytes(item.target, *digest);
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
