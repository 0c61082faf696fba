#!/usr/bin/env python3
# Writes the plug-in's own state blob ("VC2!", the length, the XML, a zero byte) naming a sample
# file by its absolute path, for jostrel-host --state: tools/sample-state.py SAMPLE OUT
# (jostrel-host render --sample SAMPLE names one without a state file.)
import os
import struct
import sys
from xml.sax.saxutils import quoteattr

if len(sys.argv) != 3:
    sys.exit("usage: sample-state.py SAMPLE OUT")
sample = os.path.abspath(sys.argv[1])
if not os.path.isfile(sample):
    sys.exit("sample-state.py: no such file: %s" % sample)
xml = '<?xml version="1.0" encoding="UTF-8"?><PARAMS><EXTRA sample=%s/></PARAMS>' % quoteattr(sample)
data = xml.encode("utf-8") + b"\0"
with open(sys.argv[2], "wb") as out:
    out.write(b"VC2!" + struct.pack("<i", len(data)) + data)
