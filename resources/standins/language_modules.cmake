# cmake -P language_modules.cmake -DOUT=<folder>
# Small stand-in language modules and locale table under the names the
# payload expects, for builds that do not have the real modules.  Each module
# holds the identity entries with the shipped versions and the texts that the
# installer reads, in English.
set(modules
  "polish|Polish|2860|238|1045"
  "portugues_br|Portugues (Brasil)|2702|255|1046"
  "ukrainian|Ukrainian|2730|204|1058"
  "english|English|2860|255|1033,2057,3081"
  "french|French|2730|1036|1036,2060"
  "japanese|Japanese|2750|128|1041"
  "korean|Korean|2750|129|1042"
  "Simplified_Chinese|Chinese|2750|134|2052"
  "italian|Italian|2860|255|1040"
  "czech|Czech|2730|238|1029"
  "spanish|Spanish|2750|255|1034,3082"
  "german|German|2750|1|1031"
  "russian|Russian|2860|204|1049,1087,1092,2073"
  "belarussian|Belarusian|2860|204|1059"
  "serbian|Serbian|2750|204|3098"
  "bulgarian|Bulgarian|2860|204|1026")
set(nl "\r\n")
foreach(entry IN LISTS modules)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file)
  list(GET fields 1 name)
  list(GET fields 2 version)
  list(GET fields 3 charset)
  list(GET fields 4 codes)
  string(REPLACE "," ";" codes "${codes}")
  list(JOIN codes "${nl}" codes)
  set(text "${name} stand-in language module ${version} for Kelo 2.8.${nl}")
  string(APPEND text "======================${nl}${nl}")
  string(APPEND text "[LangVer]${nl}${version}${nl}${nl}[LangName]${nl}${name}${nl}${nl}")
  string(APPEND text "[LangCode]${nl}${codes}${nl}${nl}[LangCharSet]${nl}${charset}${nl}${nl}")
  string(APPEND text "[ProgName]${nl}Kelo${nl}${nl}")
  string(APPEND text "[SoundQuest]${nl}Sound Question${nl}${nl}")
  string(APPEND text "[OlderFileVer]${nl}The file %1 being installed is older than the installed one.${nl}")
  string(APPEND text "Do you really want to replace it?${nl}${nl}")
  string(APPEND text "[FilesInstall]${nl}Files copying${nl}")
  file(WRITE "${OUT}/${file}.lng" "${text}")
endforeach()
file(WRITE "${OUT}/codes.lng" "English (United States) 1033 ENU${nl}Russian 1049 RUS${nl}${nl}ANSI_CHARSET\t0${nl}RUSSIAN_CHARSET\t204\tCyrillic characters.")
