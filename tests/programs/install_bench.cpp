// Benchmark of file installation (not a test): first the time from the first
// call to a visible progress window, in a process that has shown none yet;
// then installs the whole payload list into an empty folder, then again over
// that installation, and copies the same files with CopyFileA for
// comparison, in the same run.  Prints the wall times, the floor of 128 ms
// per file, the time above that floor and its ratio to the plain copy, the
// cost of the payload check and the process's peak private memory.  Lines
// that begin with "figure" carry one figure each for the script that takes
// the medians of several runs.
//   install_bench WORK_FOLDER PAYLOAD_FOLDER
//   install_bench --window-after-gui-start
// The second form prints only the time to a visible progress window in a
// process where Wine's own one-time start of its windowing (its display
// driver, its fonts) has already been paid by a throwaway window: the part
// of the first window's cost that belongs to the installer.
// Run it through tests/bench/install_bench.sh.
#include "install/file_list_installer.h"
#include "install/payload.h"
#include "install/payload_resource.h"
#include "install/resource_installer.h"
#include "install/version_readers.h"
#include "install/versions.h"
#include "lang/language.h"
#include "platform/path_helpers.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "probes/environment.h"
#include "product/product.h"
#include "ui/install_feedback.h"
#include "ui/message_boxes.h"
#include "ui/progress_window.h"
#include "bench/peak_sampler.h"
#include "system/install_journal.h"
#include "platform/registry.h"
#include "system/undo.h"
#include "system/undo_record.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>
#include <string>

using namespace kelo;

namespace {

// The backups' tag: one fixed run, in a folder of its own.
constexpr uint32_t kBenchTag = 0x0123abcd;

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

void Figure(const char* name, double value) { std::printf("figure %s %.6f\n", name, value); }

// A call that failed makes every figure after it meaningless: the bench stops.
void Must(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "install_bench: %s failed\n", what);
    std::exit(1);
}

// The first list's one-time cost: from the first Show (which starts the
// window's thread, loads comctl32 and makes the window) until the window is
// visible with its bar holding the range, as the list installer calls them.
double FirstWindow(std::size_t files) {
    ui::ProgressWindow& progress = ui::Progress();
    const double start = Now();
    progress.Show(L"bench", L"");
    progress.SetPosition(0);
    progress.SetMax(static_cast<int>(files));
    while (!progress.Window() || !::IsWindowVisible(progress.Window())) {
        if (Now() - start > 10) return -1;  // never shown
    }
    const double shown = Now() - start;
    progress.Hide();
    return shown;
}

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


// The undo the completion keeps for a program file it replaces: the file
// goes back from its backup, and the "~" copy of an interrupted write goes.
system::UndoRecord ReplacedFileUndo(const std::string& target) {
    system::UndoRecord undo;
    undo.kind = system::UndoKind::File;
    undo.path = platform::FromAnsi(target);
    undo.backup = system::BackupName(undo.path, kBenchTag);
    undo.temporary = platform::FromAnsi(platform::TildeName(target));
    return undo;
}

// The completion's writing over an installation taken apart, step by step,
// with the same calls the installer makes for each file, each step timed on
// its own and summed over the list: where the time above a plain copy goes.
// Each step runs over the whole list before the next begins, so that a
// step's cost is not hidden in another's cache effects.
struct StepTimes {
    double total = 0;   // every step
    double exists = 0;  // the "is the target there" step alone
};

