/*
 * Checks the install's version readers on payload files, test fixtures and small files written
 * here. VersionOfExe gives a program's file version as dotted text or empty text. The header
 * readers give a bank or pack number, or 0 for short or missing files. VersionOfLng gives a
 * module's LangVer number and reports an unreadable one in an error box. CheckOlderFile leaves the
 * codes table alone.
 */
#include "install/version_readers.h"

#include "install_test_support.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace kelo::install {
namespace {

using namespace kelo::testing;

TEST(VersionOfExe, ReadsTheFirstTranslationsFileVersion) {
    TempFolder dir;
    WriteAll(dir / "notes.txt", "not a program");
    struct Case {
        std::string path;
        std::string version;
    } cases[] = {
        {PayloadFile("Kelo.exe"), "2.8.6.4"},
        {ProgramFolder() + "fixture_kelo_newer.exe", "2.8.6.10"},
        {PayloadFile("uninstall.exe"), ""},                    // no version resource
        {ProgramFolder() + "fixture_no_translation.exe", ""},  // no translation table
        {PayloadFile("bass.dll"), ""},                         // not an executable to the shell
        {dir / "notes.txt", ""},
        {dir / "missing.exe", ""},
    };
    for (const auto& c : cases) {
        // A failing case then names its path.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(VersionOfExe(c.path), c.version);
    }
}

TEST(VersionOfHeader, ReadsTheBanksNumbersAndZeroForShortOrMissingFiles) {
    EXPECT_EQ(VersionOf3bs(PayloadFile("keac.3bs")), 16);
    EXPECT_EQ(VersionOf3bs(PayloadFile("kenb.3bs")), 35);
    // This payload bank's header number is 0, the same value that a short or missing file gives.
    EXPECT_EQ(VersionOf3bs(PayloadFile("keda.3bs")), 0);
    EXPECT_EQ(VersionOfCok(PayloadFile("kedw.cok")), 191);

    TempFolder dir;
    // Six bytes are one too few for the number, which the seven-byte file below holds in its
    // seventh byte.
    WriteAll(dir / "six.3bs", "keac\x01\x02");
    WriteAll(dir / "seven.3bs", std::string("keac\x01\x02\xFE", 7));
    WriteAll(dir / "x.pak", std::string("kpak\x00\x00\x34\x12", 8));
    EXPECT_EQ(VersionOf3bs(dir / "six.3bs"), 0);
    EXPECT_EQ(VersionOf3bs(dir / "seven.3bs"), 254);  // unsigned byte
    // Bytes six and seven, 0x34 then 0x12, are read low byte first.
    EXPECT_EQ(VersionOfPak(dir / "x.pak"), 0x1234);   // little-endian
    EXPECT_EQ(VersionOfCok(dir / "six.3bs"), 0);      // one byte of two
    EXPECT_EQ(VersionOf3bs(dir / "missing.3bs"), 0);
}

TEST(VersionOfLng, ReadsLangVerAndReportsUnreadableVersions) {
    TempFolder dir;
    // The key's case does not matter, and blanks after the key are allowed.
    WriteAll(dir / "good.lng", "Title\r\n[LANGVER]  \r\n2860\r\n\r\n[LangName]\r\nX\r\n");
    // A blank after the number makes it unreadable.
    WriteAll(dir / "bad.lng", "[LangVer]\r\n2860 \r\n");
    WriteAll(dir / "none.lng", "[LangName]\r\nEnglish\r\n");
    BoxRecorder boxes;
    SetupFeedback setup;

    EXPECT_EQ(VersionOfLng(dir / "good.lng", setup.feedback), 2860);
    EXPECT_EQ(VersionOfLng(PayloadFile("english.lng"), setup.feedback), 2860);
    EXPECT_EQ(VersionOfLng(dir / "missing.lng", setup.feedback), 0);
    // A missing file gives 0 without a box; only the two reads below open boxes.
    EXPECT_TRUE(boxes.calls.empty());

    EXPECT_EQ(VersionOfLng(dir / "bad.lng", setup.feedback), 0);
    EXPECT_EQ(VersionOfLng(dir / "none.lng", setup.feedback), 0);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, platform::FromAnsi("Can't handle the language support file " + dir / "bad.lng"));
    EXPECT_EQ(boxes.calls[0].flags, static_cast<UINT>(ui::kErrorBoxFlags));
}

TEST(CheckOlderFile, CodesTableIsNeverReadOrCompared) {
    TempFolder dir;
    WriteAll(dir / "!codes.lng", "no version here");
    WriteAll(dir / "~!codes.lng", "nor here");
    BoxRecorder boxes;
    SetupFeedback setup;
    EXPECT_FALSE(
        CheckOlderFile(VersionKind::Lng, dir / "~!codes.lng", dir / "!codes.lng", setup.feedback).older);
    EXPECT_TRUE(boxes.calls.empty());
}

}  // namespace
}  // namespace kelo::install
