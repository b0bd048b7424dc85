// Benchmark of installing a payload of ten times the files (not a test):
// the installer's file-list installer, with its progress window, over the
// payload that tests/bench/make_large_payload.sh made and this program
// carries.  After a first run that warms everything up (the progress
// window's thread, the libraries it loads), installs the installer's own
// list (copy 0 of every file), then the list of all the copies into an empty
// folder and again over it, and prints for each run the wall time, the floor
// of 128 ms per file, the time above the floor per file, the peak private
// memory and the handles before and after.
//   large_payload_bench WORK_FOLDER COPIES
// Run it through tests/bench/large_payload_bench.sh.
//
// Under Wine two counters cannot be taken as they stand: PeakPagefileUsage is
// the current value, so a thread samples PagefileUsage every 2 ms for the
// peak (peak_sampler.h); and GetProcessHandleCount gives 0, so handles are counted by asking
// for the information of every handle value in the process's table.
#include "platform/text_codec.h"
#include "lang/language.h"
#include "probes/environment.h"
#include "product/product.h"
#include "ui/install_feedback.h"
#include "ui/message_boxes.h"
#include "ui/progress_window.h"
#include "install/file_list_installer.h"
#include "install/payload.h"
#include "product/product.h"
#include "peak_sampler.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kelo;
using bench::PeakSampler;
using bench::Private;

