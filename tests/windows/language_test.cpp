// Language loading and lookups against real files, the real registry and
// recorded boxes: each test builds its own "language\" folder of small
// modules in a fresh temporary install folder.
#include "lang/language.h"
#include "lang/module_table.h"
#include "platform/unique_handle.h"
#include "product/product.h"
#include "system/product_key.h"
#include "platform/registry.h"
#include "ui/message_boxes.h"

#include "../common/box_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>

namespace kelo::lang {
namespace {

using ui::BoxCall;

// Removes the current user's settings key of the product, which holds the
// user's own module choice ("LangFile") that loading reads.
void DeleteUserSettings() {
    // The result is discarded because the key may not exist. Only the 32-bit registry view is
    // cleared.
    std::ignore = platform::DeleteKeyTree(HKEY_CURRENT_USER, product::ProductKeyPath(), platform::kAccess32);  // there or not
}

// A module with the identity entries; `codes` are the LangCode lines, an
// empty string leaves out that entry, as does a null `progName`.
std::string Module(const std::string& progName, const std::vector<std::string>& codes,
                   const std::string& charset = "255", const std::string& body = "",
                   const std::string& version = "2860") {
    std::string m = "Test language module for Kelo 2.8.\r\n======================\r\n\r\n";
    // LangVer and LangName are always written. LangName is "Name of " plus progName, even when
    // progName is empty.
    m += "[LangVer]\r\n" + version + "\r\n\r\n[LangName]\r\nName of " + progName + "\r\n\r\n";
    // An empty `codes` vector, not an empty string, is what leaves out the whole LangCode section.
    if (!codes.empty()) {
        m += "[LangCode]\r\n";
        for (const auto& c : codes) m += c + "\r\n";
        m += "\r\n";
    }
    if (!charset.empty()) m += "[LangCharSet]\r\n" + charset + "\r\n\r\n";
    if (!progName.empty()) m += "[ProgName]\r\n" + progName + "\r\n\r\n";
    // The body goes after the identity sections, so its own sections follow them in the file.
    return m + body;
}

// The English fallback texts. PreLicence, OlderFileVer and InstallDone hold two lines each, for
// the first-line, whole-block and rest-of-block lookups.
const std::string kEnglishBody =
    "[PreLicence]\r\nPreparation for %1 setup\r\nKelo End-User Licence Agreement:\r\n\r\n"
    "[Next]\r\nNext\r\n\r\n"
    "[Cancel]\r\nCancel\r\n\r\n"
    "[OlderFileVer]\r\nThe file %1 is newer.\r\nReplace it?\r\n\r\n"
    "[InstallDone]\r\nThe %1 is now installed.\r\nEnjoy.\r\n\r\n";

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(::GetTempPathA(MAX_PATH, temp), 0u);
        static int counter = 0;
        installDir_ = std::string(temp) + "kelo_lang_" + std::to_string(::GetCurrentProcessId()) + "_" +
                      std::to_string(++counter) + "\\";
        ASSERT_TRUE(::CreateDirectoryA(installDir_.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA(LanguageDir().c_str(), nullptr));

        // A LangFile setting left by an earlier run would override the locale choice, so it is
        // removed before every test.
        DeleteUserSettings();
        MakeLanguage(1033, false);
    }

    void TearDown() override {
        DeleteUserSettings();
        // The current module stays open with writing and deletion denied, so the handle must be
        // released before RemoveFolder can delete the file.
        moduleFile_.Release();
        // RemoveFolder goes one level deep. A subfolder is removed with RemoveDirectoryA, which
        // succeeds only if that subfolder is empty.
        RemoveFolder(LanguageDir());
        ::RemoveDirectoryA(installDir_.c_str());
    }

    // The built-in language of a user with `lcid`, in place of the one
    // before; a module that cannot be read is told in an error box, as the
    // setup does.
    void MakeLanguage(uint32_t lcid, bool russianUI) {
        builtIn_.emplace(russianUI, lcid, product::kDisplayNameRuWide, ui::ShowLanguageError);
        // language_ gets a copy of the new built-in language, so language() answers from it until
        // the next Load.
        language_ = builtIn_;
    }
    // The language as the last load left it (the built-in one before any).
    const Language& language() { return *language_; }

