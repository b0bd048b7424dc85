#include "system/shortcuts.h"

#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "system/shell_link_class.h"
#include "system/shortcut_paths.h"

#include <shellapi.h>
#include <shlobj.h>

namespace kelo::system {

bool CreateShortcut(const std::string& target, const std::wstring& linkFile,
                    const std::string& arguments, const std::wstring& description,
                    int iconIndex) {
    platform::ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, ShellLinkWInterface(),
                                  link.put_void())))
        return false;
    platform::ComPtr<IPersistFile> file;
    if (!link.As(file)) return false;

    // The setters' results are not tested: Save reports whether a link came of it.
    const std::wstring wideTarget = platform::FromAnsi(target);
    link->SetPath(wideTarget.c_str());
    link->SetWorkingDirectory(platform::FromAnsi(FolderPartOf(target)).c_str());
    link->SetDescription(description.c_str());
    link->SetArguments(platform::FromAnsi(arguments).c_str());
    link->SetShowCmd(SW_SHOW);
    link->SetIconLocation(wideTarget.c_str(), iconIndex);

    return SUCCEEDED(file->Save(linkFile.c_str(), TRUE));
}

bool DeleteFolderTree(const std::wstring& folder) {
    std::wstring path = folder;
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;

    // pFrom is a list of paths ended by an empty one: the string's own NUL
    // after the extra one closes it.
    std::wstring from = path;
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = nullptr;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.pTo = nullptr;
    // No FOF_ALLOWUNDO: the group goes for good, not to the Recycle Bin.
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
    return ::SHFileOperationW(&operation) == 0;
}

}  // namespace kelo::system
