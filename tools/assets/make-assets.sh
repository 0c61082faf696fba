#!/usr/bin/env bash
# Regenerates every derived file in resources/ from pinned packages: the ten fonts with their
# licences (npm packages, one instanced with fontTools), the knob bodies and the backdrop (drawn
# by jostrel_make_assets, the backdrop made a progressive JPEG by ImageMagick). The build never
# runs this; commit what it writes. Needs npm, python3-fonttools, python3-brotli, imagemagick and
# a configured build/ (cmake -S . -B build).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fonts="$root/resources/fonts"
images="$root/resources/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each package is pinned to one version.
packages=(
    @expo-google-fonts/sora@0.4.2
    @expo-google-fonts/archivo@0.4.2
    @expo-google-fonts/jetbrains-mono@0.4.1
    @fontsource-variable/archivo@5.3.0
)
(cd "$work" && npm pack --silent "${packages[@]}" > /dev/null)
# expo-google-fonts-sora-0.4.2.tgz unpacks into expo-google-fonts-sora/package, and so on.
for archive in "$work"/*.tgz; do
    folder="${archive%-*}"
    mkdir -p "$folder"
    tar -xzf "$archive" -C "$folder"
done

sora="$work/expo-google-fonts-sora/package"
archivo="$work/expo-google-fonts-archivo/package"
mono="$work/expo-google-fonts-jetbrains-mono/package"
variable="$work/fontsource-variable-archivo/package"

mkdir -p "$fonts"
cp "$sora/300Light/Sora_300Light.ttf" "$fonts/Sora-Light.ttf"
cp "$sora/400Regular/Sora_400Regular.ttf" "$fonts/Sora-Regular.ttf"
cp "$sora/500Medium/Sora_500Medium.ttf" "$fonts/Sora-Medium.ttf"
cp "$sora/600SemiBold/Sora_600SemiBold.ttf" "$fonts/Sora-SemiBold.ttf"
cp "$archivo/400Regular/Archivo_400Regular.ttf" "$fonts/Archivo-Regular.ttf"
cp "$archivo/500Medium/Archivo_500Medium.ttf" "$fonts/Archivo-Medium.ttf"
cp "$archivo/400Regular_Italic/Archivo_400Regular_Italic.ttf" "$fonts/Archivo-Italic.ttf"
cp "$mono/400Regular/JetBrainsMono_400Regular.ttf" "$fonts/JetBrainsMono-Regular.ttf"
cp "$mono/500Medium/JetBrainsMono_500Medium.ttf" "$fonts/JetBrainsMono-Medium.ttf"
/usr/bin/python3 "$root/tools/assets/instance-expanded.py" \
    "$variable/files/archivo-latin-wdth-normal.woff2" "$fonts/ArchivoExpanded-SemiBold.ttf"

cp "$sora/LICENSE_FONT" "$fonts/OFL-Sora.txt"
cp "$archivo/LICENSE_FONT" "$fonts/OFL-Archivo.txt"
cp "$variable/LICENSE" "$fonts/OFL-ArchivoExpanded.txt"
cp "$mono/LICENSE_FONT" "$fonts/OFL-JetBrainsMono.txt"

cmake -S "$root" -B "$root/build" > /dev/null
cmake --build "$root/build" --target jostrel_make_assets
"$root/build/tools/assets/jostrel_make_assets" "$images" "$work/backdrop.png"
convert "$work/backdrop.png" -strip -sampling-factor 4:2:0 -quality 84 -interlace JPEG "$images/backdrop.jpg"

echo "make-assets: wrote $fonts and $images"
