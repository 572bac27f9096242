#!/usr/bin/env python3
"""Extracts the C++ snippets of README.md into programs that the tests build and run.

Every fenced block whose info string is `cpp` is a snippet. A snippet that
defines `main` is a translation unit as it stands; any other is put into the
body of a `main` after `#include "vela/kaData125.h"`, `<iostream>`,
`<sstream>`, `<string>` and `using namespace vela::data;`. A `#line`
directive points the compiler's messages at the README's own lines, so a
snippet that drifts from the library fails the build where the README says
it.

    readme-snippets.py README.md OUT_DIR          write OUT_DIR/readme_snippet_NN.cpp
    readme-snippets.py README.md OUT_DIR --check  exit 1 unless OUT_DIR holds exactly
                                                  what the README gives now

Files whose text is unchanged are not rewritten, so that a build after an edit
of the README compiles only the snippets that changed.
"""

import os
import re
import sys

FENCE = re.compile(r"^(\s*)```(.*)$")

PROLOGUE = """\
#include <iostream>
#include <sstream>
#include <string>

#include "vela/kaData125.h"

using namespace vela::data;

int main() {
"""


def snippets(readme_path):
    """(first line number, text) of each cpp block, in order."""
    with open(readme_path, encoding="utf-8") as readme:
        lines = readme.read().split("\n")
    found = []
    inside = None  # (language, first line number, indent, lines)
    for number, line in enumerate(lines, start=1):
        fence = FENCE.match(line)
        if inside is None:
            if fence:
                inside = (fence.group(2).strip(), number + 1, fence.group(1), [])
            continue
        if fence and fence.group(2).strip() == "" and fence.group(1) == inside[2]:
            language, first, indent, body = inside
            if language == "cpp":
                found.append((first, "\n".join(l[len(indent):] if l.startswith(indent) else l for l in body)))
            inside = None
            continue
        inside[3].append(line)
    if inside is not None:
        sys.exit(f"{readme_path}:{inside[1] - 1}: a code block is not closed")
    return found


def program(readme_path, first, text):
    source = os.path.abspath(readme_path)
    header = f"// Extracted from {os.path.basename(readme_path)} by scripts/readme-snippets.py; do not edit.\n"
    if re.search(r"\bint\s+main\s*\(", text):
        return f'{header}#line {first} "{source}"\n{text}\n'
    return f'{header}{PROLOGUE}#line {first} "{source}"\n{text}\n}}\n'


def expected_files(readme_path):
    return {
        f"readme_snippet_{index:02d}.cpp": program(readme_path, first, text)
        for index, (first, text) in enumerate(snippets(readme_path), start=1)
    }


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != "--check"):
        sys.exit(__doc__)
    readme_path, out_dir = argv[1], argv[2]
    wanted = expected_files(readme_path)
    present = {name for name in os.listdir(out_dir)} if os.path.isdir(out_dir) else set()
    present = {name for name in present if re.fullmatch(r"readme_snippet_\d+\.cpp", name)}

    if len(argv) == 4:
        stale = sorted(present ^ set(wanted))
        for name, text in wanted.items():
            if name in present:
                with open(os.path.join(out_dir, name), encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
        if stale:
            print("README snippets changed since the build extracted them; build again: " + ", ".join(stale))
            return 1
        print(f"{len(wanted)} README snippets are the ones built")
        return 0

    os.makedirs(out_dir, exist_ok=True)
    for name in present - set(wanted):
        os.remove(os.path.join(out_dir, name))
    for name, text in wanted.items():
        path = os.path.join(out_dir, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
