/*
 * Drives the folder browser with a DialogPresser that is armed with a button, an optional callback
 * and an optional readiness check, and that is waited on and asked afterwards whether it found the
 * dialog. Each test puts a start folder into the in/out string, lets BrowseForFolder run until the
 * presser presses OK or Cancel, and then checks both the return value and what was left in the
 * string. The cases are: confirming returns the preselected folder, a drive root keeps its
 * backslash, cancelling keeps an existing folder but empties a missing one, and the title appears
 * as the text of a child window.
 */
#include "ui/folder_browser.h"

#include "dialog_presser.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelo::ui {
namespace {

TEST(BrowseForFolder, OpensOnTheStartFolderAndReturnsTheConfirmedChoice) {
    const testing::TempFolder temp("browse");
    const std::string start = temp.Folder();
    // The last path component, taken after the final backslash: "X:\\tmp\\browse" gives "browse".
    // With no backslash, npos + 1 wraps to 0 and the whole string is used.
    const std::string name = start.substr(start.find_last_of('\\') + 1);
    std::string folder;
    // Wine's browser now and then drops the selection it is sent while it is
    // still filling its tree; it is opened again then, up to three times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // This is reset on each attempt because BrowseForFolder writes its result back into
        // `folder`, and a retry must start from the same preselection.
        folder = start;
        testing::DialogPresser ok(IDOK, {}, [name](HWND dialog) {
            // OK is pressed only once the tree's selected item reads as the start folder's own
            // name, that is, once the preselection has been applied.
            return testing::SelectedTreeText(dialog) == name;
        });
        EXPECT_TRUE(BrowseForFolder(L"Setup destination folder:", L"", folder, {.allowNewFolder = true}));
        ok.Wait();
        EXPECT_TRUE(ok.Found());
        // The loop ends only when the presser reports that its check held. Otherwise the browser
        // is opened again, up to the three attempts.
        if (ok.WasReady()) break;
    }
    // confirming at once gives back the preselected folder, without a backslash
    EXPECT_EQ(folder, start);
}

TEST(BrowseForFolder, ADriveRootComesBackWithItsBackslash) {
    std::string folder = "C:\\";
    testing::DialogPresser ok(IDOK, {}, [](HWND dialog) {
        // This is a containment test, not an equality test, so any selected item text that
        // includes "C:" satisfies it.
        return testing::SelectedTreeText(dialog).find("C:") != std::string::npos;
    });
    EXPECT_TRUE(BrowseForFolder(L"", L"", folder, {.allowNewFolder = true}));
    EXPECT_EQ(folder, "C:\\");
}

TEST(BrowseForFolder, CancelKeepsTheFolderButAMissingOneIsDroppedFirst) {
    const testing::TempFolder temp("browse-cancel");
    const std::string existing = temp.Folder();
    std::string folder = existing;
    {
        testing::DialogPresser cancel(IDCANCEL);
        EXPECT_FALSE(BrowseForFolder(L"", L"", folder, {.allowNewFolder = true}));
    }
    EXPECT_EQ(folder, existing);

    // The path does not exist. The expectation at the end is that cancelling leaves the string
    // empty rather than unchanged.
    folder = "C:\\No such folder\\Kelo\\";
    {
        testing::DialogPresser cancel(IDCANCEL);
        EXPECT_FALSE(BrowseForFolder(L"", L"", folder, {.allowNewFolder = true}));
        EXPECT_TRUE(cancel.Found());
    }
    EXPECT_EQ(folder, "");
}

TEST(BrowseForFolder, TheTitleIsShownInTheBrowser) {
    const testing::TempFolder temp("browse-title");
    std::string folder = temp.Folder();
    bool titleShown = false;
    testing::DialogPresser cancel(IDCANCEL, [&](HWND dialog) {
        ::EnumChildWindows(
            dialog,
            [](HWND child, LPARAM data) WINAPI -> BOOL {
                // Child texts of 63 characters or more are cut at this buffer size, so a longer
                // title could never compare equal.
                char text[64] = "";
                ::GetWindowTextA(child, text, sizeof text);
                // The flag is reached through the LPARAM that carries &titleShown, because a
                // lambda passed as a WINAPI callback cannot capture.
                if (lstrcmpA(text, "Pick the Kelo folder") == 0) *reinterpret_cast<bool*>(data) = true;
                // Returning TRUE keeps the enumeration going over every child.
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&titleShown));
    });
    BrowseForFolder(L"Pick the Kelo folder", L"", folder, {.allowNewFolder = true});
    // titleShown is set by the presser's callback, so it is read only after Wait.
    cancel.Wait();
    EXPECT_TRUE(titleShown);
}

}  // namespace
}  // namespace kelo::ui
