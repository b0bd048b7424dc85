// Installs a file list from the payload that this program carries, as the
// setup does, with the real progress window and message boxes:
//   list_install INSTALL_DIR FILE_LIST
// after the same start-up as KeloSetup.exe (locale, product constants).
// Prints "result=0|1" and "remaining=<what is left of the list>"; the exit
// code is InstallFileList's result (1 = true).
#include "driver/setup_state.h"
#include "install/file_list_installer.h"
#include "install/path_helpers.h"

#include <cstdio>

using namespace kelo;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    driver::InitialiseEnvironment();
    driver::SetProductConstants();
    driver::SetupState& s = driver::Setup();
    s.InstallDir = argv[1];
    install::AddBackslash(s.InstallDir);
    s.FileList = argv[2];
    const bool result = install::InstallFileList();
    std::printf("result=%d\nremaining=%s\n", result ? 1 : 0, s.FileList.c_str());
    std::fflush(stdout);
    return result ? 1 : 0;
}
