// The player's notes and their texts.
#include "GAME/PlayerNotices.h"

#include "PLATFORM/Platform.h"

namespace qv {

namespace {

struct NoticeRow {
  PlayerNotice notice;
  const char* textUtf8;
};

constexpr NoticeRow kNotices[] = {
    {PlayerNotice::QuickSaved, "クイックセーブしました"},
    {PlayerNotice::QuickLoaded, "クイックロードしました"},
    {PlayerNotice::QuickLoadFailed, "クイックロードできません"},
    {PlayerNotice::ScreenshotSaved, "スクリーンショットを保存しました"},
    {PlayerNotice::ScreenshotFailed, "スクリーンショットを保存できません"},
    {PlayerNotice::VoiceReplayed, "ボイスを再生します"},
};

}  // namespace

// Scans the whole table without stopping at a match: a notice with no row shows nothing, and one
// listed twice would be shown twice. A new PlayerNotice therefore needs exactly one line in
// kNotices.
void ShowPlayerNotice(PlayerNotice notice) {
  for (const NoticeRow& row : kNotices) {
    if (row.notice == notice) Host().ShowNotice(row.textUtf8, kShortNoticeMs);
  }
}

}  // namespace qv
