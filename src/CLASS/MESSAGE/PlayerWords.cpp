// The one table of the player's own words, Japanese and English.
#include "CLASS/MESSAGE/PlayerWords.h"

#include "CLASS/MESSAGE/Translation.h"

namespace qv {

namespace {

// Finds one of the program's fixed phrases by its PlayerWord and returns it in Japanese or
// English. Words scans kWords for the matching row, and InEnglish picks the column afresh at each
// call, so a change of translation takes effect the next time a phrase is asked for. The strings
// are literals: callers hold a pointer that stays valid for the whole run and must not free it.
struct WordRow {
  PlayerWord word;
  const char* japanese;  // Shift-JIS
  const char* english;
};

// Rows are matched by their word, not by position, so their order is free, but a new PlayerWord
// needs a row here or it comes out as an empty string.
constexpr WordRow kWords[] = {
    {PlayerWord::SaveHeading, "\x81\x7c\x83\x5a\x81\x5b\x83\x75\x81\x7c",
     "- Save -"},  // －セーブ－
    {PlayerWord::LoadHeading, "\x81\x7c\x83\x8d\x81\x5b\x83\x68\x81\x7c",
     "- Load -"},                                                     // －ロード－
    {PlayerWord::UnusedSlot, "\x96\xa2\x8e\x67\x97\x70", "(empty)"},  // 未使用
    {PlayerWord::PreviousPage, "\x91\x4f\x82\xd6", "Previous"},       // 前へ
    {PlayerWord::NextPage, "\x8e\x9f\x82\xd6", "Next"},               // 次へ
    // セーブファイルが作成できません
    {PlayerWord::CannotSave,
     "\x83\x5a\x81\x5b\x83\x75\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8d\xec\x90\xac\x82\xc5"
     "\x82\xab\x82\xdc\x82\xb9\x82\xf1",
     "The save file cannot be written"},
    {PlayerWord::CannotLoad, "\x83\x8d\x81\x5b\x83\x68\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",
     "The game cannot be loaded"},  // ロードできません
    {PlayerWord::SystemMessage,
     "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57",
     "System message"},  // システムメッセージ
    {PlayerWord::ExitQuestion, "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48",
     "Quit the game?"},                                                     // 終了しますか？
    {PlayerWord::ExitCaption, "\x8f\x49\x97\xb9\x8a\x6d\x94\x46", "Quit"},  // 終了確認
    {PlayerWord::VersionCaption, "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x8f\xee\x95\xf1",
     "About"},  // バージョン情報
    {PlayerWord::DataFolderCaption, "\x83\x66\x81\x5b\x83\x5e\x83\x74\x83\x48\x83\x8b\x83\x5f",
     "Data folder"},                                     // データフォルダ
    {PlayerWord::JumpMark, "\x96\xdf\x82\xe9", "Back"},  // 戻る
    // 「この場面に戻りますか？」
    {PlayerWord::JumpQuestion,
     "\x81\x75\x82\xb1\x82\xcc\x8f\xea\x96\xca\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7"
     "\x82\xa9\x81\x48\x81\x76",
     "Go back to this scene?"},
};

bool InEnglish() {
  const std::string& language = translation.Language();
  // Searching from position 0 tests the prefix alone: "ja" and "ja-JP" both keep the Japanese,
  // while "fr" gets the English.
  return translation.Active() && language.rfind("ja", 0) != 0;
}

}  // namespace

const char* Words(PlayerWord word) {
  for (const WordRow& row : kWords) {
    if (row.word == word) return InEnglish() ? row.english : row.japanese;
  }
  // Reached for a value that has no row; callers get an empty string, not null.
  return "";
}

}  // namespace qv
