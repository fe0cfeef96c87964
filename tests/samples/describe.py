"""Usage: describe.py STEM

Writes STEM.properties: what the tests expect of STEM.dll. It shares nothing with the library. The
headers are read by llvm-readobj, the debug data by their offsets in the file rather than from a
mapping, and the functions' offsets from the linker's map.
"""

import re
import struct
import subprocess
import sys
from pathlib import Path

stem = sys.argv[1]
image = Path(stem + ".dll").read_bytes()
report = subprocess.check_output(
    ["llvm-readobj", "--file-headers", "--coff-debug-directory", stem + ".dll"], text=True
)


def field(text, name):
    """The number in "Name: 12", "Name: 0xC" or "Name: a description (0xC)"."""
    return int(re.search(rf"\b{name}: (?:.*\()?(\w+)\)?$", text, re.M)[1], 0)


copied = "Characteristics TimeDateStamp MajorVersion MinorVersion Type SizeOfData".split()
directory = data = b""
for entry in report.split("DebugEntry {")[1:]:
    fields = [field(entry, name) for name in copied]
    directory += struct.pack("<IIHHIIII", *fields, 0, field(report, "DebugSize") + len(data))
    data += image[field(entry, "PointerToRawData") :][: field(entry, "SizeOfData")]
assert b"RSDS" in data, "the sample has no CodeView record"

facts = {"blob": (directory + data).hex(), "sizeOfImage": f"{field(report, 'SizeOfImage'):x}"}
symbols = re.findall(r"^ 0001:\w+ +[?_]?(\w+)\S* +(\w+) ", Path(stem + ".map").read_text(), re.M)
for name, address in symbols:
    facts[name] = f"{int(address, 16) - field(report, 'ImageBase'):x}"

Path(stem + ".properties").write_text("".join(f"{key}={value}\n" for key, value in facts.items()))
