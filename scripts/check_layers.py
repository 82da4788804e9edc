#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it does not depend on.

The layers and what each depends on come from the table the build writes (layers.txt, one
line "folder: dependency folders"). A file of a layer may include its own headers and those of
the layers below it, directly or through another layer; anything else of the repository (a
layer above or beside it, the tests) is an error. The build refuses such an include too; this
check also covers headers no source of the layer happens to include.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_table(path):
    layers = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.strip():
            continue
        folder, _, deps = line.partition(":")
        layers[folder.strip()] = deps.split()
    return layers


def closure(layers, folder):
    seen, todo = set(), [folder]
    while todo:
        current = todo.pop()
        if current in seen:
            continue
        seen.add(current)
        todo.extend(layers.get(current, []))
    return seen


def owner(layers, path):
    """The layer whose folder holds the path (the deepest one), or None."""
    best = None
    for folder in layers:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--table", required=True, help="layers.txt written by the build")
    parser.add_argument("--root", required=True, help="the repository")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    layers = read_table(args.table)
    top_folders = {p.name for p in root.iterdir() if p.is_dir() and not p.name.startswith(".")}

    problems = []
    checked = 0
    for folder in sorted(layers):
        allowed = closure(layers, folder)
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            if owner(layers, relative) != folder:
                continue  # a nested layer's file, checked as that layer
            checked += 1
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target.split("/", 1)[0] not in top_folders:
                    continue  # not a header of this repository
                target_layer = owner(layers, target)
                if target_layer not in allowed:
                    what = f'layer "{target_layer}"' if target_layer else "no layer"
                    problems.append(f"{relative}:{number}: includes \"{target}\" of {what}; "
                                    f"\"{folder}\" may include only {', '.join(sorted(allowed))}")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) reach up or sideways", file=sys.stderr)
        return 1
    print(f"check_layers: {checked} files of {len(layers)} layers include only what lies below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
