#!/usr/bin/env python3
"""Makes a delay-import library with every function of an ordinary import library.

    delay-import-library.py NM DLLTOOL IMPORT_LIBRARY DLL_NAME OUTPUT

The functions are the import library's call stubs (`_Name@bytes` on i686), written to a module-definition
file for dlltool, which builds the delay-import library from it (`--output-delaylib`, names without
their @bytes suffix in the DLL).
"""
import pathlib
import subprocess
import sys


def function_names(nm, import_library):
    symbols = subprocess.run([nm, "--defined-only", "-g", import_library], check=True, capture_output=True,
                             text=True).stdout
    names = set()
    for line in symbols.splitlines():
        fields = line.split()
        # "00000000 T _Name@8": a call stub; the __imp_ pointers and the library's own symbols start with
        # two underscores.
        if len(fields) == 3 and fields[1] == "T" and fields[2].startswith("_") and not fields[2].startswith("__"):
            names.add(fields[2][1:])
    return sorted(names)


def main(nm, dlltool, import_library, dll_name, output):
    output = pathlib.Path(output)
    output.parent.mkdir(parents=True, exist_ok=True)
    definitions = output.with_suffix(".def")
    names = function_names(nm, import_library)
    if not names:
        sys.exit(f"{import_library}: no functions found")
    definitions.write_text(f"LIBRARY {dll_name}\nEXPORTS\n" + "".join(f"    {name}\n" for name in names))
    output.unlink(missing_ok=True)
    subprocess.run([dlltool, "--kill-at", "--input-def", str(definitions), "--output-delaylib", str(output)],
                   check=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
