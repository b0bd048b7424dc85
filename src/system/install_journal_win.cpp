#include "system/install_journal.h"

#include "platform/text_codec.h"
#include "product/product.h"

#include <cstdio>
#include <tuple>

namespace kelo::system {
namespace {

constexpr char kDoneValue[] = "Done";
constexpr char kCommittedValue[] = "Committed";
constexpr char kPreparedFolderValue[] = "PreparedFolder";
constexpr char kMovedValue[] = "Moved";

REGSAM ViewOf(REGSAM access) { return access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }

// Step names are four digits from "0000"; any other name is none of ours.
std::optional<std::size_t> StepOfName(const std::string& name) {
    if (name.size() != 4) return std::nullopt;
    std::size_t step = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        step = step * 10 + static_cast<std::size_t>(c - '0');
    }
    return step;
}

// The journal writes only ASCII names; any other is none of ours.
std::optional<std::string> AsciiOf(const std::wstring& name) {
    std::string ascii;
    for (wchar_t c : name) {
        if (c == 0 || c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    return ascii;
}

// A folder as the journal keeps it: UTF-16 up to one final NUL, a full
// path that the system's code page spells, ending in a backslash.
std::optional<std::string> FolderOf(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return std::nullopt;
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8)));
    if (text.back() != L'\0') return std::nullopt;
    text.pop_back();
    if (text.find(L'\0') != std::wstring::npos || text.size() < 4 || text.back() != L'\\') return std::nullopt;
    std::optional<std::string> folder = platform::ToAnsi(text);
    if (!folder || !((*folder)[1] == ':' || (*folder)[0] == '\\')) return std::nullopt;
    return folder;
}

}  // namespace

std::string JournalValueName(std::size_t i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04u", static_cast<unsigned>(i));
    return name;
}

std::optional<InstallJournal> InstallJournal::Start(REGSAM access) {
    std::optional<platform::RegistryKey> made =
        platform::RegistryKey::CreateNew(HKEY_LOCAL_MACHINE, kJournalKey,
                                         KEY_QUERY_VALUE | KEY_SET_VALUE | ViewOf(access))
            .key;
    if (!made) return std::nullopt;
    InstallJournal journal(std::move(*made));
    if (!journal.Flush()) return std::nullopt;
    return journal;
}

bool InstallJournal::Flush() { return key_.Flush() == ERROR_SUCCESS; }

bool InstallJournal::Keep(std::size_t i, const UndoRecord& undo) {
    const std::vector<uint8_t> bytes = EncodeUndoRecord(undo);
    return key_.WriteBytes(JournalValueName(i), REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())) ==
               ERROR_SUCCESS &&
           Flush();
}

void InstallJournal::MarkDone(std::size_t i) {
    // Not flushed: an undo is safe whether or not its step was done, so a
    // mark that a power cut loses costs nothing.
    std::ignore = key_.WriteInteger(kDoneValue, static_cast<int32_t>(i + 1));
}

bool InstallJournal::MarkCommitted(const RunFinish& finish) {
    if (!finish.preparedFolder.empty()) {
        const std::wstring folder = platform::FromAnsi(finish.preparedFolder);
        if (key_.WriteWideString(kPreparedFolderValue, folder) != ERROR_SUCCESS) return false;
        if (finish.moved && key_.WriteInteger(kMovedValue, 1) != ERROR_SUCCESS) return false;
    }
    // Written last, with the rest in the same flush: a committed journal
    // always says what was left.
    return key_.WriteInteger(kCommittedValue, 1) == ERROR_SUCCESS && Flush();
}

namespace {

// The journal as far as it reads; FindJournal gives nothing of one that does
// not read whole.
FoundJournal ReadJournal(REGSAM access) {
    FoundJournal found;
    const platform::KeyLookup lookup = platform::RegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, kJournalKey, access);
    if (lookup.presence == platform::Presence::Absent) return found;
    found.state = JournalState::Unreadable;
    if (!lookup.key) return found;
    const platform::RegistryKey& key = *lookup.key;

