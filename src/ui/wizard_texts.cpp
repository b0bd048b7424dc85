#include "ui/wizard_texts.h"

namespace kelo::ui {

WizardTexts ComposeWizardTexts(TextSource& texts, const std::wstring& version) {
    WizardTexts t;
    t.caption = texts.Text("progname");
    const std::wstring description = texts.FormatBlock("progdescr0", {version}, false);
    t.title = texts.FormatText("prelicence", {texts.Text("progname") + L" " + version, description});
    t.preLicence = texts.Block("prelicence", true);
    t.licence = texts.Block("licencetext", false);
    t.licenceCheck = texts.Text("postlicence");
    t.options = texts.Text("installoptions");
    t.folderLabel = texts.Text("kelofolder");
    t.pathHint = texts.Block(kPathDemandKey, false);
    t.desktopShortcut = texts.Text("desktopshortcut");
    t.runAfterInstall = texts.Text("runafterinstall");
    t.cancel = texts.Text("cancel");
    t.next = texts.Text("next");
    return t;
}

}  // namespace kelo::ui
