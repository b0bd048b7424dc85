// How uninstall.exe was started, told from its arguments (the program's own
// name left out):
//
//   (none)                   Ask: asks the user, then removes the
//                            installation in the uninstaller's own folder
//   silentcurdir             Silent: started by a newer setup that moved the
//                            installation; removes the program files of its
//                            own folder without a word, unless that folder is
//                            still the registered installation
//   /finish HANDLE PATH      Finish: the temporary copy that removes the
//                            uninstaller itself once the process behind the
//                            inherited HANDLE (decimal) has ended; PATH is the
//                            original uninstall.exe, a full path
//   anything else            Usage: the usage is shown and nothing removed
//
// "silentcurdir" is recognised in any letter case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::uninstaller {

inline constexpr wchar_t kSilentArgument[] = L"silentcurdir";
inline constexpr wchar_t kFinishArgument[] = L"/finish";

enum class Mode { Ask, Silent, Finish, Usage };

struct Invocation {
    Mode mode = Mode::Usage;
    uint32_t waitHandle = 0;    // Finish: the handle value as the copy inherited it
    std::wstring originalPath;  // Finish
};

Invocation ParseArguments(const std::vector<std::wstring>& arguments);

// The command line of the temporary copy: its own path and the Finish
// arguments, each path in double quotes.
std::wstring FinishCommandLine(const std::wstring& copyPath, uint32_t waitHandle,
                               const std::wstring& originalPath);

}  // namespace kelo::uninstaller