    // Loads the language as the setup's preparation does: with the user's
    // "LangFile" setting, and an error box when loading fails.
    bool Load() {
        // The LangFile setting is read through a callback in the 32-bit view. moduleFile_ is the
        // handle that keeps the chosen module open after loading.
        LoadedLanguage loaded = builtIn_->Load(
            installDir_, [] { return system::ReadProductUserString(platform::kAccess32, "LangFile"); },
            moduleFile_);
        // The error box uses the language that loading had reached, not the built-in one.
        if (loaded.error) ui::ShowLanguageError(*loaded.error, loaded.language);
        // language_ is replaced even on failure, so tests can see that no module is current.
        language_ = std::move(loaded.language);
        return !loaded.error;
    }

    static void RemoveFolder(const std::string& folder) {
        WIN32_FIND_DATAA data;
        // LanguageDir() ends in a backslash, so "folder*" lists the folder's own entries.
        platform::UniqueFind find(::FindFirstFileA((folder + "*").c_str(), &data));
        if (find) {
            do {
                std::string name = data.cFileName;
                if (name == "." || name == "..") continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    ::RemoveDirectoryA((folder + name).c_str());
                else
                    ::DeleteFileA((folder + name).c_str());
            } while (::FindNextFileA(find.get(), &data));
        }
        ::RemoveDirectoryA(folder.c_str());
    }

    std::string LanguageDir() const { return installDir_ + "language\\"; }

