// Installs a file list from the payload that this program carries, as the
// setup does, with the real progress window and message boxes:
//   list_install INSTALL_DIR FILE_LIST
// after the same start-up as KeloSetup.exe (locale, product constants).
// Prints "result=0|1" (whether the loop ran), "remaining=<what is left of
// the list>" and "failed=<the targets that failed, each followed by ";">";
// the exit code is 1 when the loop ran, else 0.
#include "driver/setup_state.h"
#include "install/file_list_installer.h"
#include "platform/path_helpers.h"

#include <cstdio>
#include <string>

using namespace kelo;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    driver::InitialiseEnvironment();
    driver::SetProductConstants();
    driver::SetupState& s = driver::Setup();
    s.InstallDir = argv[1];
    platform::AddBackslash(s.InstallDir);
    s.FileList = argv[2];
    const install::FileListResult result = install::InstallFileList();
    std::string failed;
    for (const std::string& target : result.failedTargets) failed += target + ";";
    std::printf("result=%d\nremaining=%s\nfailed=%s\n", result.ran ? 1 : 0, s.FileList.c_str(),
                failed.c_str());
    std::fflush(stdout);
    return result.ran ? 1 : 0;
}
