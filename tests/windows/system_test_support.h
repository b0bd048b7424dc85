// Shared pieces of the Windows-side tests of the system integration: a
// fixture that records message boxes instead of showing them, small
// registry helpers that bypass the code under test, and a reader of saved
// links.  The
// code under test is given the native registry view, platform::kAccess64.
#pragma once

#include "../common/box_recorder.h"
#include "platform/unique_handle.h"
#include "product/product.h"
#include "platform/registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <shlobj.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::testing {

// Every box shown while a test runs is recorded (and answered OK), so that a
// test can check that nothing was shown.
class RecordedBoxesTest : public ::testing::Test {
protected:
    BoxRecorder recorder;
    std::vector<BoxCall>& boxes = recorder.calls;
};

inline void WriteFileBytes(const std::string& path, size_t size) {
    platform::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << path;
    std::string bytes(size, 'k');
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(size), &written, nullptr));
    ASSERT_EQ(written, size);
}

// Raw registry access for arranging and checking, independent of the RegistryKey under test.
inline platform::UniqueKey CreateRawKey(HKEY root, const std::string& path, REGSAM view,
                                        DWORD options = REG_OPTION_NON_VOLATILE) {
    platform::UniqueKey key;
    EXPECT_EQ(::RegCreateKeyExA(root, path.c_str(), 0, nullptr, options, KEY_ALL_ACCESS | view,
                                nullptr, key.put(), nullptr),
              ERROR_SUCCESS)
        << path;
    return key;
}

inline void SetRaw(HKEY key, const std::string& name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(::RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS)
        << name;
}

inline void SetRawString(HKEY key, const std::string& name, const std::string& text,
                         DWORD type = REG_SZ) {
    SetRaw(key, name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

struct RawValue {
    bool present = false;
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
    std::string Text() const {
        std::string t(data.begin(), data.end());
        if (auto nul = t.find('\0'); nul != std::string::npos) t.resize(nul);
        return t;
    }
    uint32_t Dword() const {
        uint32_t v = 0;
        if (data.size() == 4) memcpy(&v, data.data(), 4);
        return v;
    }
};

inline RawValue ReadRaw(HKEY root, const std::string& path, const std::string& name,
                        REGSAM view = KEY_WOW64_64KEY) {
    RawValue v;
    platform::UniqueKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, key.put()) != ERROR_SUCCESS)
        return v;
    DWORD size = 0;
    if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &v.type, nullptr, &size) !=
        ERROR_SUCCESS)
        return v;
    v.data.resize(size);
    if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &v.type, v.data.data(), &size) ==
        ERROR_SUCCESS) {
        v.present = true;
        v.data.resize(size);
    }
    return v;
}

// A string value read through the W call, as a program of any language
// reads it; empty when it is absent or no string.
inline std::wstring ReadWideString(HKEY root, const std::string& path, const std::string& name,
                                   REGSAM view = KEY_WOW64_64KEY) {
    platform::UniqueKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, key.put()) != ERROR_SUCCESS) return {};
    const std::wstring wideName(name.begin(), name.end());
    wchar_t text[1024] = L"";
    DWORD size = sizeof text - sizeof(wchar_t), type = REG_NONE;
    if (::RegQueryValueExW(key.get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text),
                           &size) != ERROR_SUCCESS || type != REG_SZ)
        return {};
    return std::wstring(text, size / sizeof(wchar_t)).c_str();
}

inline bool KeyPresent(HKEY root, const std::string& path, REGSAM view = KEY_WOW64_64KEY) {
    platform::UniqueKey key;
    return ::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, key.put()) == ERROR_SUCCESS;
}

inline void DeleteRawTree(HKEY root, const std::string& path, REGSAM view = KEY_WOW64_64KEY) {
    {
        platform::UniqueKey key;
        if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS | view, key.put()) !=
            ERROR_SUCCESS)
            return;
        ::RegDeleteTreeA(key.get(), nullptr);
    }
    ::RegDeleteKeyExA(root, path.c_str(), view, 0);
}

// Gives the key the access list of an SDDL text, as a policy may leave it
// ("D:P(A;;KR;;;WD)": everyone may read, nobody may change it).  Wineserver
// keeps and enforces a key's list.  Opened with WRITE_DAC only, so a list
// that grants WRITE_DAC to everyone can be taken back by RestoreKeyAccess.
inline void SetKeyAccess(HKEY root, const std::string& path, const char* sddl,
                         REGSAM view = KEY_WOW64_64KEY) {
    platform::UniqueKey key;
    ASSERT_EQ(::RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC | view, key.put()), ERROR_SUCCESS) << path;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor,
                                                                      nullptr))
        << sddl;
    const LSTATUS rc = ::RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    ASSERT_EQ(rc, ERROR_SUCCESS) << path;
}
// Everyone may read and take the list back; nobody may change the key.
inline constexpr char kReadOnlyKey[] = "D:P(A;;KR;;;WD)(A;;WD;;;WD)";
// Nobody may read the key or change it, but everyone may take the list back.
inline constexpr char kLockedKey[] = "D:P(A;;WD;;;WD)";
inline void RestoreKeyAccess(HKEY root, const std::string& path, REGSAM view = KEY_WOW64_64KEY) {
    SetKeyAccess(root, path, "D:P(A;;KA;;;WD)", view);
}

struct LinkProperties {
    std::string path, workingFolder, description, arguments, iconFile;
    int showCommand = 0;  // the header field ShowCommand
    int iconIndex = -1;
};

// Reads a saved link back through the shell's own link object.
inline LinkProperties ReadLink(const std::string& linkFile) {
    LinkProperties p;
    platform::ComPtr<IShellLinkA> link;
    EXPECT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IShellLinkA, link.put_void())));
    platform::ComPtr<IPersistFile> file;
    if (!link.As(file)) return p;
    WCHAR wide[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, linkFile.c_str(), -1, wide, MAX_PATH);
    EXPECT_TRUE(SUCCEEDED(file->Load(wide, STGM_READ))) << linkFile;
    char text[1024] = {};
    link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
    p.path = text;
    link->GetWorkingDirectory(text, sizeof text);
    p.workingFolder = text;
    link->GetDescription(text, sizeof text);
    p.description = text;
    link->GetArguments(text, sizeof text);
    p.arguments = text;
    // The show command as stored in the file's header: the link object
    // reports any value but 1, 3 and 7 as 1 when it loads a link.
    p.showCommand = -1;
    platform::UniqueFile raw(::CreateFileA(linkFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    unsigned char header[0x40] = {};
    DWORD read = 0;
    if (raw && ::ReadFile(raw.get(), header, sizeof header, &read, nullptr) && read == sizeof header)
        memcpy(&p.showCommand, header + 0x3C, sizeof(int));
    link->GetIconLocation(text, sizeof text, &p.iconIndex);
    p.iconFile = text;
    return p;
}

}  // namespace kelo::testing
