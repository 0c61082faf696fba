"""Makes Archivo Expanded SemiBold: the variable Archivo (WOFF2) instanced at wght 600, wdth 125,
saved as plain TrueType and named "Archivo Expanded" / "SemiBold".

    python3 instance-expanded.py <archivo-latin-wdth-normal.woff2> <output.ttf>
"""
import sys

from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

FAMILY = "Archivo Expanded"
STYLE = "SemiBold"


def main(source, target):
    font = instancer.instantiateVariableFont(TTFont(source), {"wght": 600, "wdth": 125})
    font.flavor = None  # TTFont keeps the source's WOFF2 packing unless told otherwise
    font.recalcTimestamp = False  # the same bytes on every run
    names = font["name"]
    for name_id, text in ((1, FAMILY), (2, STYLE), (4, f"{FAMILY} {STYLE}"),
                          (6, f"{FAMILY.replace(' ', '')}-{STYLE}"), (16, FAMILY), (17, STYLE)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
