// Message texts of the plug-in host, Japanese as the program shows them.
#pragma once

namespace spi::msg {

// Loading a plug-in and calling it (SPIWrappers.h).
// Argument: the file name passed to the constructor.
inline constexpr const char* kFOpenErrorSPI = "%s:Susie Pluginがロードできませんでした";
// Arguments: the entry point's export name, then the wrapper's FileName.
inline constexpr const char* kInvalidAPI = "%sは[%s]では使えないSusie Plugin APIです";

// The plug-in set (SPISet.h).
inline constexpr const char* kDupCreateSPIs = "TSPIs は複数生成できません";

// A fault inside a plug-in (PluginGuard.h). Argument: the plug-in's file.
inline constexpr const char* kPluginAccessViolation = "%s:Susie Plugin内でアクセス違反が起きました";
inline constexpr const char* kPluginDivByZero = "%s:Susie Plugin内でゼロによる除算が起きました";
inline constexpr const char* kPluginIntOverflow =
    "%s:Susie Plugin内で整数オーバーフローが起きました";
inline constexpr const char* kPluginFloatFault = "%s:Susie Plugin内で浮動小数点例外が起きました";
inline constexpr const char* kPluginIllegalInstruction =
    "%s:Susie Plugin内で不正な命令が実行されました";
inline constexpr const char* kPluginFault = "%s:Susie Plugin内で例外が起きました";

// Progress of a load through the plug-ins (SPIDecode.h, SPIGraphic.h).
inline constexpr const char* kLoadingBySusie = "Loading Graphic by Susie Plugin";
inline constexpr const char* kSeekingPlugins = "Seeking enabled Susie Plugins";
// Argument: the file-name part of the plug-in's FileName.
inline constexpr const char* kLoadingBy = "Loading by [%s]";
inline constexpr const char* kLoadedBySusie = "Loaded Graphic by Susie Plugin";
inline constexpr const char* kLoadedGraphic = "Loaded Graphic";
inline constexpr const char* kCouldNotDecode = "Susie Plugins could not decode";

}  // namespace spi::msg
