/*
 * Builds the installer's fixed user-facing strings by splicing the caller's paths, names and
 * versions into Russian or English wording, with "\r\n" line breaks for message boxes. The
 * functions keep no state and can be called in any order.
 */
#include "install/install_texts.h"

namespace kelo::install {

Question OlderFileQuestion(bool russianUI, const std::string& target, const std::string& installed,
                           const std::string& fresh) {
    // The Russian text is written as escaped single bytes, so it reads the same whatever the
    // source file's encoding. The target opens its second line and the two versions close its last
    // one.
    if (russianUI) {
        return {
            // Резонный вопрос
            "\xD0\xE5\xE7\xEE\xED\xED\xFB\xE9 \xE2\xEE\xEF\xF0\xEE\xF1",
            // Устанавливаемый файл
            "\xD3\xF1\xF2\xE0\xED\xE0\xE2\xEB\xE8\xE2\xE0\xE5\xEC\xFB\xE9 \xF4\xE0\xE9\xEB " +
                target +
                "\r\n"
                // более старой версии, чем уже установленный.
                "\xE1\xEE\xEB\xE5\xE5 \xF1\xF2\xE0\xF0\xEE\xE9 \xE2\xE5\xF0\xF1\xE8\xE8, "
                "\xF7\xE5\xEC \xF3\xE6\xE5 "
                "\xF3\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED\xED\xFB\xE9.\r\n\r\n"
                // Действительно ли Вы хотите заменить уже имеющийся
                "\xC4\xE5\xE9\xF1\xF2\xE2\xE8\xF2\xE5\xEB\xFC\xED\xEE \xEB\xE8 \xC2\xFB "
                "\xF5\xEE\xF2\xE8\xF2\xE5 \xE7\xE0\xEC\xE5\xED\xE8\xF2\xFC \xF3\xE6\xE5 "
                "\xE8\xEC\xE5\xFE\xF9\xE8\xE9\xF1\xFF\r\n"
                // файл версии
                "\xF4\xE0\xE9\xEB \xE2\xE5\xF0\xF1\xE8\xE8 " +
                installed +
                // на более старый версии
                " \xED\xE0 \xE1\xEE\xEB\xE5\xE5 \xF1\xF2\xE0\xF0\xFB\xE9 \xE2\xE5\xF0\xF1\xE8\xE8 " +
                fresh + "?"};
    }
    // For target "C:\App\a.exe", installed "2.1" and fresh "2.0", the text ends "new file version
    // 2.1 with an older file version 2.0?".
    return {"Sound question", target +
                                  " file installing is of older version\r\n"
                                  "than the same already installed.\r\n\r\n"
                                  "Do you really want to replace existing\r\n"
                                  "new file version " +
                                  installed + " with an older file version " + fresh + "?"};
}

std::string BuiltInListCaption(bool russianUI, const std::string& displayName,
                               const std::string& englishName, const std::string& version) {
    if (russianUI)
        // Установка файлов
        return "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0 \xF4\xE0\xE9\xEB\xEE\xE2 " + displayName +
               " " + version;
    // The English caption uses englishName and ignores displayName: "App" and "1.2" give "App 1.2
    // files copying...".
    return englishName + " " + version + " files copying...";
}

// Unlike the two functions above, these return both languages at once, and the caller picks which
// one to show.
BilingualText CantInstallFile(const std::string& what) {
    return {"Can't install file " + what,
            // Не удается установить файл
            "\xCD\xE5 \xF3\xE4\xE0\xE5\xF2\xF1\xFF \xF3\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC "
            "\xF4\xE0\xE9\xEB " + what};
}

BilingualText CantCreateFolder(const std::string& folder) {
    // Because `folder` already ends in a backslash, the English text ends in "\.", as in "Can't
    // create C:\App\language\.".
    return {"Can't create " + folder + ".",
            // Не удаётся создать папку
            "\xCD\xE5 \xF3\xE4\xE0\xB8\xF2\xF1\xFF \xF1\xEE\xE7\xE4\xE0\xF2\xFC "
            "\xEF\xE0\xEF\xEA\xF3 " + folder + "."};
}

}  // namespace kelo::install
