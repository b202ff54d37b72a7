// The name input's grid of characters, its cursor moves, and the name view.
#include "player/scenes/NameWindows.h"

#include <array>

#include "player/ui/CodePage.h"
#include "player/ui/GR_System.h"

namespace qav {
namespace {

using TGridPage = std::array<std::array<const char*, kNameGridColumns>, kNameGridRows>;

// The two pages in Big5, row by row.
constexpr std::array<TGridPage, kNamePages> kGrid{{
    {{  // page 0
        {{"\xA2\xCF", "\xA2\xD0", "\xA2\xD1", "\xA2\xD2", "\xA2\xD3", "\xA2\xD4", "\xA2\xD5", "\xA2\xD6", "\xA2\xD7", "\xA2\xD8"}},  // Ａ Ｂ Ｃ Ｄ Ｅ Ｆ Ｇ Ｈ Ｉ Ｊ
        {{"\xA2\xD9", "\xA2\xDA", "\xA2\xDB", "\xA2\xDC", "\xA2\xDD", "\xA2\xDE", "\xA2\xDF", "\xA2\xE0", "\xA2\xE1", "\xA2\xE2"}},  // Ｋ Ｌ Ｍ Ｎ Ｏ Ｐ Ｑ Ｒ Ｓ Ｔ
        {{"\xA2\xE3", "\xA2\xE4", "\xA2\xE5", "\xA2\xE6", "\xA2\xE7", "\xA2\xE8", "\xA2\xE9", "\xA2\xEA", "\xA2\xEB", "\xA2\xEC"}},  // Ｕ Ｖ Ｗ Ｘ Ｙ Ｚ ａ ｂ ｃ ｄ
        {{"\xA2\xED", "\xA2\xEE", "\xA2\xEF", "\xA2\xF0", "\xA2\xF1", "\xA2\xF2", "\xA2\xF3", "\xA2\xF4", "\xA2\xF5", "\xA2\xF6"}},  // ｅ ｆ ｇ ｈ ｉ ｊ ｋ ｌ ｍ ｎ
        {{"\xA2\xF7", "\xA2\xF8", "\xA2\xF9", "\xA2\xFA", "\xA2\xFB", "\xA2\xFC", "\xA2\xFD", "\xA2\xFE", "\xA3\x40", "\xA3\x41"}},  // ｏ ｐ ｑ ｒ ｓ ｔ ｕ ｖ ｗ ｘ
        {{"\xA3\x42", "\xA3\x43", "\xA4\x6C", "\xA4\x4F", "\xA4\x70", "\xA4\x6A", "\xA4\xD1", "\xA4\xA4", "\xA4\xD3", "\xA4\xD2"}},  // ｙ ｚ 子 力 小 大 天 中 太 夫
        {{"\xA4\xEB", "\xA4\xDB", "\xA4\xE9", "\xA4\xF2", "\xA4\xE5", "\xA5\x6A", "\xA6\xE3", "\xA5\xD5", "\xA5\xC9", "\xA5\x40"}},  // 月 幻 日 毛 文 古 艾 白 玉 世
        {{"\xA5\x56", "\xA5\x5B", "\xA5\x64", "\xA5\xAD", "\xA6\x68", "\xA5\xA9", "\xA5\xB1", "\xA6\xCC", "\xA6\xE8", "\xA6\x77"}},  // 冬 加 卡 平 多 巧 弗 米 西 安
        {{"\xA5\xEC", "\xA6\xEB", "\xA7\x4A", "\xA8\xBD", "\xA7\xA2", "\xAA\xFC", "<\xAD\xB6\xA2\xB1>", "", "<\xBD\x54\xA9\x77>", ""}},  // 伊 亨 克 里 坎 阿 <頁２> - <確定> -
    }},
    {{  // page 1
        {{"\xA8\xA9", "\xA7\x51", "\xAA\xDC", "\xAA\xE2", "\xA9\xD4", "\xAA\x59", "\xAA\x46", "\xAB\x42", "\xA8\xCC", "\xAA\x5A"}},  // 貝 利 芙 芬 拉 欣 東 雨 依 武
        {{"\xA8\x71", "\xAA\xF7", "\xAD\x43", "\xAA\xD6", "\xAB\x43", "\xAA\x6B", "\xA9\x5F", "\xAC\xD3", "\xA9\x79", "\xA8\xE0"}},  // 秀 金 耶 肯 青 法 奇 皇 宜 兒
        {{"\xA9\xF9", "\xAB\xA2", "\xAB\xE4", "\xAC\xF5", "\xAD\xBB", "\xAF\xFC", "\xAC\xFC", "\xAB\x6E", "\xAB\xC2", "\xAC\xC3"}},  // 昂 哈 思 紅 香 茱 美 南 威 珍
        {{"\xAD\x7D", "\xAD\xB7", "\xAD\xF4", "\xAE\x75", "\xAF\x75", "\xAD\xD7", "\xAE\xA6", "\xAD\xDB", "\xAE\xE6", "\xA8\xC8"}},  // 迪 風 哥 席 真 修 恩 倫 格 亞
        {{"\xAE\xFC", "\xAF\x53", "\xAE\x4C", "\xAE\x52", "\xB2\xFA", "\xB2\x79", "\xB1\x6D", "\xB5\xE1", "\xB3\xB7", "\xAD\xB8"}},  // 海 特 夏 娜 莉 球 彩 菲 雪 飛
        {{"\xB5\xDC", "\xB1\xF6", "\xB5\x5E", "\xB3\xCD", "\xB4\xB5", "\xB4\xB8", "\xB6\xC2", "\xB5\xB7", "\xB6\xF0", "\xB8\xAF"}},  // 萊 梅 琴 凱 斯 晴 黑 絲 塔 葛
        {{"\xB8\xAD", "\xB4\xB4", "\xB6\xAE", "\xB7\xE6", "\xB7\xE7", "\xB9\x70", "\xBB\xA8", "\xBA\xFB", "\xBB\xAE", "\xBA\xB8"}},  // 葉 斐 雅 瑟 瑞 雷 豪 維 赫 爾
        {{"\xBC\x77", "\xBD\xAC", "\xBA\xBF", "\xB9\xC5", "\xBC\xDA", "\xC1\xA2", "\xC0\x73", "\xC3\xA3", "\xC2\x4C", "\xC2\xC5"}},  // 德 蓮 瑪 嘉 歐 蕾 龍 瓊 黛 藍
        {{"\xC2\xC4", "\xC4\xAC", "\xC4\x5F", "\xC3\xB9", "\xC4\x52", "\xC4\xF5", "<\xAD\xB6\xA2\xB0>", "", "<\xBD\x54\xA9\x77>", ""}},  // 薩 蘇 寶 羅 麗 蘭 <頁１> - <確定> -
    }},
}};

constexpr const char* kEmptyPlace = "\xA1\xC4";  // the full-width low line
constexpr int kCellHeight = 16, kCellTop = 8;

int CellX(int column) { return 24 * column + (column < 5 ? 8 : 14); }

TRect CellRect(int page, int index) {
  const int column = index % kNameGridColumns, row = index / kNameGridColumns;
  const bool wide = NameGridCell(page, column, row).starts_with('<');
  return RectXYWH(CellX(column), kCellHeight * row + kCellTop, wide ? 36 : 12, kCellHeight);
}

}  // namespace

std::string_view NameGridCell(int page, int column, int row) {
  if (page < 0 || page >= kNamePages || column < 0 || column >= kNameGridColumns || row < 0 || row >= kNameGridRows)
    return {};
  return kGrid[static_cast<size_t>(page)][static_cast<size_t>(row)][static_cast<size_t>(column)];
}

TNameGridPlace MoveNameCursor(int page, TNameGridPlace at, bool down, bool up, bool right, bool left) {
  if (down) at.row = (at.row + 1) % kNameGridRows;
  if (up) at.row = (at.row + kNameGridRows - 1) % kNameGridRows;
  if (right) at.column = (at.column + 1) % kNameGridColumns;
  if (left) at.column = (at.column + kNameGridColumns - 1) % kNameGridColumns;
  auto empty = [&] { return NameGridCell(page, at.column, at.row).empty(); };
  if (empty()) {
    if (right) at.column = (at.column + 1) % kNameGridColumns;
    if (left) at.column = (at.column + kNameGridColumns - 1) % kNameGridColumns;
    if (empty()) at.column = (at.column + kNameGridColumns - 1) % kNameGridColumns;
  }
  return at;
}

std::string CutName(std::string_view text, int codePage) {
  size_t keep = 0;
  while (keep < static_cast<size_t>(kNameBytes) && keep < text.size()) {
    if (keep + 1 >= text.size() || !IsLeadByte(codePage, static_cast<uint8_t>(text[keep]))) break;
    keep += 2;
  }
  return std::string(text.substr(0, keep));
}

// ---- the name view ----

void TLcfNameViewWindow::Setup() {
  Place(96, 40, 192, 32, false);
  ItemCount = 1;
  Text.clear();
  Refresh();
  CursorVisible = true;  // shown, not blinking
  DrawCursorItem(0, true);
}

void TLcfNameViewWindow::SetText(std::string_view text, int codePage) {
  Text = CutName(text, codePage);
  Refresh();
  DrawCursorItem(0, true);
}

TRect TLcfNameViewWindow::CursorRect(int) const {
  return RectXYWH(48 + 16 * static_cast<int>(Text.size() / 2), 8, 12, 16);
}

TRect TLcfNameViewWindow::ItemRect(int index) const { return CursorRect(index); }

void TLcfNameViewWindow::DrawItem(int, int, int) {
  for (int i = 0; i < kNameBytes / 2; ++i) {
    const size_t at = 2 * static_cast<size_t>(i);
    const std::string_view shown = at + 2 <= Text.size() ? std::string_view(Text).substr(at, 2) : kEmptyPlace;
    DrawItemText(48 + 16 * i, 8, shown, 0, true);
  }
}

// ---- the grid ----

void TLcfNameInputWindow::Setup(int page) {
  Columns = kNameGridColumns;
  Place(32, 72, 256, 160, false);
  ItemCount = kNameGridColumns * kNameGridRows;
  Page = page;
  At = {};
  Refresh();
  SetCursorActive(true);
}

void TLcfNameInputWindow::SetPage(int page) {
  Page = page;
  Refresh();
  DrawCursorItem(CursorIndex, true);
}

void TLcfNameInputWindow::MoveTo(TNameGridPlace place) {
  DrawCursorItem(CursorIndex, false);
  At = place;
  CursorIndex = place.row * kNameGridColumns + place.column;
  CursorCounter = 0;
  DrawCursorItem(CursorIndex, true);
}

void TLcfNameInputWindow::MoveCursor() {
  At = MoveNameCursor(Page, At, KeyRepeated(TInputButton::Down), KeyRepeated(TInputButton::Up),
                         KeyRepeated(TInputButton::Right), KeyRepeated(TInputButton::Left));
  CursorIndex = At.row * kNameGridColumns + At.column;
}

TRect TLcfNameInputWindow::CursorRect(int index) const { return CellRect(Page, index); }
TRect TLcfNameInputWindow::ItemRect(int index) const { return CellRect(Page, index); }

void TLcfNameInputWindow::DrawItem(int, int, int index) {
  const std::string_view text = NameGridCell(Page, index % kNameGridColumns, index / kNameGridColumns);
  if (text.empty()) return;
  const TRect r = CellRect(Page, index);
  DrawItemText(r.Left, r.Top, text, 0, false);
}

}  // namespace qav
