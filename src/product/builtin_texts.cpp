/*
 * Holds the fixed table of built-in texts, one row per TextId, giving the language module's key,
 * the English wording and the Russian wording. BuiltInEntryOf finds a row by scanning the table
 * for its id. Both BuiltInText overloads take that row and pass the wording they need through
 * Fill, which puts the caller's arguments in place of %1 to %9. The table is constant and the
 * functions share no changing state, so they can be called in any order and as often as needed.
 */
#include "product/builtin_texts.h"

#include "product/product.h"

namespace kelo::product {
namespace {

// Rows are matched by their id field, not by their position, so their order is free. The first row
// is also what BuiltInEntryOf returns when nothing matches. Each wording is a wide string literal
// with static storage, so the pointers in a row stay valid for the whole run. The ProductName row
// takes its Russian wording from kDisplayNameRuWide in product.h, so the table and that constant
// always agree.
constexpr BuiltInEntry kTexts[] = {
    {TextId::ProductName, "progname", L"Kelo", kDisplayNameRuWide},
    {TextId::Publisher, "", L"Tamrel", L"Ормикс"},
    {TextId::NoRegistryAccess, "",
     L"No access to system registry",
     L"Нет доступа к системному реестру"},
    {TextId::NoInstallRights, "",
     L"You have no right to install applications!",
     L"У Вас нет права устанавливать программы!"},
    {TextId::CantCreateFolder, "",
     L"Can't create %1.",
     L"Не удаётся создать папку %1."},
    {TextId::CantProtectFolder, "",
     L"Can't protect %1 against changes by other users.",
     L"Не удаётся защитить папку %1 от изменений другими пользователями."},
    {TextId::CantInstallFile, "",
     L"Can't install file %1",
     L"Не удается установить файл %1"},
    {TextId::OlderFileCaption, "",
     L"Sound question",
     L"Резонный вопрос"},
    {TextId::OlderFileQuestion, "",
     L"%1 file installing is of older version\r\n"
     L"than the same already installed.\r\n\r\n"
     L"Do you really want to replace existing\r\n"
     L"new file version %2 with an older file version %3?",
     L"Устанавливаемый файл %1\r\n"
     L"более старой версии, чем уже установленный.\r\n\r\n"
     L"Действительно ли Вы хотите заменить уже имеющийся\r\n"
     L"файл версии %2 на более старый версии %3?"},
    {TextId::ListCaption, "",
     L"%1 %2 files copying...",
     L"Установка файлов %1 %2"},
    {TextId::MissingModule, "",
     L"Can't work with no %1 file!\r\nPlease reinstall the program.",
     L"Работа без файла %1 невозможна!\r\nПожалуйста, переустановите программу."},
    {TextId::ModuleContainsErrors, "",
     L"%1 file contains errors.\r\nPlease reinstall the program.",
     L"Файл %1 содержит ошибки!\r\nПожалуйста, переустановите программу."},
    {TextId::UnreadableModule, "",
     L"Can't handle the language support file %1",
     L"Не удаётся работать с файлом языковой поддержки %1"},
    {TextId::StartupFailed, "",
     L"Can't handle Startup System!",
     L"Нет доступа к системе автозапуска!"},
    {TextId::NoLinkFolder, "",
     L"Windows does not say where the Start menu or desktop folder is, so some shortcuts were "
     L"not created. The program works without them.",
     L"Windows не сообщает, где находится папка меню «Пуск» или рабочего стола, поэтому "
     L"некоторые ярлыки не созданы. Программа работает и без них."},
    {TextId::UserGroupsUnreadable, "",
     L"Windows' record of your Start menu folder cannot be read, so the shortcuts that an earlier "
     L"installation left there could not be removed. The program works without removing them.",
     L"Не удаётся прочитать, где находится Ваша папка меню «Пуск», поэтому ярлыки прежней "
     L"установки в ней не удалены. Программа работает и без этого."},
    {TextId::InstallRolledBack, "installrolledback",
     L"The installation of %1 could not be completed: %2 could not be written.\r\n"
     L"Everything was put back as it was: the previous installation was kept.",
     L"Установка %1 не может быть завершена: не удаётся записать %2.\r\n"
     L"Всё возвращено как было: прежняя установка сохранена."},
    {TextId::InstallNotChanged, "installnotchanged",
     L"The installation of %1 could not be completed: %2 could not be written.\r\n"
     L"Nothing was changed.",
     L"Установка %1 не может быть завершена: не удаётся записать %2.\r\n"
     L"Ничего не изменено."},
    // Rare: no module carries it.
    {TextId::UndoIncomplete, "",
     L"The installation of %1 could not be completed: %2 could not be written.\r\n"
     L"Not everything could be put back yet; the setup finishes that when it is started again.",
     L"Установка %1 не может быть завершена: не удаётся записать %2.\r\n"
     L"Не всё удалось вернуть; программа установки завершит это при следующем запуске."},
    // The English and the Russian module's own words.
    {TextId::InterruptedUndone, "interruptedundone",
     L"An interrupted installation of %1 was found and undone. The setup goes on.",
     L"Найдена и отменена прерванная установка программы %1. Установка продолжается."},
    // These two are told before any module is loaded.
    {TextId::InterruptedNotUndone, "",
     L"An interrupted installation of %1 could not be undone completely (a file may be in "
     L"use). Nothing else was changed. Close the program and start the setup again.",
     L"Прерванную установку %1 не удалось отменить полностью (возможно, файл занят). "
     L"Больше ничего не изменено. Закройте программу и запустите установку снова."},
    {TextId::JournalUnreadable, "",
     L"An interrupted installation of %1 left a record that cannot be read. To keep your files "
     L"safe, nothing was changed and the setup stops here.",
     L"Прерванная установка %1 оставила запись, которую не удаётся прочитать. Чтобы сохранить "
     L"Ваши файлы, ничего не изменено, и установка прекращена."},
    // The uninstaller's, the same as the English and the Russian module carry.
    {TextId::UninstallQuestion, "uninstallquest",
     L"Do you want to remove %1 from %2?\r\n"
     L"Your own files in that folder will be kept.",
     L"Удалить программу %1 из папки %2?\r\n"
     L"Ваши собственные файлы в этой папке останутся на месте."},
    {TextId::UninstallBusy, "uninstallbusy",
     L"These files are in use and cannot be removed:\r\n"
     L"%1\r\n"
     L"Close %2 and try again, or cancel to leave them in place.",
     L"Эти файлы заняты и не могут быть удалены:\r\n"
     L"%1\r\n"
     L"Закройте программу %2 и повторите попытку или отмените, чтобы оставить их на месте."},
    {TextId::UninstallDone, "uninstalldone",
     L"%1 has been removed from your computer.",
     L"Программа %1 удалена с вашего компьютера."},
    {TextId::UninstallLeft, "uninstallleft",
     L"These files could not be removed:\r\n"
     L"%1",
     L"Не удалось удалить эти файлы:\r\n"
     L"%1"},
    {TextId::UninstallKept, "uninstallkept",
     L"The folder %1 was kept because it holds files that were not installed with the program.",
     L"Папка %1 сохранена, так как в ней есть файлы, которые не были установлены вместе с "
     L"программой."},
    {TextId::UninstallUsage, "uninstallusage",
     L"Usage:\r\n"
     L"uninstall.exe - asks, then removes %1 from this computer.\r\n"
     L"uninstall.exe silentcurdir - used by the setup program after %1 has been moved to "
     L"another folder: removes the program files of the old folder without asking.",
     L"Использование:\r\n"
     L"uninstall.exe - спрашивает, затем удаляет программу %1 с этого компьютера.\r\n"
     L"uninstall.exe silentcurdir - используется программой установки после переноса "
     L"программы %1 в другую папку: без вопросов удаляет файлы программы из старой папки."},
    {TextId::UninstallInterrupted, "uninstallinterrupted",
     L"An installation of %1 was interrupted and has not been undone yet, so nothing was "
     L"removed. Please run the setup of %1 again first.",
     L"Установка программы %1 была прервана и ещё не отменена, поэтому ничего не удалено. "
     L"Сначала снова запустите установку программы %1."},
    // One run at a time: told before any module is loaded.
    {TextId::SetupRunning, "",
     L"The setup or the removal of %1 is already running on this computer. Let it finish first, "
     L"then start the setup again if you still need it.",
     L"Установка или удаление программы %1 уже выполняется на этом компьютере. Дождитесь её "
     L"окончания, затем при необходимости запустите установку снова."},
    {TextId::RunLockTaken, "",
     L"Another program has taken the name by which the setup and the removal of %1 make sure "
     L"that they run alone on this computer. So that two runs never change the same files, "
     L"nothing was changed. Restart Windows and try again.",
     L"Другая программа заняла имя, по которому установка и удаление программы %1 убеждаются, "
     L"что выполняются на этом компьютере одни. Чтобы два запуска не меняли одни и те же файлы, "
     L"ничего не изменено. Перезапустите Windows и попробуйте снова."},
    {TextId::RunLockFailed, "",
     L"The setup and the removal of %1 cannot make sure that they run alone on this computer "
     L"(Windows error %2). Nothing was changed.",
     L"Установка и удаление программы %1 не могут убедиться, что выполняются на этом компьютере "
     L"одни (ошибка Windows %2). Ничего не изменено."},
    {TextId::FilesHeld, "filesheld",
     L"The files of %1 that the setup must replace are in use by other programs:\r\n"
     L"%2\r\n"
     L"Close these programs and choose Retry. Cancel ends the setup; nothing has been changed.",
     L"Файлы программы %1, которые нужно заменить, заняты другими программами:\r\n"
     L"%2\r\n"
     L"Закройте эти программы и нажмите «Повтор». «Отмена» завершает установку; ничего не изменено."},
    {TextId::UninstallSetupRunning, "uninstallsetuprunning",
     L"The setup or the removal of %1 is running now, so nothing was removed. Let it finish, "
     L"then try again.",
     L"Сейчас выполняется установка или удаление программы %1, поэтому ничего не удалено. "
     L"Дождитесь окончания и повторите попытку."},
};

// One pass from left to right: an argument is put in as it stands.
std::wstring Fill(std::wstring_view text, const std::vector<std::wstring>& args) {
    // The result is built up one character at a time: a text without placeholders comes out as an
    // exact copy, and an empty text gives an empty string.
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a percent sign followed by a digit from 1 to 9 counts as a placeholder. "%0", "%%",
        // a "%" before a letter and a "%" as the last character are all copied as they are. A
        // two-digit "%10" reads as "%1" followed by a literal "0", so at most nine arguments can
        // be placed.
        const bool placeholder = text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' &&
                                 text[i + 1] <= L'9';
        if (!placeholder) {
            out += text[i];
            continue;
        }
        // The pre-increment moves past the digit, so the loop does not copy it as well. The digit
        // becomes a zero-based index: '3' minus '1' gives 2, which picks args[2].
        const std::size_t n = static_cast<std::size_t>(text[++i] - L'1');
        // An index past the end of args adds nothing, so "%3" with only two arguments simply
        // vanishes. The scan runs over text and never over out, so an argument such as "C:\%2\" is
        // added literally and its own "%2" is left alone.
        if (n < args.size()) out += args[n];
    }
    return out;
}

}  // namespace

