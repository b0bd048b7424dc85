#include "install/version_readers.h"

#include "driver/message_boxes.h"
#include "install/file_helpers.h"
#include "lang/module_reader.h"
#include "lang/module_table.h"
#include "platform/system_dlls.h"
#include "platform/unique_handle.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace kelo::install {
namespace {

// version.dll is loaded from the system folder on first use and kept.
struct VersionApi {
    using SizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
    using InfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
    using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
    SizeFn getSize = nullptr;
    InfoFn getInfo = nullptr;
    QueryFn query = nullptr;

    template <typename Fn>
    static Fn Find(HMODULE module, const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    }
    VersionApi() {
        if (HMODULE module = platform::LoadSystemLibrary("version.dll")) {
            getSize = Find<SizeFn>(module, "GetFileVersionInfoSizeA");
            getInfo = Find<InfoFn>(module, "GetFileVersionInfoA");
            query = Find<QueryFn>(module, "VerQueryValueA");
        }
    }
    bool Ok() const { return getSize && getInfo && query; }
};

const VersionApi& Version() {
    static const VersionApi api;
    return api;
}

platform::UniqueFile OpenForReading(const std::string& path) {
    return platform::UniqueFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
}

void ShowLanguageFileError(const std::string& path) {
    const lang::MessagePair message = lang::UnreadableModuleMessage(path);
    driver::ShowError(message.english, message.russian);
}

}  // namespace

std::string VersionOfExe(const std::string& path) {
    SHFILEINFOA info{};
    if (::SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_EXETYPE) == 0) return {};

    const VersionApi& api = Version();
    if (!api.Ok()) return {};
    DWORD ignored = 0;
    const DWORD size = api.getSize(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size, 0);
    if (!api.getInfo(path.c_str(), 0, size, block.data())) return {};

    void* translations = nullptr;
    UINT length = 0;
    if (!api.query(block.data(), "\\VarFileInfo\\Translation", &translations, &length) ||
        !translations || length < sizeof(DWORD))
        return {};
    // The first translation only: language in the low word, code page in the high one.
    DWORD first;
    std::memcpy(&first, translations, sizeof first);
    char subBlock[64];
    std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%.4x%.4x\\%s",
                  static_cast<unsigned>(LOWORD(first)), static_cast<unsigned>(HIWORD(first)),
                  "FileVersion");
    void* text = nullptr;
    if (!api.query(block.data(), subBlock, &text, &length) || !text || length == 0) return {};
    // The value is zero-terminated inside the block; never read past it.
    const char* begin = static_cast<const char*>(text);
    const char* end = block.data() + block.size();
    if (begin < block.data() || begin >= end) return {};
    std::string version;
    for (const char* p = begin; p < end && *p; ++p) version += *p;
    return version;
}

std::int32_t VersionOfLng(const std::string& path) {
    if (!FileExists(path)) return 0;
    platform::UniqueFile file = OpenForReading(path);
    std::string content;
    bool readable = static_cast<bool>(file);
    while (readable) {
        char chunk[16384];
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) readable = false;
        else if (got == 0) break;
        else content.append(chunk, got);
    }
    if (readable) {
        if (const auto version = lang::ParseModuleInteger(LangVerLine(content))) return *version;
    }
    ShowLanguageFileError(path);
    return 0;
}

std::int32_t VersionOfHeader(const std::string& path, HeaderField field) {
    if (!FileExists(path)) return 0;
    platform::UniqueFile file = OpenForReading(path);
    if (!file) return 0;
    if (::SetFilePointer(file.get(), static_cast<LONG>(field.offset), nullptr, FILE_BEGIN) ==
        INVALID_SET_FILE_POINTER)
        return 0;
    unsigned char bytes[4] = {0, 0, 0, 0};
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes, field.width, &got, nullptr) || got < field.width) return 0;
    return static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

OlderCheck CheckOlderFile(VersionKind kind, const std::string& newFile,
                          const std::string& installedFile) {
    switch (kind) {
        case VersionKind::Exe: {
            const std::string installed = VersionOfExe(installedFile);
            return CompareExeVersions(VersionOfExe(newFile), installed);
        }
        case VersionKind::Lng: {
            if (!LngVersionsCompared(installedFile)) return {};
            const std::int32_t installed = VersionOfLng(installedFile);
            return CompareNumbers(VersionOfLng(newFile), installed);
        }
        case VersionKind::Pak:
        case VersionKind::Cok:
        case VersionKind::Bank3bs: {
            const HeaderField field = kind == VersionKind::Pak   ? kPakVersionField
                                      : kind == VersionKind::Cok ? kCokVersionField
                                                                 : k3bsVersionField;
            const std::int32_t installed = VersionOfHeader(installedFile, field);
            return CompareNumbers(VersionOfHeader(newFile, field), installed);
        }
        case VersionKind::None:
            break;
    }
    return {};
}

}  // namespace kelo::install
