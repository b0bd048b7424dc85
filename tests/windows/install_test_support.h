// Shared pieces of the installation tests: whole-file reads and writes, the
// payload files as the build made them, and the setup's own feedback
// (progress window and boxes) for the installers to report to; with the
// throwaway folder and the box recorder of every test.
#pragma once

#include "../common/box_recorder.h"
#include "install/install_events.h"
#include "lang/language.h"
#include "product/product.h"
#include "ui/install_feedback.h"
#include "ui/message_boxes.h"
#include "ui/progress_window.h"
#include "temp_folder.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelo::testing {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A payload file as the build made it (the Linux path seen through Z:).
inline std::string PayloadFile(const std::string& fileName) {
    std::string path = std::string("Z:") + KELO_PAYLOAD_DIR + "/" + fileName;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The folder of the test program, with a trailing backslash.
inline std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// A setup without a loaded language module (English, or Russian by the
// interface), and the feedback the setup gives the installers: the one
// progress window and the message boxes, in the setup's language.
struct SetupFeedback {
    explicit SetupFeedback(bool russianUI = false, uint32_t userLcid = 1033)
        : language(russianUI, userLcid, product::kDisplayNameRuWide, ui::ShowLanguageError),
          feedback(ui::Progress(), language) {}
    lang::Language language;
    ui::InstallFeedback feedback;
};

// The installer's reports as they come, with nothing shown; older files
// are replaced.
class RecordingEvents final : public install::InstallEvents {
public:
    void ListStarted(std::size_t) override {}
    void ItemStarted(const std::string&) override {}
    void ItemDone(std::size_t) override {}
    void ListEnded() override {}
    bool ConfirmOlderFile(const std::string&, const install::OlderCheck&) override { return true; }
    void QuestionAnswered() override {}
    void Failed(const install::FileFailure& failure) override { failures.push_back(failure); }
    std::vector<install::FileFailure> failures;
};

}  // namespace kelo::testing
