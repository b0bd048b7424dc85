#include "probes/os_detection.h"

#include "platform/registry.h"
#include "platform/system_dlls.h"

#include "platform/unique_handle.h"
#include "probes/console_command.h"
#include "probes/windows_description.h"
#include "probes/windows_facts.h"

#include <windows.h>

#include <cstring>
#include <optional>

namespace kelo::probes {
namespace {

using platform::KeyLookup;
using platform::Presence;
using platform::RegistryKey;
using platform::TextOf;
using platform::ValueLookup;

static_assert(sizeof(OSVERSIONINFOEXA) == 156 && sizeof(OSVERSIONINFOA) == 148);

using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
using GetProductInfoFn = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, PDWORD);

// An export of kernel32 that older Windows lacks, or nullptr.
template <typename Fn>
Fn Kernel32Function(const char* name) {
    return platform::FindFunction<Fn>(::GetModuleHandleA("kernel32.dll"), name);
}

// The extended record where Windows gives it (NT 4 SP6 and later), otherwise
// the plain one, whose missing fields stay zero.
void ReadVersionRecord(WindowsFacts& facts) {
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        facts.record = VersionRecord::Extended;
    } else {
        info = {};
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return;
        facts.record = VersionRecord::Plain;
    }
    facts.majorVersion = info.dwMajorVersion;
    facts.minorVersion = info.dwMinorVersion;
    facts.buildNumber = info.dwBuildNumber;
    facts.platformId = info.dwPlatformId;
    facts.servicePackText.assign(info.szCSDVersion, ::strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
    facts.suiteMask = info.wSuiteMask;
    facts.productType = info.wProductType;
}

// The native architecture: a 32-bit process on 64-bit Windows sees x86 through
// GetSystemInfo.
uint16_t ProcessorArchitecture() {
    SYSTEM_INFO info = {};
    if (auto getNative = Kernel32Function<GetNativeSystemInfoFn>("GetNativeSystemInfo"))
        getNative(&info);
    else
        ::GetSystemInfo(&info);
    return info.wProcessorArchitecture;
}

std::optional<uint32_t> EditionCode() {
    auto getProductInfo = Kernel32Function<GetProductInfoFn>("GetProductInfo");
    DWORD code = 0;
    if (!getProductInfo || !getProductInfo(6, 0, 0, 0, &code)) return std::nullopt;
    return code;
}

std::optional<std::string> ProductOptionsType() {
    const KeyLookup found = RegistryKey::Open(
        HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", KEY_QUERY_VALUE);
    if (!found.key) return std::nullopt;
    const ValueLookup value = found.key->Look("ProductType");
    // Only a plain string: an expandable one is no product type.
    if (value.presence != Presence::Present || value.data.type != REG_SZ) return std::nullopt;
    return TextOf(value.data);  // up to its NUL, which the stored text need not have
}

// A hotfix key that is there but would not open counts as missing, as a
// key that is not there: the hotfix only changes the description's words.
bool HasQ246009Hotfix() {
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009",
                             KEY_READ)
        .key.has_value();
}


}  // namespace

// Everything but the output of "ver", which the description asks for itself.
WindowsFacts CollectWindowsFacts() {
    WindowsFacts facts;
    ReadVersionRecord(facts);
    facts.processorArchitecture = ProcessorArchitecture();
    facts.tabletPc = ::GetSystemMetrics(SM_TABLETPC);
    facts.mediaCenter = ::GetSystemMetrics(SM_MEDIACENTER);
    facts.starter = ::GetSystemMetrics(SM_STARTER);
    facts.serverR2 = ::GetSystemMetrics(SM_SERVERR2);
    if (facts.record == VersionRecord::Extended && facts.majorVersion == 6)
        facts.editionCode = EditionCode();
    if (facts.record == VersionRecord::Plain) facts.productOptionsType = ProductOptionsType();
    if (facts.majorVersion == 4) facts.hasQ246009Hotfix = HasQ246009Hotfix();
    return facts;
}

std::string DetectOperatingSystem(OsFlags& flags) {
    return DescribeWindows(CollectWindowsFacts(), [] { return RunConsoleCommand("ver"); }, flags);
}

}  // namespace kelo::probes