namespace {

double Now() {
    LARGE_INTEGER frequency, counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The handles of this process: every value of its table that names one.
DWORD Handles() {
    DWORD count = 0;
    for (ULONG_PTR value = 4; value < 0x40000; value += 4) {
        DWORD flags;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

// The list of copy c: each item with c in front of its extension (copy 0 as
// it stands), as make_large_payload.sh names the files.
std::string CopyOfList(const std::string& list, int c) {
    if (c == 0) return list;
    std::string rest = list, copy;
    for (std::size_t n = install::CountItems(rest); n > 0; --n) {
        std::string item = install::FrontItem(rest);
        item.insert(item.rfind('.'), std::to_string(c));
        copy += item + ";";
        install::DropFrontItem(rest);
    }
    return copy;
}

// The largest file of a list, as this program carries it.
DWORD LargestFile(const std::string& list) {
    DWORD largest = 0;
    std::string rest = list;
    for (std::size_t n = install::CountItems(rest); n > 0; --n) {
        const install::PayloadItem item = install::ItemTarget(install::FrontItem(rest), "");
        if (HRSRC found = ::FindResourceA(nullptr, item.name.c_str(), item.type.c_str()))
            largest = std::max(largest, ::SizeofResource(nullptr, found));
        install::DropFrontItem(rest);
    }
    return largest;
}

struct Figures {
    std::size_t files;
    double wall;
    double aboveFloor;  // seconds
    SIZE_T before, peak;  // private memory before the run and its peak during it
    DWORD handlesBefore, handlesAfter;
};

Figures Install(PeakSampler& sampler, install::InstallEvents& events, const std::string& folder,
                const std::string& list) {
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const std::size_t files = install::CountItems(list);
    const DWORD handles = Handles();
    sampler.Reset();
    const SIZE_T before = Private();
    const double start = Now();
    const install::FileListResult result = install::InstallFileList(list, folder, events);
    const double wall = Now() - start;
    // Figures of a run that did not write every file would mean nothing.
    if (!result.ran || !result.failedTargets.empty()) {
        std::fprintf(stderr, "large_payload_bench: %zu files not installed\n", result.failedTargets.size());
        std::exit(1);
    }
    return {files, wall, wall - 0.128 * static_cast<double>(files), before, sampler.Peak(), handles, Handles()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string work = std::string(argv[1]) + "\\";
    const int copies = std::atoi(argv[2]);
    const probes::Environment env = probes::DetectEnvironment();
    const lang::Language language(env.russianUI, env.userLcid, product::kDisplayNameRuWide,
                                  ui::ShowLanguageError);
    ui::InstallFeedback feedback(ui::Progress(), language);
    int boxes = 0;
    ui::SetBoxHookForTests([&boxes](const ui::BoxCall& call) {
        ++boxes;
        std::printf("box: %s\n", kelo::platform::ToUtf8(call.text).c_str());
        return IDOK;
    });

    const std::string one = std::string(product::kLanguageFileList) + product::kInstalledFileList +
                            product::kServiceFileItem;
    std::string all;
    for (int c = 0; c < copies; ++c) all += CopyOfList(one, c);

    // The handle count must move when a handle is opened, or it says nothing.
    const DWORD idle = Handles();
    HANDLE probe = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const bool countable = Handles() == idle + 1;
    ::CloseHandle(probe);

    ::CreateDirectoryA(work.c_str(), nullptr);
    PeakSampler sampler;
    const SIZE_T atStart = Private();
    const Figures warm = Install(sampler, feedback, work + "warm\\", one);
    const Figures small = Install(sampler, feedback, work + "one\\", one);
    const Figures large = Install(sampler, feedback, work + "ten\\", all);
    const Figures over = Install(sampler, feedback, work + "ten\\", all);

    std::printf("%-28s %5s %8s %8s %12s %10s %10s %9s\n", "", "files", "wall s", "floor s",
                "above/file", "priv MiB", "peak +MiB", "handles");
    const struct {
        const char* name;
        const Figures& f;
    } rows[] = {{"1x, the first run", warm},
                {"1x into an empty folder", small},
                {"10x into an empty folder", large},
                {"10x over the installation", over}};
    for (const auto& r : rows) {
        std::printf("%-28s %5zu %8.2f %8.2f %9.1f ms %10.1f %10.1f %4lu->%lu\n", r.name, r.f.files, r.f.wall,
                    0.128 * static_cast<double>(r.f.files), r.f.aboveFloor * 1000 / r.f.files,
                    MiB(r.f.before), MiB(r.f.peak - r.f.before), r.f.handlesBefore, r.f.handlesAfter);
    }

    // The first run also starts the progress window's thread and loads what
    // it needs (under an emulator also the translated code): paid once per
    // process, whatever the number of files.
    const double firstRun = MiB(warm.peak - atStart);
    const double oneOff = MiB(small.before - atStart);
    const double smallAbove = MiB(small.peak - small.before);
    const double largeAbove = MiB(std::max(large.peak - large.before, over.peak - over.before));
    const double linear = large.aboveFloor / small.aboveFloor;
    std::printf("private memory: %.1f MiB at start (the payload is part of the image); the first run "
                "peaks %.1f MiB above it and leaves %.1f MiB (once per process)\n",
                MiB(atStart), firstRun, oneOff);
    std::printf("peak private memory while installing, above the run's start: %.1f MiB for 1x, "
                "%.1f MiB for 10x (goal: 12 MiB; largest file %.1f MiB)\n",
                smallAbove, largeAbove, MiB(LargestFile(all)));
    std::printf("handles: %s; after each run %lu, %lu, %lu, %lu\n",
                countable ? "counted" : "the count does not move (not measured)", warm.handlesAfter,
                small.handlesAfter, large.handlesAfter, over.handlesAfter);
    std::printf("time above the floor: 10x / 1x = %.2f for %zu / %zu files (linear: %.1f)\n", linear,
                large.files, small.files, static_cast<double>(large.files) / static_cast<double>(small.files));
    std::printf("message boxes: %d\n", boxes);

    const bool memoryOk = smallAbove <= 12.0 && largeAbove <= 12.0 && largeAbove <= smallAbove + 1.0;
    const bool handlesOk = countable && small.handlesAfter == small.handlesBefore &&
                           large.handlesAfter == large.handlesBefore && over.handlesAfter == over.handlesBefore;
    std::printf("memory: %s; handles: %s\n", memoryOk ? "within the goal, no growth" : "OVER THE GOAL OR GROWING",
                handlesOk ? "no leak" : "LEAK OR NOT MEASURED");
    return memoryOk && handlesOk && boxes == 0 ? 0 : 1;
}
