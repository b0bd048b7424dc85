// The product's constants and the pure rules over the user's locale.  The
// version and the install lists (kLanguageFileList, kInstalledFileList,
// kServiceFileItem, kUninstallerFile...) are made by the build from
// cmake/product.cmake, which makes the payload from the same lists.
#pragma once

#include "product/payload_lists.h"
#include "product/product_version.h"

#include <cstdint>
#include <string>

namespace kelo::product {

inline constexpr const char kVersion[] = KELO_PRODUCT_VERSION_TEXT;
inline constexpr const char kProgramName[] = "Kelo";
// The product's Russian name, as the built-in Russian texts call it.
inline constexpr const wchar_t kDisplayNameRuWide[] = L"Кело";
inline constexpr int32_t kVersionMajor = KELO_PRODUCT_VERSION_MAJOR;
inline constexpr int32_t kVersionMinor = KELO_PRODUCT_VERSION_MINOR;

inline constexpr const char kWindowsKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\";
inline constexpr const char kMakerKeyPath[] = "Software\\Q's\\";
inline constexpr const char kMakerHomePage[] = "https://www.qs-software.com";

// The compatibility layer entry that keeps Windows' DEP dialog away.
inline constexpr const char kAppCompatLayersKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
inline constexpr const char kAppCompatLayer[] = "DisableNXShowUI";

// The installed application's marks: its named mapping and its window class.
inline constexpr const char kApplicationMapping[] = "kelo_memfile";
inline constexpr const char kApplicationWindowClass[] = "TKeloMainForm";

// The setup's own windows, by which a second run finds the first: the wizard
// and the progress window (the same names as the ui's).
inline constexpr const char kSetupWindowClass[] = "TSetupForm";
inline constexpr const char kProgressWindowClass[] = "PlainWindow";

// The product's settings key under a user's hive: "Software\Q's\Kelo".
std::string ProductKeyPath();

// True for the locales that get the Russian built-in texts: Bulgarian,
// Russian, Ukrainian, Belarusian, Kazakh, Tatar and Russian (Moldova).
bool IsRussianUiLocale(uint32_t lcid);

}  // namespace kelo::product
