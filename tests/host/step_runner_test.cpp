#include "system/step_runner.h"

#include "driver/rollback_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace kelo::system {
namespace {

// A small world for the steps to change: named things and their contents.
// Several steps touch the same thing (the Start-menu group is removed, then
// made again, then linked into), as they do on a real machine, so the order
// of the undos matters.
using World = std::map<std::string, std::string>;

RegistrationPlan Plan(bool moved) {
    RegistrationInputs in;
    in.programName = "Kelo";
    in.installDir = "C:\\Kelo\\";
    in.uninstallKeyPath = "Software\\Uninstall\\";
    in.startMenuDir = L"C:\\Programs\\Kelo\\";
    in.commonDesktopDir = L"C:\\Desktop\\";
    in.userStartMenuDirLatin = L"C:\\Me\\Kelo\\";
    in.userStartMenuDirDisplay = L"C:\\Me\\Kelo\\";
    in.startupDir = L"C:\\Startup\\";
    in.createDesktopShortcut = true;
    in.versionMajor = 2;
    in.fileList = "codes.lng;bass.dll;Kelo.exe;uninstall.exe;";
    in.installDirChanged = moved;
    in.nameText = L"Kelo";
    in.uninstallText = L"Uninstall";
    return PlanRegistration(in);
}

// The folders here are ASCII.
std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The thing each step changes.
std::string ThingOf(const RegistrationPlan& plan, const PlannedStep& s) {
    switch (s.step) {
        case Step::SecureFolder: return "secure " + plan.installDir;
        case Step::RemoveStartupLink: return Ascii(plan.startupLink);
        case Step::MarkCompatibility: return "mark";
        case Step::EntryValue: return "entry " + plan.entryValues[s.index].name;
        case Step::RemoveOldGroup: return Ascii(plan.oldGroupFolders[s.index]);
        case Step::MakeGroupFolder: return Ascii(plan.groupFolder);
        case Step::MakeFolder: return plan.foldersToCreate[s.index];
        case Step::MakeLanguageFolder: return plan.languageFolder;
        case Step::InstallFile: return plan.fileTargets[s.index];
        case Step::MakeShortcut: return Ascii(plan.shortcuts[s.index].folder);  // the group it goes into
        case Step::EstimatedSize: return "entry EstimatedSize";
        case Step::ProductUserKey: return "user key";
    }
    return {};
}

struct Killed {};

// Runs the plan's steps over `world`: step `failing` fails after changing
// its thing half way; step `killed` is cut off half way (the process ends).
// The journal holds the undos as a later start would find them.
struct StepsOverWorld {
    const RegistrationPlan& plan;
    World& world;
    std::size_t failing = SIZE_MAX;
    std::size_t killed = SIZE_MAX;
    std::vector<UndoRecord> journal;
    std::vector<std::size_t> acted;

    bool Undo(const UndoRecord& r) {
        if (r.existed)
            world[r.key] = std::string(r.data.begin(), r.data.end());
        else
            world.erase(r.key);
        return true;
    }

