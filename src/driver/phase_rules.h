// The decisions of the preparation and completion phases, as pure functions
// over plain values.
#pragma once

#include <string>
#include <vector>

namespace kelo::driver {

// The program files, in install order; the service program is added on
// server editions of Windows.
inline constexpr const char kInstalledFileList[] =
    "bass.dll;bassflac.dll;basswma.dll;uninstall.exe;soundon.exe;Kelo.exe;"
    "keac.3bs;keda.3bs;kedw.cok;kena.3bs;kenb.3bs;";
inline constexpr const char kServiceFileItem[] = "kesrvc.exe;";

// The compatibility layer entry that keeps Windows' DEP dialog away.
inline constexpr const char kAppCompatLayersKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
inline constexpr const char kAppCompatLayer[] = "DisableNXShowUI";

// The installed application's marks: its named mapping and its window class.
inline constexpr const char kApplicationMapping[] = "kelo_memfile";
inline constexpr const char kApplicationWindowClass[] = "TKeloMainForm";

// The completion phase's file list.  When the user chose another folder than
// the prepared one, the language modules come first so that the new folder
// receives them too.
std::string CompletionFileList(bool serverWindows, bool installDirChanged,
                               const std::string& languageFileList);

// Whether the default user's settings are carried over: on Vista and later
// only when the .DEFAULT copy is strictly newer than the user's own key
// (times as days since 1899, 0 for a missing key); on older Windows always.
bool ShouldCarryOverSettings(bool vistaOrLater, double defaultUserKeyTime, double userKeyTime);

// The "%1" of the completion message: name, version, a line break and the
// first line of the description.
std::wstring CompletionMessageArgument(const std::wstring& name, const std::wstring& version,
                                       const std::wstring& description);

// The "%2" of the incomplete-installation message: what is not installed,
// one per line, the uninstall entry first (by the module's text for it),
// then each missing file by its file name.
std::wstring NotInstalledList(bool entryFailed, const std::wstring& entryText,
                              const std::vector<std::wstring>& missingTargets);

// Lines joined with CR LF, without a trailing line break.
std::wstring JoinLines(const std::vector<std::wstring>& lines);

}  // namespace kelo::driver
