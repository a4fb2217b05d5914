// Message texts of the graphic classes, Japanese as the program shows them.
// A rejected file is reported as "<what kind of file> is invalid: <what is
// wrong>", so each reader picks one prefix and one detail from here.
#pragma once

#include "vcl/rtl/SysUtils.h"

namespace vcl::msg {

// Prefixes, each with one %s for the detail.
inline constexpr const char* kInvalidBitmap = "ビットマップが不正です: %s";
inline constexpr const char* kInvalidIcon = "アイコンが不正です: %s";
inline constexpr const char* kInvalidMetafile = "メタファイルが不正です: %s";

// Details shared by every reader.
inline constexpr const char* kTruncated = "データが途中で終わっています";

// Details of the bitmap reader and of the DIB size checks.
inline constexpr const char* kBmpSignature = "先頭が \"BM\" ではありません";
inline constexpr const char* kBmpHeaderSize = "情報ヘッダーの大きさ %d バイトには対応していません";
inline constexpr const char* kBmpPlanes = "プレーン数が 1 ではありません (%d)";
inline constexpr const char* kBmpBitCount = "1 ピクセルあたり %d ビットには対応していません";
inline constexpr const char* kBmpCompression = "圧縮形式 %d には対応していません";
inline constexpr const char* kBmpCompressionDepth = "圧縮形式 %d は %d ビットの画像には使えません";
inline constexpr const char* kBmpWidth = "幅 %d は不正です";
inline constexpr const char* kBmpHeight = "高さ %d は不正です";
inline constexpr const char* kBmpTooLarge = "画像が大きすぎます (%d × %d ピクセル)";
inline constexpr const char* kBmpColorCount = "色数 %d は %d ビットの画像には多すぎます";
inline constexpr const char* kBmpPixelOffset = "画素データの位置 %d が不正です";
inline constexpr const char* kBmpMasks = "カラーマスクが不正です";
inline constexpr const char* kBmpTopDownRle = "圧縮された画像は上から下の行順にできません";
inline constexpr const char* kBmpRleRow = "RLE のランが行の終わりを越えています";
inline constexpr const char* kBmpRleImage = "RLE のデータが画像の範囲を越えています";

// Details of the icon reader.
inline constexpr const char* kIconReserved = "予約フィールドが 0 ではありません";
inline constexpr const char* kIconType = "種類が 1 (アイコン) ではありません (%d)";
inline constexpr const char* kIconCount = "画像が 1 つもありません";
inline constexpr const char* kIconEntry = "画像 %d がファイルの範囲外にあります";

// Details of the metafile reader.
inline constexpr const char* kMetaUnknown = "メタファイルの形式ではありません";
inline constexpr const char* kMetaChecksum = "ヘッダーのチェックサムが合いません";
inline constexpr const char* kMetaUnitsPerInch = "1 インチあたりの単位数が 0 です";
inline constexpr const char* kMetaHeader = "ヘッダーが不正です";
inline constexpr const char* kMetaSize = "記録された大きさ %d バイトがファイルと合いません";

// Operations on graphics.
inline constexpr const char* kScanLineRange = "走査線の番号 %d が範囲外です";
inline constexpr const char* kColorTableSize =
    "カラーテーブルの色数 %d は %d ビットの画像に合いません";
inline constexpr const char* kAssignGraphic = "%s を %s に代入できません";

// The picture registry.
inline constexpr const char* kAllFormats = "すべて";
inline constexpr const char* kDescBitmap = "ビットマップ";
inline constexpr const char* kDescIcon = "アイコン";
inline constexpr const char* kDescMetafile = "メタファイル";
inline constexpr const char* kDescEnhMetafile = "拡張メタファイル";

}  // namespace vcl::msg

namespace vcl {

// Raises EInvalidGraphic with one of the prefixes above and its detail.
[[noreturn]] inline void RaiseInvalidGraphic(const char* kindPrefix, const String& detail) {
  throw EInvalidGraphic(Format(kindPrefix, {detail}));
}

}  // namespace vcl