// The span views the static array directly. It stays valid for the life of the program, and its
// size is the number of rows in kTexts.
std::span<const BuiltInEntry> BuiltInTexts() { return kTexts; }

// Returns a reference into kTexts rather than a copy, so a caller may keep it for as long as the
// program runs.
const BuiltInEntry& BuiltInEntryOf(TextId id) {
    // A linear scan in table order: the first row with a matching id wins, so a later row with the
    // same id would never be returned.
    for (const BuiltInEntry& entry : kTexts)
        if (entry.id == id) return entry;
    // Falling back to the first row, the ProductName row, keeps the result a valid reference even
    // for an id with no row.
    return kTexts[0];  // not reached: every id has its entry, as the host tests check
}

// Both wordings are filled from the same args, so a value passed in appears the same in the
// English and the Russian text. For example, CantCreateFolder with {"D:\Kelo\"} gives "Can't
// create D:\Kelo\." together with its Russian twin.
BilingualText BuiltInText(TextId id, const std::vector<std::wstring>& args) {
    const BuiltInEntry& entry = BuiltInEntryOf(id);
    return {Fill(entry.english, args), Fill(entry.russian, args)};
}

// Only the wording picked by russianUI is filled. The caller can therefore pass arguments in that
// language, such as the Russian product name for the Russian text.
std::wstring BuiltInText(TextId id, bool russianUI, const std::vector<std::wstring>& args) {
    const BuiltInEntry& entry = BuiltInEntryOf(id);
    return Fill(russianUI ? entry.russian : entry.english, args);
}

}  // namespace kelo::product
