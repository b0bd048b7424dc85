// Path text helpers shared by the installer (pure: no file system, no clock).
// Paths use "\" as the only separator; kept folders end in a backslash.
//
// Paths are in the system's ANSI code page.  In a double-byte code page
// (932, 936, 949, 950) the second byte of a character may be 0x5C, the byte
// of "\": "表" is 0x95 0x5C in code page 932.  Such a byte is part of the
// character and never a separator, so every helper here walks the text
// character by character from the front, with the code page's lead bytes.
// Without an explicit table they use the system's (SystemLeadBytes).
#pragma once

#include <bitset>
#include <cstddef>
#include <string>

namespace kelo::platform {

// The bytes that begin a two-byte character in one code page; none in a
// single-byte code page.
class LeadBytes {
public:
    LeadBytes() = default;
    // The lead bytes of the double-byte code pages Windows uses for paths
    // (932 Japanese, 936 Simplified Chinese, 949 Korean, 950 Traditional
    // Chinese); none for any other code page.
    static LeadBytes OfCodePage(unsigned codePage);

    void Mark(unsigned char byte) { lead_.set(byte); }
    bool IsLead(unsigned char byte) const { return lead_.test(byte); }
    bool Any() const { return lead_.any(); }
    bool operator==(const LeadBytes&) const = default;

private:
    std::bitset<256> lead_;
};

// The lead bytes of the system's ANSI code page, as the process start set
// them (UseSystemLeadBytes); none until then.
const LeadBytes& SystemLeadBytes();
void UseSystemLeadBytes(const LeadBytes& lead);

// The index of the last "\" that is a character of its own, looking only at
// characters that begin before `end`; npos when there is none.
std::size_t LastBackslash(const std::string& path, std::size_t end,
                          const LeadBytes& lead = SystemLeadBytes());
std::size_t LastBackslash(const std::string& path, const LeadBytes& lead = SystemLeadBytes());
// The index of the first "\" that is a character of its own at or after
// `from`; npos when there is none.
std::size_t FindBackslash(const std::string& path, std::size_t from,
                          const LeadBytes& lead = SystemLeadBytes());
// True when `word` (lower-case ASCII letters) begins at a character of the
// path, compared without regard to ASCII case; the second byte of a
// double-byte character never begins or takes part in a match.
bool ContainsWord(const std::string& path, const std::string& word,
                  const LeadBytes& lead = SystemLeadBytes());
// True when the path's last character is a "\" of its own.
bool EndsInBackslash(const std::string& path, const LeadBytes& lead = SystemLeadBytes());

// Appends "\" unless the path is empty or already ends in one ("/" does not count).
void AddBackslash(std::string& path, const LeadBytes& lead = SystemLeadBytes());
// A copy without one trailing "\" ("C:\" gives "C:").
std::string StripBackslash(const std::string& path, const LeadBytes& lead = SystemLeadBytes());
// A copy with "~" after the last backslash before the final character, or in
// front when there is none: the name of the temporary copy while replacing.
std::string TildeName(const std::string& path, const LeadBytes& lead = SystemLeadBytes());
// "YYYYMMDD" with the year unpadded, as the uninstall entry's InstallDate.
std::string FormatDateStamp(int year, int month, int day);

}  // namespace kelo::platform
