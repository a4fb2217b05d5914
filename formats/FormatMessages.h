// Message texts of the image formats, Japanese as the class library's are. A rejected file is
// reported as "<kind> is invalid: <detail>", the detail being one of ours or the library's own
// text.
#pragma once

namespace velmora::formats::msg {

inline constexpr const char* kInvalidPng = "PNG 画像が不正です: %s";
inline constexpr const char* kInvalidJpeg = "JPEG 画像が不正です: %s";
inline constexpr const char* kInvalidTiff = "TIFF 画像が不正です: %s";
inline constexpr const char* kInvalidGif = "GIF 画像が不正です: %s";

inline constexpr const char* kNoImage = "画像がありません";
inline constexpr const char* kColorModel = "色の表し方 %d には対応していません";
inline constexpr const char* kSampleBits = "1 サンプルあたり %d ビットには対応していません";
inline constexpr const char* kSampleCount = "1 ピクセルあたり %d サンプルには対応していません";
inline constexpr const char* kBlockTooLarge = "ストリップかタイルの 1 行が大きすぎます (%d バイト)";
inline constexpr const char* kEmptyImage = "幅か高さが 0 の画像は %s ファイルにできません";
inline constexpr const char* kDecoderError = "画像コンポーネントがエラー %s を返しました";

inline constexpr const char* kDescPng = "PNG 画像";
inline constexpr const char* kDescJpeg = "JPEG 画像";
inline constexpr const char* kDescTiff = "TIFF 画像";
inline constexpr const char* kDescGif = "GIF 画像";

}  // namespace velmora::formats::msg
