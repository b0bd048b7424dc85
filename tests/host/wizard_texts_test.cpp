#include "ui/wizard_texts.h"

#include <gtest/gtest.h>

namespace kelo::ui {
namespace {

// Answers each lookup with a text that names the call, so that the test sees
// which lookup with which arguments fed which text.
class CallNamingTexts final : public TextSource {
public:
    std::string Text(const std::string& key) override { return "T(" + key + ")"; }
    std::string Block(const std::string& key, bool skip) override {
        return (skip ? "B-(" : "B(") + key + ")";
    }
    std::string FormatText(const std::string& key, const std::vector<std::string>& args) override {
        return "FT(" + key + Joined(args) + ")";
    }
    std::string FormatBlock(const std::string& key, const std::vector<std::string>& args,
                            bool skip) override {
        return (skip ? "FB-(" : "FB(") + key + Joined(args) + ")";
    }

private:
    static std::string Joined(const std::vector<std::string>& args) {
        std::string out;
        for (const auto& a : args) out += "|" + a;
        return out;
    }
};

TEST(ComposeWizardTexts, EachTextFromItsEntryAndLookup) {
    CallNamingTexts source;
    const WizardTexts t = ComposeWizardTexts(source, "2.8.6d.84");
    EXPECT_EQ(t.caption, "T(progname)");
    EXPECT_EQ(t.title, "FT(prelicence|T(progname) 2.8.6d.84|FB(progdescr0|2.8.6d.84))");
    EXPECT_EQ(t.preLicence, "B-(prelicence)");
    EXPECT_EQ(t.licence, "B(licencetext)");
    EXPECT_EQ(t.licenceCheck, "T(postlicence)");
    EXPECT_EQ(t.options, "T(installoptions)");
    EXPECT_EQ(t.folderLabel, "T(kelofolder)");
    EXPECT_EQ(t.pathHint, "B(pathdemand)");
    EXPECT_EQ(t.desktopShortcut, "T(desktopshortcut)");
    EXPECT_EQ(t.runAfterInstall, "T(runafterinstall)");
    EXPECT_EQ(t.cancel, "T(cancel)");
    EXPECT_EQ(t.next, "T(next)");
}

}  // namespace
}  // namespace kelo::ui
