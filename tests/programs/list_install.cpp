// Installs a file list from the payload that this program carries, as the
// setup does, with the real progress window and message boxes:
//   list_install INSTALL_DIR FILE_LIST
// in the built-in language of the user's locale, as before a language
// module is loaded.  Prints "result=0|1" (whether the loop ran) and
// "failed=<the targets that failed, each followed by ";">"; the exit code
// is 1 when the loop ran, else 0.
#include "install/file_list_installer.h"
#include "lang/language.h"
#include "platform/path_helpers.h"
#include "probes/environment.h"
#include "product/product.h"
#include "ui/install_feedback.h"
#include "ui/message_boxes.h"
#include "ui/progress_window.h"

#include <cstdio>
#include <string>

using namespace kelo;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const probes::Environment env = probes::DetectEnvironment();
    const lang::Language language(env.russianUI, env.userLcid, product::kDisplayNameRuWide,
                                  ui::ShowLanguageError);
    ui::InstallFeedback feedback(ui::Progress(), language);
    std::string installDir = argv[1];
    platform::AddBackslash(installDir);
    const install::FileListResult result = install::InstallFileList(argv[2], installDir, feedback);
    std::string failed;
    for (const std::string& target : result.failedTargets) failed += target + ";";
    std::printf("result=%d\nfailed=%s\n", result.ran ? 1 : 0, failed.c_str());
    std::fflush(stdout);
    return result.ran ? 1 : 0;
}
