// The product's constants and the pure rules over the user's locale.
#pragma once

#include <cstdint>
#include <string>

namespace kelo::product {

inline constexpr const char kVersion[] = "2.8.6d.84";
inline constexpr const char kProgramName[] = "Kelo";
// "Кело" in Windows-1251: the Russian built-in texts are shown byte for byte.
inline constexpr const char kDisplayNameRu[] = "\xCA\xE5\xEB\xEE";
// The same name as the W functions take it.
inline constexpr const wchar_t kDisplayNameRuWide[] = L"\u041A\u0435\u043B\u043E";
inline constexpr int32_t kVersionMajor = 2;
inline constexpr int32_t kVersionMinor = 8;

inline constexpr const char kWindowsKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\";
inline constexpr const char kMakerKeyPath[] = "Software\\Q's\\";
inline constexpr const char kMakerHomePage[] = "https://www.qs-software.com";
inline constexpr const char kLanguageFileList[] =
    "codes.lng;polish.lng;portugues_br.lng;ukrainian.lng;english.lng;french.lng;"
    "japanese.lng;korean.lng;Simplified_Chinese.lng;italian.lng;czech.lng;spanish.lng;"
    "german.lng;russian.lng;belarussian.lng;serbian.lng;bulgarian.lng;";

// The program files, in install order; the service program is added on
// server editions of Windows.
inline constexpr const char kInstalledFileList[] =
    "bass.dll;bassflac.dll;basswma.dll;uninstall.exe;soundon.exe;Kelo.exe;"
    "keac.3bs;keda.3bs;kedw.cok;kena.3bs;kenb.3bs;";
inline constexpr const char kServiceFileItem[] = "kesrvc.exe;";

// The compatibility layer entry that keeps Windows' DEP dialog away.
inline constexpr const char kAppCompatLayersKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
inline constexpr const char kAppCompatLayer[] = "DisableNXShowUI";

// The installed application's marks: its named mapping and its window class.
inline constexpr const char kApplicationMapping[] = "kelo_memfile";
inline constexpr const char kApplicationWindowClass[] = "TKeloMainForm";

// The product's settings key under a user's hive: "Software\Q's\Kelo".
std::string ProductKeyPath();

// True for the locales that get the Russian built-in texts: Bulgarian,
// Russian, Ukrainian, Belarusian, Kazakh, Tatar and Russian (Moldova).
bool IsRussianUiLocale(uint32_t lcid);

}  // namespace kelo::product
