/*
 * Reads the target path stored in a link file through the shell link COM object, without resolving
 * it, and hands it back in the system's code page.
 */
#include "system/shortcuts.h"

#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "system/shell_link_class.h"

#include <shlobj.h>

namespace kelo::system {

std::optional<std::string> ShortcutTarget(const std::wstring& linkFile) {
    platform::ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, ShellLinkWInterface(),
                                  link.put_void())))
        return std::nullopt;
    platform::ComPtr<IPersistFile> file;
    if (!link.As(file)) return std::nullopt;
    if (FAILED(file->Load(linkFile.c_str(), STGM_READ))) return std::nullopt;

    wchar_t target[MAX_PATH] = L"";
    // An empty target counts as no target, just as a failed GetPath does.
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) || !target[0])
        return std::nullopt;
    return platform::ToAnsi(target);
}

}  // namespace kelo::system
