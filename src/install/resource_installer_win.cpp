#include "install/resource_installer.h"

#include "install/install_texts.h"
#include "platform/path_helpers.h"
#include "install/payload_resource.h"
#include "install/version_readers.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace kelo::install {
namespace {

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The resource's bytes where the module keeps them, checked against the
// digest table; nothing when the module has no such resource or the bytes
// are damaged.  They are written from there: no copy is made.
std::optional<PayloadBytes> LoadPayload(const std::string& name, const std::string& type) {
    const std::optional<PayloadBytes> found = FindPayload(name, type);
    if (!found || !IsIntact(name, type, *found)) return std::nullopt;
    return found;
}

// Writes `path` with all the bytes, in as few writes as the file system
// takes; `disposition` is CreateFile's (CREATE_ALWAYS overwrites, CREATE_NEW
// fails on any name in the way).  A short write is a failure (Wine, and a
// full disk, can report success with fewer bytes); a file that was not
// fully written is removed.
bool WriteWholeFile(const std::string& path, PayloadBytes bytes, DWORD disposition, bool flush) {
    platform::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // Bounded, as some network redirectors refuse very large single writes.
    constexpr std::size_t kMaxWrite = std::size_t{32} << 20;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size;) {
        const DWORD want = static_cast<DWORD>(std::min(kMaxWrite, bytes.size - done));
        DWORD written = 0;
        ok = ::WriteFile(file.get(), bytes.data + done, want, &written, nullptr) && written > 0;
        done += written;
    }
    if (ok && flush) ok = ::FlushFileBuffers(file.get()) != FALSE;
    file.reset();
    if (!ok) ::DeleteFileA(path.c_str());
    return ok;
}

// The "~" copy is always a file of this run: whatever holds its name (a
// copy left by an interrupted run, read-only or not, or a link planted
// there) is removed first, a link as the link itself and never what it
// points to, and the copy is then created new, so that it can be nothing
// but the file written here.  A folder of that name is not ours: the copy
// fails then.
bool WriteFreshTemporaryCopy(const std::string& temporary, PayloadBytes bytes) {
    const DWORD attributes = ::GetFileAttributesA(temporary.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !link) return false;
        if ((attributes & FILE_ATTRIBUTE_READONLY) && !link)
            ::SetFileAttributesA(temporary.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        platform::UniqueFile stray(::CreateFileA(
            temporary.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING,
            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        // CREATE_NEW below fails when the name is still there.
    }
    return WriteWholeFile(temporary, bytes, CREATE_NEW, true);
}

// Replaces an installed file through its "~" copy.  The older-file question
// is asked for the types that carry a version; `asked` tells whether it was.
FileOutcome ReplaceInstalled(PayloadBytes bytes, const std::string& type,
                             const std::string& target, bool compareVersions, bool& asked,
                             InstallEvents& events, const std::string& backup) {
    const std::string temporary = platform::TildeName(target);
    if (!WriteFreshTemporaryCopy(temporary, bytes)) return FileOutcome::Failed;

    const VersionKind kind = compareVersions ? VersionKindOf(type) : VersionKind::None;
    if (kind != VersionKind::None) {
        const OlderCheck check = CheckOlderFile(kind, temporary, target, events);
        if (check.older) {
            asked = true;
            if (!events.ConfirmOlderFile(target, check)) {
                ::DeleteFileA(temporary.c_str());
                return FileOutcome::Kept;
            }
        }
    }
    if (!backup.empty()) {
        // Two renames: the installed file to its backup, the copy into its
        // place; a copy that cannot take the place puts the backup back.
        constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        if (!::MoveFileExA(target.c_str(), backup.c_str(), kMove)) {
            ::DeleteFileA(temporary.c_str());
            return FileOutcome::Failed;
        }
        if (!::MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            ::MoveFileExA(backup.c_str(), target.c_str(), kMove);
            ::DeleteFileA(temporary.c_str());
            return FileOutcome::Failed;
        }
        return FileOutcome::Written;
    }
    // One move: the installed file stays as it was unless the copy takes its place.
    if (!::MoveFileExA(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(temporary.c_str());
        return FileOutcome::Failed;
    }
    return FileOutcome::Written;
}

}  // namespace

FileOutcome InstallResourceFile(const std::string& name, const std::string& type,
                                const std::string& target, bool compareVersions,
                                InstallEvents& events, const std::string& backup) {
    const std::optional<PayloadBytes> bytes = LoadPayload(name, type);
    bool asked = false;
    FileOutcome outcome = FileOutcome::Failed;
    if (bytes) {
        outcome = Exists(target) ? ReplaceInstalled(*bytes, type, target, compareVersions, asked, events, backup)
                                 : (WriteWholeFile(target, *bytes, CREATE_ALWAYS, false) ? FileOutcome::Written
                                                                          : FileOutcome::Failed);
    }
    if (outcome == FileOutcome::Failed) {
        events.Failed(CantInstallFile(platform::FromAnsi(target)));
        return outcome;  // progress that made way for the question stays away until the next list
    }
    if (asked) events.QuestionAnswered();
    return outcome;
}

}  // namespace kelo::install