StepTimes StepByStep(const std::string& list, const std::string& installDir,
                     install::InstallEvents& events) {
    struct File {
        install::PayloadItem item;
        std::string temporary, backup;
        install::PayloadBytes bytes;
        platform::UniqueFile handle;
    };
    std::vector<File> files;
    for (std::string rest = list; install::CountItems(rest) > 0; install::DropFrontItem(rest)) {
        File file;
        file.item = install::ItemTarget(install::FrontItem(rest), installDir);
        file.temporary = platform::TildeName(file.item.target);
        file.backup = platform::ToAnsi(system::BackupName(platform::FromAnsi(file.item.target), kBenchTag)).value_or("");
        files.push_back(std::move(file));
    }
    struct Step {
        const char* figure;
        const char* label;
        double seconds = 0;
    };
    Step steps[] = {
        {"step_check_s", "find the resource, CRC-32 against the digest table"},
        {"step_exists_s", "is the target there (GetFileAttributes)"},
        {"step_stray_s", "is a stray \"~\" copy there (GetFileAttributes)"},
        {"step_create_s", "create the \"~\" copy new (CreateFile CREATE_NEW)"},
        {"step_write_s", "write its bytes (WriteFile)"},
        {"step_flush_s", "flush it to the disk (FlushFileBuffers)"},
        {"step_close_s", "close it"},
        {"step_versions_s", "read both versions (the older-file question)"},
        {"step_aside_s", "rename the installed file to its backup (write-through)"},
        {"step_into_s", "rename the copy into its place (write-through)"},
        {"step_discard_s", "delete the backups once the run has committed"},
    };
    const auto time = [](double& sum, auto&& work) {
        const double start = Now();
        work();
        sum += Now() - start;
    };
    for (File& f : files) time(steps[0].seconds, [&] {
        const auto bytes = install::FindPayload(f.item.name, f.item.type);
        if (bytes && install::IsIntact(f.item.name, f.item.type, *bytes)) f.bytes = *bytes;
    });
    for (File& f : files) time(steps[1].seconds, [&] { ::GetFileAttributesA(f.item.target.c_str()); });
    for (File& f : files) time(steps[2].seconds, [&] { ::GetFileAttributesA(f.temporary.c_str()); });
    for (File& f : files) time(steps[3].seconds, [&] {
        f.handle.reset(::CreateFileA(f.temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    });
    for (File& f : files) time(steps[4].seconds, [&] {
        DWORD written = 0;
        ::WriteFile(f.handle.get(), f.bytes.data, static_cast<DWORD>(f.bytes.size), &written, nullptr);
    });
    for (File& f : files) time(steps[5].seconds, [&] { ::FlushFileBuffers(f.handle.get()); });
    for (File& f : files) time(steps[6].seconds, [&] { f.handle.reset(); });
    for (File& f : files) time(steps[7].seconds, [&] {
        install::CheckOlderFile(install::VersionKindOf(f.item.type), f.temporary, f.item.target, events);
    });
    constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    for (File& f : files) time(steps[8].seconds, [&] {
        ::MoveFileExA(f.item.target.c_str(), f.backup.c_str(), kMove);
    });
    for (File& f : files) time(steps[9].seconds, [&] {
        ::MoveFileExA(f.temporary.c_str(), f.item.target.c_str(), MOVEFILE_WRITE_THROUGH);
    });
    for (File& f : files) time(steps[10].seconds, [&] { ::DeleteFileA(f.backup.c_str()); });
    double total = 0;
    std::printf("over an installation, step by step (%zu files):\n", files.size());
    for (const Step& step : steps) {
        std::printf("  %-58s %.4f s\n", step.label, step.seconds);
        Figure(step.figure, step.seconds);
        total += step.seconds;
    }
    std::printf("  %-58s %.4f s\n", "all the steps", total);
    Figure("steps_s", total);
    return {total, steps[1].seconds};
}
}  // namespace

// Wine starts its display driver and its fonts with the first window of a
// process; a throwaway window of a built-in class pays for that.
void StartGui() {
    ::GetSystemMetrics(SM_CXSCREEN);
    const HWND window = ::CreateWindowExA(0, "STATIC", "warm", WS_POPUP, 0, 0, 10, 10, nullptr,
                                          nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::ShowWindow(window, SW_SHOWNA);
    ::UpdateWindow(window);
    ::DestroyWindow(window);
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--window-after-gui-start") {
        StartGui();
        const double shown = FirstWindow(3);
        std::printf("first call to a visible progress window, after the GUI start  %.3f s\n", shown);
        Figure("window_warm_s", shown);
        return 0;
    }
    if (argc != 3) return 2;
    const std::string work = std::string(argv[1]) + "\\";
    const std::string payload = std::string(argv[2]) + "\\";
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

    const std::string list = std::string(product::kLanguageFileList) + product::kInstalledFileList +
                             product::kServiceFileItem;
    const std::size_t files = install::CountItems(list);
    const double floor = 0.128 * static_cast<double>(files);

    ::CreateDirectoryA(work.c_str(), nullptr);
    std::string installDir = work + "Kelo\\";
    ::CreateDirectoryA(installDir.c_str(), nullptr);
    bench::PeakSampler sampler;
    const SIZE_T atStart = bench::Private();

    const double firstWindow = FirstWindow(files);
    std::printf("first call to a visible progress window     %.3f s\n", firstWindow);
    Figure("window_s", firstWindow);
    // The window's thread and the libraries it loads stay for the process:
    // the installation's peak is counted from here.
    const SIZE_T baseline = bench::Private();
    sampler.Reset();
    std::printf("private memory that the first window added  %.1f MiB\n", MiB(baseline - atStart));
    Figure("window_mib", MiB(baseline - atStart));

    std::printf("files: %zu, floor %.3f s (128 ms each)\n", files, floor);
    std::printf("%-22s %9s %11s %12s %10s\n", "", "wall s", "above floor", "plain copy s", "ratio");
    const char* runs[] = {"into an empty folder", "over the installation"};
    const char* keys[] = {"empty", "over"};
    for (int run = 0; run < 2; ++run) {
        const double start = Now();
        const install::FileListResult result = install::InstallFileList(list, installDir, feedback);
        Must(result.ran && result.failedTargets.empty(), "installing the list");
        const double wall = Now() - start;
        // The same files copied into an empty folder, then over those copies.
        const double copy = PlainCopy(list, payload, work + "copy\\");
        std::printf("%-22s %9.3f %11.3f %12.3f %10.2f\n", runs[run], wall, wall - floor, copy,
                    (wall - floor) / copy);
        const std::string key = keys[run];
        Figure((key + "_above_floor_s").c_str(), wall - floor);
        Figure((key + "_copy_s").c_str(), copy);
        Figure((key + "_ratio").c_str(), (wall - floor) / copy);
    }
    // A successful upgrade as the completion writes its files: each item's
    // undo kept in the journal (flushed) before it is written, the installed
    // file renamed to its backup, the copy renamed into place, the 128 ms
    // step; then the run marked committed, the backups deleted and the
    // journal removed.  Over the installation the two runs above made.
    const REGSAM access = platform::AccessFor(env.is64BitWindows);
    double upgradeAboveFloor = 0;
    double flushSeconds = 0;
    {
        const double start = Now();
        std::optional<system::InstallJournal> journal = system::InstallJournal::Start(access);
        std::vector<system::UndoRecord> undos;
        std::string rest = list;
        for (std::size_t i = 0, n = install::CountItems(rest); i < n; ++i, install::DropFrontItem(rest)) {
            const std::string itemText = install::FrontItem(rest);
            const install::PayloadItem item = install::ItemTarget(itemText, installDir);
            const system::UndoRecord undo = ReplacedFileUndo(item.target);
            if (journal) Must(journal->Keep(i, undo), "keeping an undo");
            Must(install::InstallListItem(itemText, installDir, i + 1, feedback,
                                          platform::ToAnsi(undo.backup).value_or("")),
                 "writing a file of the list");
            if (journal) journal->MarkDone(i);
            undos.push_back(undo);
        }
        // Every file on the disk before the mark: what the flush costs.
        const double flushStart = Now();
        Must(!system::FlushWrittenFiles(undos), "flushing the written files");
        flushSeconds = Now() - flushStart;
        if (journal) Must(journal->MarkCommitted(), "marking the run committed");
        for (const system::UndoRecord& undo : undos) system::DiscardBackup(undo);
        journal.reset();
        Must(system::RemoveJournal(access), "removing the journal");
        const double wall = Now() - start;
        const double copy = PlainCopy(list, payload, work + "copy\\");
        upgradeAboveFloor = wall - floor;
        std::printf("%-22s %9.3f %11.3f %12.3f %10.2f\n", "upgrade, as completed", wall, wall - floor,
                    copy, (wall - floor) / copy);
        Figure("upgrade_above_floor_s", wall - floor);
        Figure("upgrade_copy_s", copy);
        Figure("upgrade_ratio", (wall - floor) / copy);
        std::printf("flushing the %zu written files before the commit: %.3f s\n", undos.size(), flushSeconds);
        Figure("upgrade_flush_s", flushSeconds);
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
        if (run == 0) installDir = work + "direct\\";
        ::CreateDirectoryA(installDir.c_str(), nullptr);
        ::CreateDirectoryA((installDir + install::kLanguageFolder).c_str(), nullptr);
        start = Now();
        std::string rest = list;
        for (std::size_t n = install::CountItems(rest); n > 0; --n) {
            const install::PayloadItem item = install::ItemTarget(install::FrontItem(rest), installDir);
            Must(install::InstallResourceFile(item.name, item.type, item.target, true, feedback) !=
                     install::FileOutcome::Failed,
                 "writing a file");
            install::DropFrontItem(rest);
        }
        const double writing = Now() - start;
        if (run == 0) writingIntoEmpty = writing;
        std::printf("writing alone %-22s %.3f s\n", runs[run], writing);
        Figure((std::string(keys[run]) + "_writing_s").c_str(), writing);
    }
    // The same writing over the installation as the completion does it:
    // each file's undo kept in the journal (flushed) before it is written,
    // the installed file renamed to its backup instead of replaced, and at
    // the end the backups deleted and the journal removed.  Its cost is the
    // difference to the writing alone over an installation.
    {
        start = Now();
        std::optional<system::InstallJournal> journal = system::InstallJournal::Start(access);
        std::vector<system::UndoRecord> undos;
        std::string rest = list;
        for (std::size_t i = 0, n = install::CountItems(rest); i < n; ++i, install::DropFrontItem(rest)) {
            const install::PayloadItem item = install::ItemTarget(install::FrontItem(rest), installDir);
            const system::UndoRecord undo = ReplacedFileUndo(item.target);
            if (journal) Must(journal->Keep(i, undo), "keeping an undo");
            Must(install::InstallResourceFile(item.name, item.type, item.target, true, feedback,
                                              platform::ToAnsi(undo.backup).value_or("")) !=
                     install::FileOutcome::Failed,
                 "replacing a file");
            if (journal) journal->MarkDone(i);
            undos.push_back(undo);
        }
        for (const system::UndoRecord& undo : undos) system::DiscardBackup(undo);
        journal.reset();
        Must(system::RemoveJournal(access), "removing the journal");
        const double safe = Now() - start;
        std::printf("writing with journal and backups, over an installation %.3f s\n", safe);
        Figure("over_journal_s", safe);
    }
    const StepTimes steps = StepByStep(list, installDir, feedback);
    double journalAlone = 0;
    // The journal alone: a record kept and flushed, and marked done, per file.
    {
        start = Now();
        std::optional<system::InstallJournal> journal = system::InstallJournal::Start(access);
        system::UndoRecord undo;
        undo.kind = system::UndoKind::File;
        undo.path = platform::FromAnsi(installDir + "Kelo.exe");
        undo.backup = system::BackupName(undo.path, kBenchTag);
        for (std::size_t i = 0; journal && i < files; ++i) {
            Must(journal->Keep(i, undo), "keeping an undo");
            journal->MarkDone(i);
        }
        journal.reset();
        Must(system::RemoveJournal(access), "removing the journal");
        const double alone = Now() - start;
        journalAlone = alone;
        std::printf("the journal alone (%zu records, each flushed) %.3f s\n", files, alone);
        Figure("journal_s", alone);
    }
    // The payload check alone, which the writing above includes: every
    // resource found and its CRC-32 compared with the digest table.
    start = Now();
    int damaged = 0;
    std::size_t checkedBytes = 0;
    for (std::string rest = list; install::CountItems(rest) > 0; install::DropFrontItem(rest)) {
        const install::PayloadItem item = install::ItemTarget(install::FrontItem(rest), installDir);
        const auto bytes = install::FindPayload(item.name, item.type);
        if (!bytes || !install::IsIntact(item.name, item.type, *bytes)) ++damaged;
        if (bytes) checkedBytes += bytes->size;
    }
    const double check = Now() - start;
    std::printf("checking the payload alone %.1f MiB   %.3f s (%.0f%% of writing into an empty "
                "folder), %d damaged\n",
                MiB(checkedBytes), check, 100.0 * check / writingIntoEmpty, damaged);
    Figure("check_s", check);

    // The progress window's per-file calls alone (a label text and a
    // position, each a synchronous call into the window's thread).
    ui::ProgressWindow& progress = ui::Progress();
    start = Now();
    progress.Show(L"bench", L"");
    progress.SetMax(static_cast<int>(files));
    std::printf("showing the hidden progress window          %.3f s\n", Now() - start);
    start = Now();
    for (std::size_t i = 1; i <= files; ++i) {
        progress.SetText(kelo::platform::FromAnsi(installDir + "file " + std::to_string(i)));
        progress.SetPosition(static_cast<int>(i));
    }
    const double windowCalls = Now() - start;
    std::printf("progress window calls alone (%zu files)     %.3f s\n", files, windowCalls);
    start = Now();
    progress.Hide();
    std::printf("hiding it                                   %.3f s\n", Now() - start);

    // The upgrade's time above the floor, accounted for by the parts
    // measured alone above; what they leave is printed as it is.
    // After each item the list looks for its target once more (the wait
    // for it to appear): the "is the target there" step a second time.
    const double waitChecks = steps.exists;
    const double accounted = (sleeps - floor) + windowCalls + journalAlone + steps.total + waitChecks;
    std::printf("the upgrade's %.3f s above the floor: sleeps' overshoot %.3f, window calls %.3f, "
                "journal %.3f, the steps %.3f, the checks after each item %.3f; not accounted for %.3f s\n",
                upgradeAboveFloor, sleeps - floor, windowCalls, journalAlone, steps.total, waitChecks,
                upgradeAboveFloor - accounted);
    Figure("upgrade_unaccounted_s", upgradeAboveFloor - accounted);

    const PROCESS_MEMORY_COUNTERS_EX memory = Memory();
    const SIZE_T peak = sampler.Peak();
    std::printf("private memory (PagefileUsage, sampled every 2 ms): after the first window "
                "%.1f MiB, peak %.1f MiB, peak above it %.1f MiB\n",
                MiB(baseline), MiB(peak), MiB(peak - baseline));
    Figure("peak_above_start_mib", MiB(peak - baseline));
    std::printf("(PrivateUsage %.1f MiB, working set %.1f MiB, peak %.1f MiB)\n",
                MiB(memory.PrivateUsage), MiB(memory.WorkingSetSize), MiB(memory.PeakWorkingSetSize));
    std::printf("target: peak above start below the largest file + 4 MiB = %.1f MiB\n",
                MiB(8821305 + 4 * 1024 * 1024));
    std::printf("message boxes: %d\n", boxes);
    Figure("boxes", boxes);
    return 0;
}
