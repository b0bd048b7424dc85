// Shared pieces of the installation tests: a throwaway folder, whole-file
// reads and writes, the payload files as the build made them, a recorder
// that answers the installer's message boxes, and the setup's own feedback
// (progress window and boxes) for the installers to report to.
#pragma once

#include "lang/language.h"
#include "product/product.h"
#include "ui/install_feedback.h"
#include "ui/message_boxes.h"
#include "ui/progress_window.h"

#include <windows.h>
#include <shellapi.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelo::testing {

inline bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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

// A fresh folder under the temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH];
        ::GetTempPathA(MAX_PATH, base);
        path_ = std::string(base) + "kelo-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(::GetTickCount()) + "-" + std::to_string(counter()++) + "\\";
        ::CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() {
        std::string from = path_.substr(0, path_.size() - 1);
        from.push_back('\0');  // the list ends in a double NUL
        SHFILEOPSTRUCTA op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NO_UI;
        ::SHFileOperationA(&op);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::string path_;
};

// Records every box and answers with the queued results (IDOK when none).
class BoxRecorder {
public:
    BoxRecorder() {
        ui::SetBoxHookForTests([this](const ui::BoxCall& call) {
            calls.push_back(call);
            if (onBox) onBox(call);
            if (answers.empty()) return IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~BoxRecorder() { ui::SetBoxHookForTests({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<ui::BoxCall> calls;
    std::deque<int> answers;
    std::function<void(const ui::BoxCall&)> onBox;  // runs while the box would show
};

// A setup without a loaded language module (English, or Russian by the
// interface), and the feedback the setup gives the installers: the one
// progress window and the message boxes, in the setup's language.
struct SetupFeedback {
    explicit SetupFeedback(bool russianUI = false, uint32_t userLcid = 1033)
        : language(russianUI, userLcid, product::kDisplayNameRuWide,
                   [this](const lang::MessagePair& e) {
                       ui::ShowError(ui::VoiceOf(language), e.english, e.russian);
                   }),
          feedback(ui::Progress(), language) {}
    lang::Language language;
    ui::InstallFeedback feedback;
};

}  // namespace kelo::testing
