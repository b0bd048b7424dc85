// The entries of a language module that the installer and the uninstaller
// read, as the checker knows them: the identity entries read when the
// language is chosen, and the text entries with the placeholders that each
// may hold.
#pragma once

#include <span>
#include <string_view>

namespace kelo::lngcheck {

struct EntryRule {
    std::string_view key;   // spelled as the modules spell it
    bool block;             // every line is read (else the first only)
    int firstLinePlaceholders;  // highest "%n" the first line may hold (0: none)
    int otherLinePlaceholders;  // the same for the further lines of a block
};

// LangVer, LangName, LangCode, LangCharSet, ProgName.
std::span<const EntryRule> IdentityEntries();
// ProgDescr0 ... NoLinkFolder, then the texts of a completion that is
// undone, of files held by other programs and of the options step's
// refusals.
std::span<const EntryRule> InstallerTextEntries();
// UninstallQuest ... UninstallUsage, UninstallInterrupted, UninstallSetupRunning.
std::span<const EntryRule> UninstallerTextEntries();

}  // namespace kelo::lngcheck
