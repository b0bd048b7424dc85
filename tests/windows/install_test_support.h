// Shared pieces of the installation tests: whole-file reads and writes, the
// payload files as the build made them, the setup state of an English setup
// (with the throwaway folder and the box recorder of every test).
#pragma once

#include "../common/box_recorder.h"
#include "product/product.h"
#include "driver/setup_state.h"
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
