/*
 * Checks that each wizard text and each refusal text comes from the right lookup, key and
 * arguments: a fake source answers every lookup with a text naming the call, and each test
 * compares the composed texts with those names.
 */
#include "ui/wizard_texts.h"

#include <gtest/gtest.h>

namespace kelo::ui {
namespace {

// Answers each lookup with a text that names the call, so that the test sees
// which lookup with which arguments fed which text.
class CallNamingTexts final : public TextSource {
public:
    std::wstring Text(const std::string& key) override { return L"T(" + Wide(key) + L")"; }
    // A skipped block is marked by "-" after the letter, so a test can tell the two flag values
    // apart.
    std::wstring Block(const std::string& key, bool skip) override {
        return (skip ? L"B-(" : L"B(") + Wide(key) + L")";
    }
    std::wstring FormatText(const std::string& key, const std::vector<std::wstring>& args) override {
        return L"FT(" + Wide(key) + Joined(args) + L")";
    }
    std::wstring FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skip) override {
        return (skip ? L"FB-(" : L"FB(") + Wide(key) + Joined(args) + L")";
    }

private:
    // Widens byte by byte, which matches only ASCII keys.
    static std::wstring Wide(const std::string& key) { return std::wstring(key.begin(), key.end()); }
    // Puts "|" before each argument, so no arguments give nothing and {"a","b"} gives "|a|b".
    static std::wstring Joined(const std::vector<std::wstring>& args) {
        std::wstring out;
        for (const auto& a : args) out += L"|" + a;
        return out;
    }
};

TEST(ComposeWizardTexts, EachTextFromItsEntryAndLookup) {
    CallNamingTexts source;
    const WizardTexts t = ComposeWizardTexts(source, L"2.8.6d.84");
    EXPECT_EQ(t.caption, L"T(progname)");
    // The title is one formatted lookup whose arguments are themselves lookups: the caption joined
    // with the version, and a formatted block of the version.
    EXPECT_EQ(t.title, L"FT(prelicence|T(progname) 2.8.6d.84|FB(progdescr0|2.8.6d.84))");
    EXPECT_EQ(t.preLicence, L"B-(prelicence)");
    EXPECT_EQ(t.licence, L"B(licencetext)");
    EXPECT_EQ(t.licenceCheck, L"T(postlicence)");
    EXPECT_EQ(t.options, L"T(installoptions)");
    EXPECT_EQ(t.folderLabel, L"T(kelofolder)");
    EXPECT_EQ(t.pathHint, L"B(pathdemand)");
    EXPECT_EQ(t.desktopShortcut, L"T(desktopshortcut)");
    EXPECT_EQ(t.runAfterInstall, L"T(runafterinstall)");
    EXPECT_EQ(t.cancel, L"T(cancel)");
    EXPECT_EQ(t.next, L"T(next)");
}

TEST(DestinationRefusals, EachFromItsEntryWithItsArguments) {
    CallNamingTexts source;
    EXPECT_EQ(PathTooLongText(source, L"C:\\Kelo", 244), L"FB(pathtoolong|C:\\Kelo|244)");
    // The byte counts arrive as sizes: 30 MiB is expected as "30.0 MB" and 2 MiB as "2.00 MB".
    EXPECT_EQ(DiskSpaceText(source, L"E:\\", 30 * 1024 * 1024, 2 * 1024 * 1024),
              L"FB(diskspace|E:\\|30.0 MB|2.00 MB)");
    EXPECT_EQ(OpenFolderText(source, L"C:\\Apps\\Kelo", L"C:\\Apps\\", L"C:\\Program Files\\Kelo"),
              L"FB(openfolder|C:\\Apps\\Kelo|C:\\Apps\\|C:\\Program Files\\Kelo)");
    EXPECT_EQ(NoPermissionsText(source, L"F:\\Kelo", L"C:\\Program Files\\Kelo"),
              L"FB(nopermissions|F:\\Kelo|C:\\Program Files\\Kelo)");
}

}  // namespace
}  // namespace kelo::ui
