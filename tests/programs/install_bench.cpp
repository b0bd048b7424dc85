// Benchmark of file installation (not a test): installs the whole payload
// list into an empty folder, then again over that installation, and copies
// the same files with CopyFileA for comparison, in the same run.  Prints the
// wall times, the floor of 128 ms per file, the time above that floor and
// its ratio to the plain copy, and the process's peak private memory.
//   install_bench WORK_FOLDER PAYLOAD_FOLDER
// Run it through tests/bench/install_bench.sh.
#include "driver/message_boxes.h"
#include "driver/setup_state.h"
#include "install/file_list_installer.h"
#include "install/payload.h"
#include "install/payload_resource.h"
#include "install/resource_installer.h"
#include "platform/text_codec.h"
#include "ui/progress_window.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

using namespace kelo;

namespace {

double Now() {
    LARGE_INTEGER frequency, counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

PROCESS_MEMORY_COUNTERS_EX Memory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters;
}

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Copies every item of the list from the payload folder with CopyFileA.
double PlainCopy(const std::string& list, const std::string& from, const std::string& to) {
    ::CreateDirectoryA(to.c_str(), nullptr);
    const double start = Now();
    std::string rest = list;
    for (std::size_t n = install::CountItems(rest); n > 0; --n) {
        const std::string item = install::FrontItem(rest);
        if (!::CopyFileA((from + item).c_str(), (to + item).c_str(), FALSE))
            std::printf("copy of %s failed: %lu\n", item.c_str(), ::GetLastError());
        install::DropFrontItem(rest);
    }
    return Now() - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string work = std::string(argv[1]) + "\\";
    const std::string payload = std::string(argv[2]) + "\\";
    driver::InitialiseEnvironment();
    driver::SetProductConstants();
    int boxes = 0;
    driver::SetBoxHookForTests([&boxes](const driver::BoxCall& call) {
        ++boxes;
        std::printf("box: %s\n", kelo::platform::ToUtf8(call.text).c_str());
        return IDOK;
    });

    driver::SetupState& s = driver::Setup();
    const std::string list = s.LanguageFileList + install::kProgramFileList + install::kServerFileList;
    const std::size_t files = install::CountItems(list);
    const double floor = 0.128 * static_cast<double>(files);

    ::CreateDirectoryA(work.c_str(), nullptr);
    s.InstallDir = work + "Kelo\\";
    ::CreateDirectoryA(s.InstallDir.c_str(), nullptr);
    const PROCESS_MEMORY_COUNTERS_EX atStart = Memory();
    const SIZE_T baseline = atStart.PagefileUsage;

    std::printf("files: %zu, floor %.3f s (128 ms each)\n", files, floor);
    std::printf("%-22s %9s %11s %12s %10s\n", "", "wall s", "above floor", "plain copy s", "ratio");
    const char* runs[] = {"into an empty folder", "over the installation"};
    for (int run = 0; run < 2; ++run) {
        s.FileList = list;
        const double start = Now();
        install::InstallFileList();
        const double wall = Now() - start;
        // The same files copied into an empty folder, then over those copies.
        const double copy = PlainCopy(list, payload, work + "copy\\");
        std::printf("%-22s %9.3f %11.3f %12.3f %10.2f\n", runs[run], wall, wall - floor, copy,
                    (wall - floor) / copy);
    }
    // Where the time above the floor goes: the sleeps themselves, and the
    // writing alone (InstallResourceFile for every item, no window, no waits).
    double start = Now();
    for (std::size_t i = 0; i < files; ++i) ::Sleep(128);
    const double sleeps = Now() - start;
    std::printf("%zu sleeps of 128 ms took %.3f s (%.3f s above the floor)\n", files, sleeps,
                sleeps - floor);
    double writingIntoEmpty = 0;
    for (int run = 0; run < 2; ++run) {
        if (run == 0) s.InstallDir = work + "direct\\";
        ::CreateDirectoryA(s.InstallDir.c_str(), nullptr);
        ::CreateDirectoryA((s.InstallDir + install::kLanguageFolder).c_str(), nullptr);
        start = Now();
        std::string rest = list;
        for (std::size_t n = install::CountItems(rest); n > 0; --n) {
            const install::PayloadItem item = install::ItemTarget(install::FrontItem(rest), s.InstallDir);
            install::InstallResourceFile(item.name, item.type, item.target, true);
            install::DropFrontItem(rest);
        }
        const double writing = Now() - start;
        if (run == 0) writingIntoEmpty = writing;
        std::printf("writing alone %-22s %.3f s\n", runs[run], writing);
    }
    // The payload check alone, which the writing above includes: every
    // resource found and its CRC-32 compared with the digest table.
    start = Now();
    int damaged = 0;
    std::size_t checkedBytes = 0;
    for (std::string rest = list; install::CountItems(rest) > 0; install::DropFrontItem(rest)) {
        const install::PayloadItem item = install::ItemTarget(install::FrontItem(rest), s.InstallDir);
        const auto bytes = install::FindPayload(item.name, item.type);
        if (!bytes || !install::IsIntact(item.name, item.type, *bytes)) ++damaged;
        if (bytes) checkedBytes += bytes->size;
    }
    const double check = Now() - start;
    std::printf("checking the payload alone %.1f MiB   %.3f s (%.0f%% of writing into an empty "
                "folder), %d damaged\n",
                MiB(checkedBytes), check, 100.0 * check / writingIntoEmpty, damaged);

    // The progress window's per-file calls alone (a label text and a
    // position, each a synchronous call into the window's thread).
    ui::ProgressWindow& progress = ui::Progress();
    start = Now();
    progress.Show(L"bench", L"");
    progress.SetMax(static_cast<int>(files));
    std::printf("showing the hidden progress window          %.3f s\n", Now() - start);
    start = Now();
    for (std::size_t i = 1; i <= files; ++i) {
        progress.SetText(kelo::platform::FromAnsi(s.InstallDir + "file " + std::to_string(i)));
        progress.SetPosition(static_cast<int>(i));
    }
    std::printf("progress window calls alone (%zu files)     %.3f s\n", files, Now() - start);
    start = Now();
    progress.Hide();
    std::printf("hiding it                                   %.3f s\n", Now() - start);

    const PROCESS_MEMORY_COUNTERS_EX memory = Memory();
    std::printf("private memory (PagefileUsage): at start %.1f MiB, peak %.1f MiB, "
                "peak above start %.1f MiB\n",
                MiB(baseline), MiB(memory.PeakPagefileUsage),
                MiB(memory.PeakPagefileUsage - baseline));
    std::printf("(PrivateUsage %.1f MiB, working set %.1f MiB, peak %.1f MiB)\n",
                MiB(memory.PrivateUsage), MiB(memory.WorkingSetSize), MiB(memory.PeakWorkingSetSize));
    std::printf("target: peak above start below the largest file + 4 MiB = %.1f MiB\n",
                MiB(8821305 + 4 * 1024 * 1024));
    std::printf("message boxes: %d\n", boxes);
    return 0;
}
