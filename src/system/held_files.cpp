/*
 * Builds the list of plan files, each once, to test for locks, and the text that names held files
 * with the programs holding them.
 */
#include "system/held_files.h"

#include <algorithm>

namespace kelo::system {

std::vector<std::string> FilesToCheckBeforeChanges(const RegistrationPlan& plan) {
    std::vector<std::string> files;
    for (const std::string& target : plan.fileTargets)
        if (std::find(files.begin(), files.end(), target) == files.end()) files.push_back(target);
    return files;
}

std::wstring HeldFilesList(const std::vector<HeldFile>& held, const std::wstring& installDir) {
    std::wstring lines;
    for (const HeldFile& file : held) {
        const bool inside = !installDir.empty() && file.path.size() > installDir.size() &&
                            file.path.compare(0, installDir.size(), installDir) == 0;
        if (!lines.empty()) lines += L"\r\n";
        lines += inside ? file.path.substr(installDir.size()) : file.path;
        std::vector<std::wstring> named;
        // Empty and repeated program names are dropped.
        for (const std::wstring& program : file.programs)
            if (!program.empty() && std::find(named.begin(), named.end(), program) == named.end())
                named.push_back(program);
        for (std::size_t i = 0; i < named.size(); ++i) lines += (i == 0 ? L" (" : L", ") + named[i];
        if (!named.empty()) lines += L")";
    }
    return lines;
}

}  // namespace kelo::system
