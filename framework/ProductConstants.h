#pragma once

// Names compiled into this build of the framework.
namespace ombrel::product
{
inline constexpr const char* pluginName = "Quillmore Jostrel";
inline constexpr const char* brandFolderName = "Ravelyn";
inline constexpr const char* effectKey = "Vantrel";
} // namespace ombrel::product