    void Write(const std::string& name, const std::string& text) {
        // CREATE_ALWAYS replaces any earlier content. The handle closes at the end of Write,
        // before any Load reads the file.
        platform::UniqueFile f(::CreateFileA((LanguageDir() + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(f) << name << " " << ::GetLastError();
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        ASSERT_EQ(written, text.size());
    }

    // A handle that keeps everyone else out of the file.
    platform::UniqueFile Lock(const std::string& name) {
        // Share mode 0 makes every other open fail while the handle lives. The handle can come
        // back empty, which callers assert against.
        return platform::UniqueFile(::CreateFileA((LanguageDir() + name).c_str(), GENERIC_READ, 0, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    }

    void WriteStandardModules() {
        // English lists 2057 as well, so a British user's locale maps to it.
        Write("english.lng", Module("Kelo", {"1033", "2057"}, "255", kEnglishBody));
        Write("russian.lng", Module("\xCA\xE5\xEB\xEE", {"1049", "1087", "1092", "2073"}, "204",
                                    "[Next]\r\n\xC4\xE0\xEB\xE5\xE5\r\n\r\n"));  // "Далее"
        Write("serbian.lng", Module("Kelo-sr", {"3098"}, "204"));
        // German sets out the lookup cases: a Next text, a two-line KeloFolder, a Cancel of
        // blanks, an empty InstallDone, and a two-line Formatted entry with placeholders.
        Write("german.lng",
              Module("Kelo-de", {"1031", "2055"}, "1",
                     "[Next]\r\nWeiter\r\n\r\n"
                     "[KeloFolder]\r\nZielordner:\r\nOrdner w\xE4hlen\r\n\r\n"
                     "[Cancel]\r\n   \r\n\r\n"     // only blanks: still German text
                     "[InstallDone]\r\n\r\n\r\n"   // empty: the English text is used
                     "[Formatted]\r\n%1 (%2)\r\n%2 ohne\r\n\r\n"));
    }

    void SetUserLanguageFile(DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        const std::string path = product::ProductKeyPath();
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        // UniqueKey owns the handle created above, so the key closes even when an assertion below
        // returns early.
        platform::UniqueKey owner(key);
        ASSERT_EQ(::RegSetValueExA(key, "LangFile", 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }
    void SetUserLanguageFile(const std::string& name) {
        // The REG_SZ size includes the terminating null.
        SetUserLanguageFile(REG_SZ, name.c_str(), static_cast<DWORD>(name.size() + 1));
    }

    // This is the file's position in the table that the last load built. Tests compare it with
    // Index() rather than assume a directory order.
    int IndexOf(const std::string& name) { return FindModuleByFileName(language().Table(), name); }

    std::string installDir_;
    testing::BoxRecorder recorder;
    // An alias for the recorder's list of shown boxes, so tests can read and clear them directly.
    std::vector<BoxCall>& boxes = recorder.calls;
    CurrentModuleFile moduleFile_;
    std::optional<Language> builtIn_;
    // builtIn_ is what each Load starts from. language_ is what the last Load produced.
    std::optional<Language> language_;
};

TEST_F(LanguageTest, TheUsersLocaleChoosesTheModule) {
    struct Case {
        uint32_t lcid;
        bool russianUI;
        const char* module;
        int32_t languageId;
        int32_t charset;
        std::wstring displayName;  // decoded from the module's own code page
    };
    const wchar_t* const kelo = L"\u041A\u0435\u043B\u043E";  // "Кело"
    // The Id expected is the module's first LangCode, not the user's: 2057 gives 1033 and 2055
    // gives 1031. A locale no module lists goes to russian.lng with the Russian interface (1026)
    // and to english.lng without it (1053).
    const Case cases[] = {
        {1033, false, "english.lng", 1033, 255, L"Kelo"},
        {2057, false, "english.lng", 1033, 255, L"Kelo"},
        {1049, true, "russian.lng", 1049, 204, kelo},
        {1087, true, "russian.lng", 1049, 204, kelo},
        {3098, false, "serbian.lng", 3098, 204, L"Kelo-sr"},
        {2055, false, "german.lng", 1031, 1, L"Kelo-de"},
        {1026, true, "russian.lng", 1049, 204, kelo},  // no Bulgarian module
        {1053, false, "english.lng", 1033, 255, L"Kelo"},
    };
    WriteStandardModules();
    for (const Case& c : cases) {
        MakeLanguage(c.lcid, c.russianUI);
        ASSERT_TRUE(Load()) << c.lcid;
        const Language& language = this->language();
        // The file name is checked together with the index, the id and the charset that the load
        // took from the same module.
        EXPECT_EQ(language.FileName(), c.module) << c.lcid;
        EXPECT_EQ(language.Index(), IndexOf(c.module)) << c.lcid;
        EXPECT_EQ(language.Id(), c.languageId) << c.lcid;
        EXPECT_EQ(language.Charset(), c.charset) << c.lcid;
        EXPECT_EQ(language.DisplayName(), c.displayName) << c.lcid;
    }
    EXPECT_TRUE(boxes.empty());
    // Loading lists all four modules and opens none with an error.
    ASSERT_EQ(language().Table().modules.size(), 4u);
    const LanguageModule& german = language().Table().modules[IndexOf("german.lng")];
    EXPECT_EQ(german.langName, "Name of Kelo-de");
    // 2860 is Module's default LangVer, parsed as a number.
    EXPECT_EQ(german.langVer, 2860);
}

TEST_F(LanguageTest, TheLastModuleListingALocaleWins) {
    Write("english.lng", Module("Kelo", {"1033"}));
    Write("austrian.lng", Module("A", {"1031"}));
    Write("german.lng", Module("G", {"3079", "1031"}));
    MakeLanguage(1031, false);
    ASSERT_TRUE(Load());
    // Both austrian.lng and german.lng list 1031. The expected winner is whichever of them stands
    // later in the table, wherever the directory listing put it.
    const std::string later = IndexOf("german.lng") > IndexOf("austrian.lng") ? "german.lng" : "austrian.lng";
    EXPECT_EQ(language().FileName(), later);
}

TEST_F(LanguageTest, AModuleWithoutIdentityTakesTheFallbacksValues) {
    // Module's charset "0" here is what the bare module inherits.
    Write("english.lng", Module("Kelo", {"1033"}, "0", kEnglishBody));
    Write("bare.lng", "[LangVer]\r\n1\r\n\r\n[Next]\r\nOn\r\n\r\n");
    SetUserLanguageFile("bare.lng");
    ASSERT_TRUE(Load());
    EXPECT_EQ(language().FileName(), "bare.lng");
    // bare.lng has no ProgName, LangCode or LangCharSet, so its name, id and charset come from
    // english.lng. Its own Next text is still used.
    EXPECT_EQ(language().DisplayName(), L"Kelo");
    EXPECT_EQ(language().Id(), 1033);
    EXPECT_EQ(language().Charset(), 0);
    EXPECT_EQ(language().Text("next"), L"On");
}

TEST_F(LanguageTest, MissingRequiredModulesStopTheSetup) {
    struct Case {
        std::vector<std::string> files;
        bool russianUI;
        std::wstring text;
    };
    const std::wstring noEnglish = L"Can't work with no english.lng file!\r\nPlease reinstall the program.";
    // "Работа без файла russian.lng невозможна!", decoded from Windows-1251
    const std::wstring noRussian = L"Работа без файла russian.lng невозможна!\r\n"
                                   L"Пожалуйста, переустановите программу.";
    // The required module depends on the interface: english.lng without the Russian interface and
    // russian.lng with it. A file named "!english.lng" does not count as english.lng.
    const Case cases[] = {
        {{}, false, noEnglish},
        {{}, true, noRussian},
        {{"english.lng"}, true, noRussian},
        {{"russian.lng"}, false, noEnglish},
        {{"!english.lng", "german.lng"}, false, noEnglish},
    };
    for (const Case& c : cases) {
        RemoveFolder(LanguageDir());
        ASSERT_TRUE(::CreateDirectoryA(LanguageDir().c_str(), nullptr));
        // Every file gets the same valid content, so only the file names decide which case fails.
        for (const auto& f : c.files) Write(f, Module("X", {"1033"}));
        boxes.clear();
        MakeLanguage(1033, c.russianUI);
        EXPECT_FALSE(Load());
        // Index -1 means no module is current after the failure.
        EXPECT_EQ(language().Index(), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].flags, ui::kErrorBoxFlags);
        EXPECT_EQ(boxes[0].caption, c.russianUI ? L"Кело" : L"Kelo");
    }
}

TEST_F(LanguageTest, ANumberThatDoesNotConvertStopsTheSetup) {
    struct Case {
        const char* what;
        std::string module;
    };
    // Each case breaks a single number. A trailing blank is rejected, as is a bad code on a later
    // LangCode line.
    const Case cases[] = {
        {"letter in LangVer", Module("B", {"1031"}, "1", "", "28a0")},
        {"blank after LangVer", Module("B", {"1031"}, "1", "", "2860 ")},
        {"bad second LangCode line", Module("B", {"1031", "2055x"}, "1")},
        {"bad LangCharSet", Module("B", {"1031"}, "$")},
    };
    for (const Case& c : cases) {
        // english.lng is rewritten in every case, so the only module with an error is broken.lng.
        Write("english.lng", Module("Kelo", {"1033"}));
        Write("broken.lng", c.module);
        boxes.clear();
        EXPECT_FALSE(Load()) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, L"broken.lng file contains errors.\r\nPlease reinstall the program.");
    }
    // Two leading blanks are fine.
    Write("broken.lng", Module("B", {"1031"}, "1", "", "  2860"));
    // Leading blanks are accepted where trailing ones are not.
    EXPECT_TRUE(Load());
}

// A failed load is told in the voice that loading had reached: with the
// Russian interface the caption is the product's name as the module that
// stopped it spells it.  No module is current then, and the built-in
// language the load started from is as it was.
TEST_F(LanguageTest, AFailedLoadIsToldInTheVoiceLoadingReached) {
    Write("english.lng", Module("Kelo", {"1033"}));
    // The Russian module's charset 204 tells loading which code page its text is in.
    Write("russian.lng", Module("\xCA\xE5\xEB\xEE", {"1049"}, "204"));
    Write("broken.lng", Module("Broken", {"1031"}, "1", "", "28a0"));
    MakeLanguage(1049, true);
    EXPECT_FALSE(Load());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Файл broken.lng содержит ошибки!\r\nПожалуйста, переустановите программу.");
    // The caption is broken.lng's own ProgName, the module at which loading stopped.
    EXPECT_EQ(boxes[0].caption, L"Broken");
    EXPECT_FALSE(language().Selected());
    EXPECT_FALSE(builtIn_->Selected());
    EXPECT_EQ(builtIn_->DisplayName(), L"Кело");
    // The built-in language has no module of its own, so a lookup there gives an empty text.
    EXPECT_EQ(builtIn_->Text("next"), L"");
}

TEST_F(LanguageTest, TheReferenceListAndFoldersAreNoModules) {
    Write("english.lng", Module("Kelo", {"1033"}));
    // These contents would fail to parse if read. The absence of any error box shows the file was
    // skipped.
    Write("!codes.lng", "Arabic (Saudi Arabia) 1025 ARA\r\n\r\nANSI_CHARSET\t0\r\n");
    Write("old!german.lng", "[LangVer]\r\nbroken\r\n");
    Write("notes.lngx", "[LangVer]\r\nbroken\r\n");
    // A folder whose name ends in .lng is not taken as a module either.
    ASSERT_TRUE(::CreateDirectoryA((LanguageDir() + "folder.lng").c_str(), nullptr));
    ASSERT_TRUE(Load());
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(language().Table().modules.size(), 1u);
    EXPECT_EQ(language().Table().modules[0].fileName, "english.lng");
}

TEST_F(LanguageTest, TheUsersLanguageFileOverridesTheLocale) {
    WriteStandardModules();
    struct Case {
        const char* what;
        std::optional<std::string> value;
        const char* module;
    };
    // The match is on exact case: "German.lng" is not taken. An unlisted name or an empty value
    // falls back to the locale, which for this fixture's 1033 user is english.lng.
    const Case cases[] = {
        {"absent", std::nullopt, "english.lng"},
        {"a listed module", "german.lng", "german.lng"},
        {"case differs", "German.lng", "english.lng"},
        {"not listed", "french.lng", "english.lng"},
        {"empty", "", "english.lng"},
    };
    for (const Case& c : cases) {
        DeleteUserSettings();
        if (c.value) SetUserLanguageFile(*c.value);
        ASSERT_TRUE(Load()) << c.what;
        EXPECT_EQ(language().FileName(), c.module) << c.what;
    }
    EXPECT_EQ(language().DisplayName(), L"Kelo");
    // The settings are not deleted first, so this value simply replaces the last one.
    SetUserLanguageFile("serbian.lng");
    ASSERT_TRUE(Load());
    // The identity comes from the chosen module (3098), not from the user's locale.
    EXPECT_EQ(language().Id(), 3098);
    EXPECT_EQ(language().DisplayName(), L"Kelo-sr");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LanguageTest, ALanguageFileValueThatIsNoStringCountsAsAbsent) {
    WriteStandardModules();
    const DWORD number = 7;
    SetUserLanguageFile(REG_DWORD, &number, sizeof number);
    ASSERT_TRUE(Load());
    EXPECT_EQ(language().FileName(), "english.lng");
    const char binary[] = "german.lng";
    // The binary value spells a listed module name, null included, and is still ignored because of
    // its type.
    SetUserLanguageFile(REG_BINARY, binary, sizeof binary);
    ASSERT_TRUE(Load());
    EXPECT_EQ(language().FileName(), "english.lng");
    EXPECT_TRUE(boxes.empty());
}

class LookupTest : public LanguageTest {
protected:
    void SetUp() override {
        LanguageTest::SetUp();
        WriteStandardModules();
        // The German user gets german.lng as the current module, with english.lng as the fallback
        // for texts it lacks.
        MakeLanguage(1031, false);
        ASSERT_TRUE(Load());
        ASSERT_EQ(language().FileName(), "german.lng");
    }
};

TEST_F(LookupTest, CurrentModuleThenFallbackThenEmpty) {
    // Lookup keys ignore case. Text gives the first line of an entry.
    EXPECT_EQ(language().Text("next"), L"Weiter");
    EXPECT_EQ(language().Text("NEXT"), L"Weiter");
    EXPECT_EQ(language().Text("kelofolder"), L"Zielordner:");
    EXPECT_EQ(language().TextBlock("kelofolder"), L"Zielordner:\r\nOrdner w\xE4hlen");
    // Passing true gives the lines after the first, and TextBlock without it gives every line
    // joined by CRLF.
    EXPECT_EQ(language().TextBlock("kelofolder", true), L"Ordner w\xE4hlen");
    EXPECT_EQ(language().Text("cancel"), L"   ");  // blanks are text: no fallback
    // Missing in German, or empty there: the English entry.
    EXPECT_EQ(language().Text("prelicence"), L"Preparation for %1 setup");
    EXPECT_EQ(language().TextBlock("prelicence", true), L"Kelo End-User Licence Agreement:");
    EXPECT_EQ(language().TextBlock("prelicence"), L"Preparation for %1 setup\r\nKelo End-User Licence Agreement:");
    // German's InstallDone is present but empty, so the English entry is used.
    EXPECT_EQ(language().Text("installdone"), L"The %1 is now installed.");
    // In neither module.
    EXPECT_EQ(language().Text("nosuchkey"), L"");
    EXPECT_EQ(language().TextBlock("nosuchkey"), L"");
    // Formatting a key that no module has gives an empty text, whatever the arguments.
    EXPECT_EQ(language().Format("nosuchkey", {L"a"}), L"");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LookupTest, Placeholders) {
    // %1 and %2 are replaced by the arguments in order.
    EXPECT_EQ(language().Format("formatted", {L"Kelo 2.8", L"Beschreibung"}), L"Kelo 2.8 (Beschreibung)");
    EXPECT_EQ(language().FormatBlock("formatted", {L"a", L"b"}), L"a (b)\r\nb ohne");
    EXPECT_EQ(language().FormatBlock("formatted", {L"a", L"b"}, true), L"%2 ohne");  // no %1: the chain stops
    // The argument is inserted as it is, line break included, and only the entry's first line is
    // formatted.
    EXPECT_EQ(language().Format("installdone", {L"Kelo 2.8.6d.84\r\nAudio"}),
              L"The Kelo 2.8.6d.84\r\nAudio is now installed.");
    EXPECT_EQ(language().FormatBlock("olderfilever", {L"C:\\Kelo\\Kelo.exe"}),
              L"The file C:\\Kelo\\Kelo.exe is newer.\r\nReplace it?");
}

// Each text is decoded with the code page of the module it comes from,
// whatever the system's: a Japanese module's own text as Shift-JIS, a text it
// lacks from the English fallback as Western European, and the Russian
// module's as Cyrillic, the Kazakh user's case on a UTF-8 system.
TEST_F(LookupTest, EachTextIsDecodedWithItsModulesCodePage) {
    // "ケロ表" in Shift-JIS: the last character's second byte is a backslash.
    Write("japanese.lng", Module("\x83\x50\x83\x8D\x95\x5C", {"1041"}, "128",
                                 "[Next]\r\n\x8E\x9F\x82\xD6\r\n\r\n"));  // "次へ"
    Write("english.lng", Module("Kelo", {"1033"}, "255",
                                kEnglishBody + "[InstallOptions]\r\nCaf\xE9\r\n\r\n"));
    MakeLanguage(1041, false);
    ASSERT_TRUE(Load());
    // The product name comes from the Japanese module's ProgName, decoded with its charset 128.
    EXPECT_EQ(language().DisplayName(), L"\u30B1\u30ED\u8868");
    EXPECT_EQ(language().Text("next"), L"\u6B21\u3078");
    EXPECT_EQ(language().Text("cancel"), L"Cancel");  // from the English module
    EXPECT_EQ(language().Text("installoptions"), L"Caf\u00E9");
    // Arguments are already wide text and pass through formatting unchanged, whatever the module's
    // code page.
    EXPECT_EQ(language().FormatBlock("olderfilever", {L"C:\\\u30B1\u30ED\\x"}),
              L"The file C:\\\u30B1\u30ED\\x is newer.\r\nReplace it?");

    MakeLanguage(1087, true);  // Kazakh: the Russian module
    // Writing after MakeLanguage is fine, since nothing reads the folder until Load.
    Write("russian.lng", Module("\xCA\xE5\xEB\xEE", {"1049", "1087"}, "204",
                                "[Next]\r\n\xC4\xE0\xEB\xE5\xE5\r\n\r\n"));  // "Далее"
    ASSERT_TRUE(Load());
    EXPECT_EQ(language().FileName(), "russian.lng");
    EXPECT_EQ(language().Text("next"), L"\u0414\u0430\u043B\u0435\u0435");
    EXPECT_EQ(language().DisplayName(), L"\u041A\u0435\u043B\u043E");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LookupTest, TheCurrentModuleIsHeldReadOnlyWithWritingDenied) {
    ASSERT_EQ(language().Text("next"), L"Weiter");
    const std::string path = LanguageDir() + "german.lng";
    // Even with full sharing offered, a write open fails, so the held handle denies writing to
    // others.
    platform::UniqueFile writer(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(writer);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // This open, which allows only reading by others, succeeds, so the held handle has no write
    // access: the module is held read-only.
    platform::UniqueFile reader(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(reader);
    // Deletion is denied as well while the module is held.
    EXPECT_FALSE(::DeleteFileA(path.c_str()));
    // The fallback module is not kept open.
    ASSERT_EQ(language().Text("prelicence"), L"Preparation for %1 setup");
    // A share-0 open of english.lng succeeds right after a fallback lookup, so no handle to it was
    // left open.
    platform::UniqueFile fallbackWriter(::CreateFileA((LanguageDir() + "english.lng").c_str(), GENERIC_WRITE,
                                                      0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(fallbackWriter);
}

TEST_F(LookupTest, EveryLookupReadsTheFileAsItIsNow) {
    ASSERT_EQ(language().Text("prelicence"), L"Preparation for %1 setup");
    // The fallback file is rewritten between two lookups, and the next lookup shows the new text:
    // nothing is cached.
    Write("english.lng", Module("Kelo", {"1033"}, "255", "[PreLicence]\r\nChanged %1\r\n\r\n"));
    EXPECT_EQ(language().Text("prelicence"), L"Changed %1");

    ASSERT_EQ(language().Text("next"), L"Weiter");
    moduleFile_.Release();  // as the run's top does; the file may change then
    Write("german.lng", Module("Kelo-de", {"1031"}, "1", "[Next]\r\nVorw\xE4rts\r\n\r\n"));
    EXPECT_EQ(language().Text("next"), L"Vorw\xE4rts");
}

TEST_F(LookupTest, AnUnreadableModuleGivesOneBoxPerLookup) {
    // Released first because Lock's share-0 open would fail against the held handle.
    moduleFile_.Release();
    {
        platform::UniqueFile lock = Lock("german.lng");
        ASSERT_TRUE(lock);
        // Each failed lookup gives an empty text and one box, and the English fallback is not
        // tried instead.
        EXPECT_EQ(language().Text("next"), L"");           // no fallback after a failure
        EXPECT_EQ(language().Text("prelicence"), L"");
        EXPECT_EQ(language().FormatBlock("olderfilever", {L"x"}), L"");
    }
    // Three lookups give three boxes: the error is not remembered between lookups.
    ASSERT_EQ(boxes.size(), 3u);
    for (const BoxCall& box : boxes) {
        EXPECT_EQ(box.text, L"Can't handle the language support file german.lng");
        EXPECT_EQ(box.caption, L"Kelo");
        EXPECT_EQ(box.flags, ui::kErrorBoxFlags);
    }
    // With the lock gone, the same lookup reads the German text again.
    EXPECT_EQ(language().Text("next"), L"Weiter");  // readable again

    boxes.clear();
    {
        platform::UniqueFile lock = Lock("english.lng");
        ASSERT_TRUE(lock);
        EXPECT_EQ(language().Text("prelicence"), L"");
        // Next is found in the German module, so the locked fallback is never opened and no second
        // box appears.
        EXPECT_EQ(language().Text("next"), L"Weiter");  // the fallback is not needed
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Can't handle the language support file english.lng");
}

TEST_F(LanguageTest, AnUnreadableModuleWhileLoadingIsReportedThenContainsErrors) {
    WriteStandardModules();
    MakeLanguage(1049, true);
    // serbian.lng is locked during the load, so it cannot be read for its identity entries.
    platform::UniqueFile lock = Lock("serbian.lng");
    ASSERT_TRUE(lock);
    EXPECT_FALSE(Load());
    // Loading reads the locked file twice, once for the product name and once for the character
    // set, and each attempt gives a box before the final "contains errors" box.
    ASSERT_EQ(boxes.size(), 3u);
    const std::wstring unreadable = L"Не удаётся работать с файлом языковой поддержки serbian.lng";
    EXPECT_EQ(boxes[0].text, unreadable);  // product name
    EXPECT_EQ(boxes[1].text, unreadable);  // character set
    EXPECT_EQ(boxes[2].text, L"Файл serbian.lng содержит ошибки!\r\nПожалуйста, переустановите программу.");
    EXPECT_TRUE(boxes[2].withLanguage);
    // The last box is the one shown through ShowLanguageError, with the Russian language id.
    EXPECT_EQ(boxes[2].language, ui::kRussianLangId);
}

}  // namespace
}  // namespace kelo::lang