    const auto subkeys = key.SubkeyNames();
    const auto names = key.ValueNames();
    if (!subkeys || !subkeys->empty() || !names) return found;
    std::vector<std::optional<UndoRecord>> undos;
    bool hasDone = false;
    for (const std::wstring& wideName : *names) {
        const platform::ValueLookup value = key.LookWide(wideName);
        const std::optional<std::string> name = AsciiOf(wideName);
        if (value.presence != platform::Presence::Present || !name) return found;
        const DWORD type = value.data.type;
        const std::vector<uint8_t>& data = value.data.bytes;
        if (*name == kDoneValue) {
            if (type != REG_DWORD || data.size() != 4) return found;
            found.done = data[0] | (data[1] << 8) | (data[2] << 16) | (std::size_t{data[3]} << 24);
            hasDone = true;
            continue;
        }
        if (*name == kCommittedValue || *name == kMovedValue) {
            if (type != REG_DWORD || data.size() != 4 || data[0] != 1 || data[1] || data[2] || data[3]) return found;
            (*name == kCommittedValue ? found.committed : found.finish.moved) = true;
            continue;
        }
        if (*name == kPreparedFolderValue) {
            const std::optional<std::string> folder = FolderOf(data);
            if (type != REG_SZ || !folder) return found;
            found.finish.preparedFolder = *folder;
            continue;
        }
        const std::optional<std::size_t> step = StepOfName(*name);
        UndoRecord undo;
        if (!step || type != REG_BINARY || !DecodeUndoRecord(data.data(), data.size(), undo)) return found;
        if (*step >= names->size()) return found;  // a gap: some step's undo is missing
        if (undos.size() <= *step) undos.resize(*step + 1);
        undos[*step] = std::move(undo);
    }
    for (std::optional<UndoRecord>& undo : undos) {
        if (!undo) return found;
        found.undos.push_back(std::move(*undo));
    }
    if (hasDone && found.done > found.undos.size()) return {JournalState::Unreadable, {}, 0};
    // A move with no folder it moved from names nothing to finish.
    if (found.finish.moved && found.finish.preparedFolder.empty()) return {JournalState::Unreadable, {}, 0};
    found.state = JournalState::Readable;
    return found;
}

}  // namespace

FoundJournal FindJournal(REGSAM access) {
    FoundJournal found = ReadJournal(access);
    if (found.state == JournalState::Unreadable) return {JournalState::Unreadable};
    return found;
}

bool RemoveJournal(REGSAM access) {
    const REGSAM all = KEY_ALL_ACCESS | ViewOf(access);
    if (platform::KeyExists(HKEY_LOCAL_MACHINE, kJournalKey, access) &&
        platform::DeleteKeyTree(HKEY_LOCAL_MACHINE, kJournalKey, all) != ERROR_SUCCESS)
        return false;
    // The maker's key, when nothing else is in it.
    const std::string maker = std::string(product::kMakerKeyPath).substr(0, std::string(product::kMakerKeyPath).size() - 1);
    if (std::optional<platform::RegistryKey> parent =
            platform::RegistryKey::Open(HKEY_LOCAL_MACHINE, maker, KEY_READ | ViewOf(access)).key) {
        // A list that cannot be read is not proof that the key is empty.
        const auto values = parent->ValueNames();
        const auto subkeys = parent->SubkeyNames();
        const bool empty = values && values->empty() && subkeys && subkeys->empty();
        parent.reset();
        // Only tidiness: a maker's key left behind holds nothing.  The key
        // alone is deleted, never a tree: a subkey that another program
        // makes in between keeps it.
        if (empty) std::ignore = platform::DeleteKeyOnly(HKEY_LOCAL_MACHINE, maker, all);
    }
    return true;
}

}  // namespace kelo::system
