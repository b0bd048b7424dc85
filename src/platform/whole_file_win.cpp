/*
 * Reads a whole file into memory, opened by path or given as a handle. The path overload opens the
 * file and hands the handle to the other overload. That overload rewinds to the start and appends
 * 16 KiB reads until a read returns no bytes.
 */
#include "platform/whole_file.h"

#include "platform/unique_handle.h"

namespace kelo::platform {

WholeFile ReadWholeFile(const std::string& path, DWORD share) {
    const UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {{}, false, ::GetLastError()};
    return ReadWholeFile(file.get());
}

WholeFile ReadWholeFile(HANDLE file) {
    WholeFile whole;
    // INVALID_SET_FILE_POINTER can also be a valid low position, so only a nonzero GetLastError
    // counts as failure. When there is no error, whole.error stays NO_ERROR and the read goes on.
    if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        (whole.error = ::GetLastError()) != NO_ERROR)
        return whole;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            whole.error = ::GetLastError();
            return whole;
        }
        // A successful read of zero bytes marks the end of the file. A failed read returns early
        // with complete still false.
        if (got == 0) break;
        whole.bytes.append(buffer, got);
    }
    whole.complete = true;
    return whole;
}

}  // namespace kelo::platform
