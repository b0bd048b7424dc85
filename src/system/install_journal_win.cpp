#include "system/install_journal.h"

#include "product/product.h"

#include <cstdio>
#include <tuple>

namespace kelo::system {
namespace {

constexpr char kDoneValue[] = "Done";
constexpr char kCommittedValue[] = "Committed";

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

}  // namespace

std::string JournalValueName(std::size_t i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04u", static_cast<unsigned>(i));
    return name;
}

std::optional<InstallJournal> InstallJournal::Start(REGSAM access) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kJournalKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_QUERY_VALUE | KEY_SET_VALUE | ViewOf(access), nullptr, &key,
                          &disposition) != ERROR_SUCCESS)
        return std::nullopt;
    platform::UniqueKey owned(key);
    if (disposition != REG_CREATED_NEW_KEY) return std::nullopt;
    std::optional<platform::RegistryKey> opened =
        platform::RegistryKey::Open(HKEY_LOCAL_MACHINE, kJournalKey, KEY_QUERY_VALUE | KEY_SET_VALUE | ViewOf(access)).key;
    if (!opened) return std::nullopt;
    InstallJournal journal(std::move(*opened));
    if (!journal.Flush()) return std::nullopt;
    return journal;
}

bool InstallJournal::Flush() { return ::RegFlushKey(key_.Get()) == ERROR_SUCCESS; }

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

bool InstallJournal::MarkCommitted() { return key_.WriteInteger(kCommittedValue, 1) == ERROR_SUCCESS && Flush(); }

FoundJournal FindJournal(REGSAM access) {
    FoundJournal found;
    platform::UniqueKey key;
    const LSTATUS rc = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kJournalKey, 0, KEY_READ | ViewOf(access), key.put());
    if (rc == ERROR_FILE_NOT_FOUND) return found;
    found.state = JournalState::Unreadable;
    if (rc != ERROR_SUCCESS) return found;

    DWORD subkeys = 0, values = 0, longestName = 0, longestData = 0;
    if (::RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                           &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS ||
        subkeys != 0)
        return found;
    std::vector<std::optional<UndoRecord>> undos;
    std::vector<char> name(longestName + 2);
    std::vector<uint8_t> data(longestData + 1);
    bool hasDone = false;
    for (DWORD index = 0; index < values; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
        if (::RegEnumValueA(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(),
                            &dataSize) != ERROR_SUCCESS)
            return found;
        const std::string valueName(name.data(), nameLength);
        if (valueName == kDoneValue) {
            if (type != REG_DWORD || dataSize != 4) return found;
            found.done = data[0] | (data[1] << 8) | (data[2] << 16) | (std::size_t{data[3]} << 24);
            hasDone = true;
            continue;
        }
        if (valueName == kCommittedValue) {
            if (type != REG_DWORD || dataSize != 4 || data[0] != 1 || data[1] || data[2] || data[3]) return found;
            found.committed = true;
            continue;
        }
        const std::optional<std::size_t> step = StepOfName(valueName);
        UndoRecord undo;
        if (!step || type != REG_BINARY || !DecodeUndoRecord(data.data(), dataSize, undo)) return found;
        if (*step >= values) return found;  // a gap: some step's undo is missing
        if (undos.size() <= *step) undos.resize(*step + 1);
        undos[*step] = std::move(undo);
    }
    for (std::optional<UndoRecord>& undo : undos) {
        if (!undo) return found;
        found.undos.push_back(std::move(*undo));
    }
    if (hasDone && found.done > found.undos.size()) return {JournalState::Unreadable, {}, 0};
    found.state = JournalState::Readable;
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
        // Only tidiness: a maker's key left behind holds nothing.
        if (empty) std::ignore = platform::DeleteKeyTree(HKEY_LOCAL_MACHINE, maker, all);
    }
    return true;
}

}  // namespace kelo::system
