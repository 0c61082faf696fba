#pragma once

// The product's and maker's texts compiled into the kit's header.
namespace rv::brand
{
inline constexpr const char* productName = "Jostrel";
inline constexpr const char* tagline = "Stutter sampler";
inline constexpr const char* makerName = "QUILLMORE AUDIO";
} // namespace rv::brand
