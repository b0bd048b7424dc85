// Shared pieces of the installation tests: a throwaway folder, whole-file
// reads and writes, the payload files as the build made them, and a
// recorder that answers the installer's message boxes.
#pragma once

#include "driver/message_boxes.h"
#include "product/product.h"
#include "driver/setup_state.h"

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
        driver::SetBoxHookForTests([this](const driver::BoxCall& call) {
            calls.push_back(call);
            if (onBox) onBox(call);
            if (answers.empty()) return IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~BoxRecorder() { driver::SetBoxHookForTests({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<driver::BoxCall> calls;
    std::deque<int> answers;
    std::function<void(const driver::BoxCall&)> onBox;  // runs while the box would show
};

// Sets the state that the installers read to an English setup without a
// loaded language module, installing into `installDir`.
inline void UseEnglishSetup(const std::string& installDir) {
    driver::SetupState& s = driver::Setup();
    s.Version = "2.8.6d.84";
    s.ProgramName = "Kelo";
    s.EnglishName = "Kelo";
    s.DisplayName = product::kDisplayNameRuWide;
    s.RussianUI = false;
    s.LanguageIndex = -1;
    s.LanguageId = -1;
    s.InstallDir = installDir;
}

}  // namespace kelo::testing
