"""Usage: check_file.py DLL

Checks what Windows sees of the built file: its machine, protections, exports and imports.
"""

import re
import subprocess
import sys
from pathlib import Path

dll = Path(sys.argv[1])


def report(option):
    text = subprocess.check_output(["llvm-readobj", option, dll], text=True)
    print(text)  # CTest shows it if a check fails.
    return text


def names(option, key="Name"):
    return set(re.findall(rf"^\s*{key}: (\S+)", report(option), re.M))


headers = report("--file-headers")
for flag in ("FILE_MACHINE_ARM64 ", "CHARACTERISTICS_DYNAMIC_BASE", "CHARACTERISTICS_NX_COMPAT"):
    assert flag in headers, flag

assert names("--coff-exports") == {
    "JNI_OnLoad",
    "JNI_OnUnload",
    "Java_com_corvane_profiler_mireth_windows_WindowsVelmarith_doResolve",
}

imports = names("--coff-imports")
assert {name for name in imports if not name.startswith("api-ms-win-crt-")} == {"KERNEL32.dll"}

(pdb,) = names("--coff-debug-directory", "PDBFileName")
assert Path(pdb).name == "pelloran.pdb"
sources = subprocess.check_output(
    ["llvm-pdbutil", "dump", "--modules", dll.with_suffix(".pdb")], text=True
)
assert "symbol_engine.cpp" in sources
assert str(dll.parent / "tests") not in sources, "test code was linked in"
