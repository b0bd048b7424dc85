#include "ui/folder_browser.h"

#include "platform/file_helpers.h"
#include "platform/unique_handle.h"
#include "ui/folder_browser_flags.h"

#include <ole2.h>
#include <shlobj.h>

namespace kelo::ui {

// The flag word is made without the shell's headers.
static_assert(kBifReturnOnlyFsDirs == BIF_RETURNONLYFSDIRS);
static_assert(kBifEditBox == BIF_EDITBOX);
static_assert(kBifNewDialogStyle == BIF_NEWDIALOGSTYLE);
static_assert(kBifNoNewFolderButton == BIF_NONEWFOLDERBUTTON);
static_assert(kBifBrowseIncludeFiles == BIF_BROWSEINCLUDEFILES);

namespace {

// An item identifier list from the shell, freed with the task allocator.
struct PidlTraits {
    using pointer = LPITEMIDLIST;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer p) noexcept { ::CoTaskMemFree(p); }
};
using UniquePidl = platform::UniqueHandle<PidlTraits>;

}  // namespace

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
    // Without a start folder there is nothing to select; a null path is not
    // handed to the browser.
    if (message == BFFM_INITIALIZED && data != 0)
        ::SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

bool BrowseForFolder(const std::wstring& title, const std::wstring& root, std::string& folder,
                     const BrowseOptions& options) {
    if (!platform::FolderExists(folder)) folder.clear();

    platform::ComPtr<IMalloc> allocator;
    if (FAILED(::SHGetMalloc(allocator.put())) || !allocator) return false;

    auto* displayName = static_cast<wchar_t*>(allocator->Alloc(MAX_PATH * sizeof(wchar_t)));
    if (!displayName) return false;
    platform::ScopeExit freeDisplayName([&] { allocator->Free(displayName); });
    displayName[0] = L'\0';

    platform::ComPtr<IShellFolder> desktop;
    UniquePidl rootList;
    if (!root.empty() && SUCCEEDED(::SHGetDesktopFolder(desktop.put())) && desktop) {
        std::wstring name = root;  // ParseDisplayName takes a writable string
        desktop->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, rootList.put(), nullptr);
    }

    // The new-style browser needs OLE on this thread; it is left initialised.
    ::OleInitialize(nullptr);

    BROWSEINFOW info{};
    info.hwndOwner = nullptr;
    info.pidlRoot = rootList.get();
    info.pszDisplayName = displayName;
    info.lpszTitle = title.c_str();
    info.ulFlags = BrowseFlags(options);
    info.lpfn = BrowseCallback;
    info.lParam = folder.empty() ? 0 : reinterpret_cast<LPARAM>(folder.c_str());

    UniquePidl chosen(::SHBrowseForFolderW(&info));
    if (!chosen) return false;

    // The path as the system's code page spells it, like a typed one.
    char path[MAX_PATH] = "";
    if (::SHGetPathFromIDListA(chosen.get(), path)) folder = path;
    else folder.clear();  // a confirmed item without a file-system path
    return true;
}

}  // namespace kelo::ui
