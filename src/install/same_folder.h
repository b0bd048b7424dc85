// Whether two folder paths name one folder, as Windows resolves them: when
// both exist, the same folder on the same volume; otherwise the same full
// path with long names, compared without regard to case.  So C:\PROGRA~1\Kelo\,
// C:\Program Files\Kelo\.\ and c:\program files\kelo\ are one folder, and a
// junction or a second drive letter for a folder is that folder too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kelo::install {

bool IsSameFolder(const std::string& a, const std::string& b);

// What Windows says identifies an open folder: the 128-bit file id of
// FILE_ID_INFO (Windows 8 and later; unique on ReFS too), or else the
// volume serial and the 64-bit file index (in the low 8 bytes).
struct FolderIdentity {
    enum class Source { FileIdInfo, FileIndex };
    Source source = Source::FileIndex;
    uint64_t volume = 0;
    std::array<uint8_t, 16> id{};
};

enum class Sameness { Same, Different, Unknown };

// Two identities decide only when both were read the same way and neither
// is zero (some network redirectors give zeros for every file): otherwise
// Unknown, and the paths decide.
Sameness CompareIdentities(const std::optional<FolderIdentity>& a, const std::optional<FolderIdentity>& b);

}  // namespace kelo::install