    StepsResult Go() {
        StepActions a;
        a.learnUndo = [&](std::size_t i) {
            UndoRecord r;
            r.kind = UndoKind::Value;
            r.key = ThingOf(plan, plan.steps[i]);
            auto it = world.find(r.key);
            r.existed = it != world.end();
            if (r.existed) r.data.assign(it->second.begin(), it->second.end());
            return r;
        };
        a.keepUndo = [&](std::size_t, const UndoRecord& r) {
            journal.push_back(r);
            return true;
        };
        a.act = [&](std::size_t i) {
            acted.push_back(i);
            const std::string thing = ThingOf(plan, plan.steps[i]);
            world[thing] = "half of step " + std::to_string(i);
            if (i == killed) throw Killed{};
            if (i == failing) return false;
            world[thing] = "step " + std::to_string(i);
            return true;
        };
        a.markDone = [](std::size_t) {};
        a.undo = [&](const UndoRecord& r) { return Undo(r); };
        return RunSteps(plan.steps, a);
    }
};

World Before() {
    return {{"C:\\Startup\\Kelo.lnk", "old startup link"},
            {"entry DisplayName", "Kelo 2.7"},
            {"entry Comments", "kept"},
            {"C:\\Programs\\Kelo\\", "old group"},
            {"C:\\Kelo\\", "prepared folder"},
            {"C:\\Kelo\\Kelo.exe", "old program"},
            {"C:\\Kelo\\uninstall.exe", "prepared uninstaller"}};
}

// A failure of any step that the run cannot do without, in either order,
// leaves the world as it was, and no later step acts; any other step's
// failure lets the run go on to the end.
TEST(RunSteps, AFailureAtAnyStepIndexLeavesTheWorldAsItWas) {
    for (bool moved : {false, true}) {
        const RegistrationPlan plan = Plan(moved);
        for (std::size_t k = 0; k < plan.steps.size(); ++k) {
            SCOPED_TRACE(testing::Message() << (moved ? "moved" : "same folder") << ", step " << k);
            World world = Before();
            StepsOverWorld run{plan, world, k};
            const StepsResult result = run.Go();
            EXPECT_FALSE(result.undoIncomplete);
            if (FailureMeaning(plan.steps[k].step) == OnFailure::RollBack) {
                EXPECT_EQ(result.failedAt, std::optional<std::size_t>(k));
                EXPECT_EQ(world, Before());
                EXPECT_EQ(run.acted.back(), k);
            } else {
                EXPECT_FALSE(result.failedAt);
                EXPECT_EQ(run.acted.size(), plan.steps.size());
                const bool warned = FailureMeaning(plan.steps[k].step) == OnFailure::Warn;
                EXPECT_EQ(result.warnings, warned ? std::vector<std::size_t>{k} : std::vector<std::size_t>{});
            }
        }
    }
}

// A run cut off at any step is undone from its journal alone, and the undo,
// itself cut off and started again (or run twice), still ends where the
// world began.
TEST(RunSteps, ARunCutOffAtAnyStepIsUndoneFromItsJournalEvenTwice) {
    for (bool moved : {false, true}) {
        const RegistrationPlan plan = Plan(moved);
        for (std::size_t k = 0; k < plan.steps.size(); ++k) {
            SCOPED_TRACE(testing::Message() << (moved ? "moved" : "same folder") << ", step " << k);
            World world = Before();
            StepsOverWorld run{plan, world};
            run.killed = k;
            EXPECT_THROW(run.Go(), Killed);
            ASSERT_EQ(run.journal.size(), k + 1);

            // The next start: undo half of the journal (cut off again), then all of it.
            std::vector<UndoRecord> half(run.journal.end() - static_cast<long>((k + 1) / 2), run.journal.end());
            EXPECT_TRUE(UndoAll(half, [&](const UndoRecord& r) { return run.Undo(r); }));
            EXPECT_TRUE(UndoAll(run.journal, [&](const UndoRecord& r) { return run.Undo(r); }));
            EXPECT_EQ(world, Before());
            EXPECT_TRUE(UndoAll(run.journal, [&](const UndoRecord& r) { return run.Undo(r); }));
            EXPECT_EQ(world, Before());
        }
    }
}

// No step acts before its undo is kept: a journal that cannot be written
// ends the run there, and what was done before is undone.
TEST(RunSteps, AStepWhoseUndoCannotBeKeptNeverActs) {
    const RegistrationPlan plan = Plan(false);
    for (std::size_t k : {std::size_t{0}, std::size_t{5}}) {
        World world = Before();
        StepsOverWorld run{plan, world};
        StepActions a;
        std::vector<UndoRecord> journal;
        std::vector<std::size_t> acted;
        a.learnUndo = [&](std::size_t i) {
            UndoRecord r;
            r.key = ThingOf(plan, plan.steps[i]);
            auto it = world.find(r.key);
            r.existed = it != world.end();
            if (r.existed) r.data.assign(it->second.begin(), it->second.end());
            return r;
        };
        a.keepUndo = [&](std::size_t i, const UndoRecord& r) {
            if (i == k) return false;
            journal.push_back(r);
            return true;
        };
        a.act = [&](std::size_t i) {
            acted.push_back(i);
            world[ThingOf(plan, plan.steps[i])] = "new";
            return true;
        };
        a.markDone = [](std::size_t) {};
        a.undo = [&](const UndoRecord& r) { return run.Undo(r); };
        const StepsResult result = RunSteps(plan.steps, a);
        EXPECT_TRUE(result.journalFailed);
        EXPECT_EQ(result.failedAt, std::optional<std::size_t>(k));
        EXPECT_EQ(acted.size(), k);
        EXPECT_EQ(world, Before());
    }
}

// A step whose thing is there but cannot be read is never taken: one the
// run cannot do without ends it before it acts (what was done is undone);
// any other is passed over, with its warning where it has one, and keeps a
// record that undoes nothing, so that the journal's steps stay one after
// another.
TEST(RunSteps, AStepWhoseStateCannotBeReadIsNeverTaken) {
    for (bool moved : {false, true}) {
        const RegistrationPlan plan = Plan(moved);
        for (std::size_t k = 0; k < plan.steps.size(); ++k) {
            SCOPED_TRACE(testing::Message() << (moved ? "moved" : "same folder") << ", step " << k);
            World world = Before();
            StepsOverWorld run{plan, world};
            StepActions a;
            a.learnUndo = [&](std::size_t i) -> std::optional<UndoRecord> {
                if (i == k) return std::nullopt;
                UndoRecord r;
                r.kind = UndoKind::Value;
                r.key = ThingOf(plan, plan.steps[i]);
                auto it = world.find(r.key);
                r.existed = it != world.end();
                if (r.existed) r.data.assign(it->second.begin(), it->second.end());
                return r;
            };
            a.keepUndo = [&](std::size_t, const UndoRecord& r) {
                run.journal.push_back(r);
                return true;
            };
            a.act = [&](std::size_t i) {
                run.acted.push_back(i);
                world[ThingOf(plan, plan.steps[i])] = "step " + std::to_string(i);
                return true;
            };
            a.markDone = [](std::size_t) {};
            a.undo = [&](const UndoRecord& r) { return r.kind == UndoKind::Nothing || run.Undo(r); };
            const StepsResult result = RunSteps(plan.steps, a);

            EXPECT_EQ(std::count(run.acted.begin(), run.acted.end(), k), 0);
            EXPECT_FALSE(result.undoIncomplete);
            const OnFailure meaning = FailureMeaning(plan.steps[k].step);
            if (meaning == OnFailure::RollBack) {
                EXPECT_EQ(result.failedAt, std::optional<std::size_t>(k));
                EXPECT_TRUE(result.unreadable);
                EXPECT_EQ(run.journal.size(), k);
                EXPECT_EQ(world, Before());
            } else {
                EXPECT_FALSE(result.failedAt);
                EXPECT_EQ(result.skipped, std::vector<std::size_t>{k});
                EXPECT_EQ(result.warnings,
                          meaning == OnFailure::Warn ? std::vector<std::size_t>{k} : std::vector<std::size_t>{});
                ASSERT_EQ(run.journal.size(), plan.steps.size());
                EXPECT_EQ(run.journal[k].kind, UndoKind::Nothing);
                EXPECT_EQ(run.acted.size(), plan.steps.size() - 1);
            }
        }
    }
}

// An undo that fails during a rollback: the others are carried out, the
// journal stays for the next start (and keeps the uninstaller away), and the
// user is told that something is left to undo, in a run that ends as not
// completed.
TEST(RunSteps, AnUndoThatFailsKeepsTheJournalAndSaysSo) {
    const RegistrationPlan plan = Plan(false);
    std::size_t failing = 0;  // the last program file, after Kelo.exe
    for (std::size_t i = 0; i < plan.steps.size(); ++i)
        if (plan.steps[i].step == Step::InstallFile) failing = i;
    ASSERT_EQ(FailureMeaning(plan.steps[failing].step), OnFailure::RollBack);
    World world = Before();
    std::size_t undone = 0;
    const std::string held = "C:\\Kelo\\Kelo.exe";  // a file held open: its undo fails
    StepsResult result;
    {
        // The same world, with an undo that cannot put the held file back.
        StepsOverWorld held_run{plan, world, failing};
        StepActions actions;
        actions.learnUndo = [&](std::size_t i) {
            UndoRecord r;
            r.kind = UndoKind::Value;
            r.key = ThingOf(plan, plan.steps[i]);
            auto it = world.find(r.key);
            r.existed = it != world.end();
            if (r.existed) r.data.assign(it->second.begin(), it->second.end());
            return r;
        };
        actions.keepUndo = [](std::size_t, const UndoRecord&) { return true; };
        actions.act = [&](std::size_t i) {
            world[ThingOf(plan, plan.steps[i])] = "step " + std::to_string(i);
            return i != failing;
        };
        actions.markDone = [](std::size_t) {};
        actions.undo = [&](const UndoRecord& r) {
            ++undone;
            return r.key == held ? false : held_run.Undo(r);
        };
        result = RunSteps(plan.steps, actions);
    }
    EXPECT_EQ(result.failedAt, std::optional<std::size_t>(failing));
    EXPECT_TRUE(result.undoIncomplete);
    EXPECT_EQ(undone, failing + 1);  // every step kept, the failing one too
    EXPECT_EQ(JournalAfter(result), JournalEnd::Keep);
    EXPECT_EQ(driver::RolledBackText(true, result.undoIncomplete), product::TextId::UndoIncomplete);
    EXPECT_EQ(driver::RolledBackText(false, result.undoIncomplete), product::TextId::UndoIncomplete);
    // Everything but the held file is as before.
    World expected = Before();
    expected[held] = world.at(held);
    EXPECT_EQ(world, expected);
    EXPECT_NE(world.at(held), "old program");

    // Without the failing undo the journal goes, and a run that succeeds commits it.
    StepsResult undoneWhole = result;
    undoneWhole.undoIncomplete = false;
    EXPECT_EQ(JournalAfter(undoneWhole), JournalEnd::Remove);
    EXPECT_EQ(JournalAfter(StepsResult{}), JournalEnd::Commit);
}

// An undo that fails is told, and the undos before it in the list (made
// earlier) are still carried out.
TEST(UndoAll, GoesOnPastAnUndoThatFails) {
    std::vector<UndoRecord> records(3);
    for (int i = 0; i < 3; ++i) records[i].key = std::to_string(i);
    std::string order;
    const bool all = UndoAll(records, [&](const UndoRecord& r) {
        order += r.key;
        return r.key != "1";
    });
    EXPECT_FALSE(all);
    EXPECT_EQ(order, "210");
}

}  // namespace
}  // namespace kelo::system
