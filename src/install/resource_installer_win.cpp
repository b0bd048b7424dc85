#include "install/resource_installer.h"

#include "platform/file_helpers.h"
#include "platform/path_helpers.h"
#include "install/payload_resource.h"
#include "install/version_readers.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <tuple>

namespace kelo::install {
namespace {

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// How writing one file went: its outcome and, when it failed, what failed
// with which code.
struct Attempt {
    FileOutcome outcome = FileOutcome::Written;
    FileAction action = FileAction::Write;
    DWORD error = ERROR_SUCCESS;
};

Attempt FailedAt(FileAction action, DWORD error) { return {FileOutcome::Failed, action, error}; }

// The resource's bytes where the module keeps them, checked against the
// digest table; the code of what is wrong when the module has no such
// resource or the bytes are damaged.  They are written from there: no copy
// is made.
std::optional<PayloadBytes> LoadPayload(const std::string& name, const std::string& type, DWORD& error) {
    const std::optional<PayloadBytes> found = FindPayload(name, type);
    if (!found) {
        error = ERROR_RESOURCE_NAME_NOT_FOUND;
        return std::nullopt;
    }
    if (!IsIntact(name, type, *found)) {
        error = ERROR_CRC;
        return std::nullopt;
    }
    return found;
}

// Writes `path` with all the bytes, in as few writes as the file system
// takes; `disposition` is CreateFile's (CREATE_ALWAYS overwrites, CREATE_NEW
// fails on any name in the way).  A short write is a failure (Wine, and a
// full disk, can report success with fewer bytes; the next write then
// fails with the disk's code); a file that was not fully written is
// removed.  ERROR_SUCCESS, or the code of the call that failed.
[[nodiscard]] DWORD WriteWholeFile(const std::string& path, PayloadBytes bytes, DWORD disposition, bool flush) {
    platform::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ::GetLastError();
    // Bounded, as some network redirectors refuse very large single writes.
    constexpr std::size_t kMaxWrite = std::size_t{32} << 20;
    DWORD error = ERROR_SUCCESS;
    for (std::size_t done = 0; error == ERROR_SUCCESS && done < bytes.size;) {
        const DWORD want = static_cast<DWORD>(std::min(kMaxWrite, bytes.size - done));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data + done, want, &written, nullptr))
            error = ::GetLastError();
        else if (written == 0)
            error = ERROR_WRITE_FAULT;  // success that took nothing: no code to pass on
        done += written;
    }
    if (error == ERROR_SUCCESS && flush && !::FlushFileBuffers(file.get())) error = ::GetLastError();
    file.reset();
    if (error != ERROR_SUCCESS) ::DeleteFileA(path.c_str());
    return error;
}

// The "~" copy is always a file of this run: whatever holds its name (a
// copy left by an interrupted run, read-only or not, or a link planted
// there) is removed first, a link as the link itself and never what it
// points to, and the copy is then created new, so that it can be nothing
// but the file written here.  A folder of that name is not ours: the copy
// fails then, as creating it over the folder would.
[[nodiscard]] Attempt WriteFreshTemporaryCopy(const std::string& temporary, PayloadBytes bytes) {
    const DWORD attributes = ::GetFileAttributesA(temporary.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !link) return FailedAt(FileAction::Write, ERROR_FILE_EXISTS);
        if ((attributes & FILE_ATTRIBUTE_READONLY) && !link)
            ::SetFileAttributesA(temporary.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        platform::UniqueFile stray;
        if (!platform::RetryWhileInUse([&] {
                stray.reset(::CreateFileA(
                    temporary.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_DELETE_ON_CLOSE,
                    nullptr));
                return static_cast<bool>(stray);
            }))
            return FailedAt(FileAction::Delete, ::GetLastError());
        // CREATE_NEW below fails when the name is still there.
    }
    if (const DWORD error = WriteWholeFile(temporary, bytes, CREATE_NEW, true); error != ERROR_SUCCESS)
        return FailedAt(FileAction::Write, error);
    return {};
}

// A move that failed, with its code taken before the clean-up calls.
Attempt FailedMove(const std::string& temporary) {
    const DWORD error = ::GetLastError();
    ::DeleteFileA(temporary.c_str());
    return FailedAt(FileAction::Replace, error);
}

// A move that another program's brief look at either file does not fail.
bool Move(const std::string& from, const std::string& to, DWORD flags) {
    return platform::RetryWhileInUse([&] { return ::MoveFileExA(from.c_str(), to.c_str(), flags) != FALSE; });
}

// Replaces an installed file through its "~" copy.  The older-file question
// is asked for the types that carry a version; `asked` tells whether it was.
Attempt ReplaceInstalled(PayloadBytes bytes, const std::string& type, const std::string& target,
                         bool compareVersions, bool& asked, InstallEvents& events,
                         const std::string& backup) {
    // A read-only file was protected on purpose (by its owner or an
    // administrator): Windows will not delete or overwrite it, and neither
    // does the setup, though it could rename it aside.
    const DWORD attributes = ::GetFileAttributesA(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return FailedAt(FileAction::Replace, ERROR_ACCESS_DENIED);

    const std::string temporary = platform::TildeName(target);
    if (const Attempt copy = WriteFreshTemporaryCopy(temporary, bytes); copy.outcome == FileOutcome::Failed)
        return copy;

    const VersionKind kind = compareVersions ? VersionKindOf(type) : VersionKind::None;
    if (kind != VersionKind::None) {
        const OlderCheck check = CheckOlderFile(kind, temporary, target, events);
        if (check.older) {
            asked = true;
            if (!events.ConfirmOlderFile(target, check)) {
                ::DeleteFileA(temporary.c_str());
                return {FileOutcome::Kept};
            }
        }
    }
    if (!backup.empty()) {
        // Two renames: the installed file to its backup, the copy into its
        // place; a copy that cannot take the place puts the backup back.
        constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        if (!Move(target, backup, kMove)) return FailedMove(temporary);
        if (!Move(temporary, target, MOVEFILE_WRITE_THROUGH)) {
            const Attempt failed = FailedMove(temporary);
            std::ignore = Move(backup, target, kMove);
            return failed;
        }
        return {};
    }
    // One move: the installed file stays as it was unless the copy takes its place.
    if (!Move(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return FailedMove(temporary);
    return {};
}

Attempt WriteTarget(const std::string& name, const std::string& type, const std::string& target,
                    bool compareVersions, bool& asked, InstallEvents& events, const std::string& backup) {
    DWORD error = ERROR_SUCCESS;
    const std::optional<PayloadBytes> bytes = LoadPayload(name, type, error);
    if (!bytes) return FailedAt(FileAction::CheckDigest, error);
    if (Exists(target)) return ReplaceInstalled(*bytes, type, target, compareVersions, asked, events, backup);
    if (const DWORD written = WriteWholeFile(target, *bytes, CREATE_ALWAYS, false); written != ERROR_SUCCESS)
        return FailedAt(FileAction::Write, written);
    return {};
}

}  // namespace

FileOutcome InstallResourceFile(const std::string& name, const std::string& type,
                                const std::string& target, bool compareVersions,
                                InstallEvents& events, const std::string& backup) {
    bool asked = false;
    const Attempt attempt = WriteTarget(name, type, target, compareVersions, asked, events, backup);
    if (attempt.outcome == FileOutcome::Failed) {
        events.Failed({attempt.action, target, attempt.error});
        return attempt.outcome;  // progress that made way for the question stays away until the next list
    }
    if (asked) events.QuestionAnswered();
    return attempt.outcome;
}

}  // namespace kelo::install
