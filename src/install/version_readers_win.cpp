/*
 * Reads versions from files on disk and applies the older-file rule to them. The Windows calls
 * only fetch raw bytes: an executable's version block through version.dll, a language module's
 * whole text, or a data file's first bytes. The helpers of versions.h then parse those bytes. A
 * failure gives an empty string or 0, and only a language module that exists but cannot be read or
 * parsed is reported to the events. CheckOlderFile picks the reader by kind and passes both
 * results to CompareExeVersions or CompareNumbers.
 */
#include "install/version_readers.h"

#include "platform/file_helpers.h"
#include "lang/module_reader.h"
#include "platform/system_dlls.h"
#include "platform/unique_handle.h"
#include "platform/whole_file.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <string_view>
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

    // When the library or any of the three functions is not found, Ok() is false and VersionOfExe
    // gives an empty version.
    VersionApi() {
        const HMODULE module = platform::LoadSystemLibrary("version.dll");
        getSize = platform::FindFunction<SizeFn>(module, "GetFileVersionInfoSizeA");
        getInfo = platform::FindFunction<InfoFn>(module, "GetFileVersionInfoA");
        query = platform::FindFunction<QueryFn>(module, "VerQueryValueA");
    }
    bool Ok() const { return getSize && getInfo && query; }
};

const VersionApi& Version() {
    // A function-local static is built once, on first call, even when several threads call at
    // once, so version.dll is looked up a single time.
    static const VersionApi api;
    return api;
}

platform::UniqueFile OpenForReading(const std::string& path) {
    return platform::UniqueFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
}

void ReportLanguageFileError(const std::string& path, DWORD error, InstallEvents& events) {
    events.Failed({FileAction::ReadModule, path, error});
}

}  // namespace

std::string VersionOfExe(const std::string& path) {
    SHFILEINFOA info{};
    // With SHGFI_EXETYPE the call returns 0 for a file that is not an executable, so such a file
    // gives an empty version before version.dll is touched.
    if (::SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_EXETYPE) == 0) return {};

    const VersionApi& api = Version();
    if (!api.Ok()) return {};
    DWORD ignored = 0;
    const DWORD size = api.getSize(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size, 0);
    if (!api.getInfo(path.c_str(), 0, size, block.data())) return {};

    // Where VerQueryValueA's answers lie in the block, for the byte readers.
    const auto inBlock = [&block](const void* value, UINT length) {
        const auto at = reinterpret_cast<std::uintptr_t>(value);
        const auto start = reinterpret_cast<std::uintptr_t>(block.data());
        // A pointer below the block's start becomes offset UINT64_MAX, which FirstTranslation and
        // BlockText both reject, so nothing is read outside the block.
        return BlockValue{at >= start ? at - start : UINT64_MAX, length};
    };
    const std::string_view bytes(block.data(), block.size());

    void* translations = nullptr;
    UINT length = 0;
    if (!api.query(block.data(), "\\VarFileInfo\\Translation", &translations, &length) || !translations)
        return {};
    // The first translation only.
    const std::optional<std::uint32_t> first = FirstTranslation(bytes, inBlock(translations, length));
    // With no whole four-byte entry there is no sub-block name to build, so the version is empty.
    if (!first) return {};
    void* text = nullptr;
    if (!api.query(block.data(), FileVersionSubBlock(*first).c_str(), &text, &length) || !text)
        return {};
    return BlockText(bytes, inBlock(text, length));
}

std::int32_t VersionOfLng(const std::string& path, InstallEvents& events) {
    // A missing language module gives 0 without any report; only a file that exists and fails is
    // reported.
    if (!platform::FileExists(path)) return 0;
    const platform::WholeFile content = platform::ReadWholeFile(path, FILE_SHARE_READ);
    DWORD error = content.error;
    if (content.complete) {
        if (const auto version = lang::ParseModuleInteger(LangVerLine(content.bytes))) return *version;
        // The file was read in full, so content.error carries no cause here; this code names the
        // failure in the report.
        error = ERROR_INVALID_DATA;  // read whole, but no version in it
    }
    // Reached for an incomplete read (with the read's own error) or for a module without a
    // convertible number.
    ReportLanguageFileError(path, error, events);
    return 0;
}

std::int32_t VersionOfHeader(const std::string& path, HeaderField field) {
    if (!platform::FileExists(path)) return 0;
    platform::UniqueFile file = OpenForReading(path);
    if (!file) return 0;
    // The file's first bytes up to the field's end; a shorter file gives 0.
    char start[16];
    const DWORD want = field.offset + field.width;
    DWORD got = 0;
    // The field must end within the 16-byte buffer. A short read leaves got below want, and
    // HeaderNumber then gives 0.
    if (want > sizeof start || !::ReadFile(file.get(), start, want, &got, nullptr)) return 0;
    return HeaderNumber(std::string_view(start, got), field);
}

OlderCheck CheckOlderFile(VersionKind kind, const std::string& newFile,
                          const std::string& installedFile, InstallEvents& events) {
    switch (kind) {
        case VersionKind::Exe: {
            // Function arguments are evaluated in no fixed order, so the installed version is read
            // into a local first. This keeps the installed file read first, and for language
            // modules its error is reported before the new file's.
            const std::string installed = VersionOfExe(installedFile);
            return CompareExeVersions(VersionOfExe(newFile), installed);
        }
        case VersionKind::Lng: {
            // A path holding "!" is neither read nor reported, and the default OlderCheck says not
            // older.
            if (!LngVersionsCompared(installedFile)) return {};
            const std::int32_t installed = VersionOfLng(installedFile, events);
            return CompareNumbers(VersionOfLng(newFile, events), installed);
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
