#!/usr/bin/env python3
"""Reads the includes of the sources under a folder (src/) and fails when
one runs back up a layer or when includes go round in a circle.

Layers, highest first: the entry points (the files directly in src/),
watch/ (the viewer of recorded runs), hub/, levels/, progress/, console/,
platform/. Inside platform/: what every
console shares (the files directly in platform/), then ansi/ (the painter
of POSIX terminals and the web page), then the backends (posix/, windows/,
web/, replay/), none of which includes another.

usage: check_layers.py SRC_DIR
"""
import os
import re
import sys

LAYERS = ["platform", "console", "progress", "levels", "hub", "watch", ""]  # "" : the entry points
PLATFORM_PARTS = {"": 0, "ansi": 1, "posix": 2, "windows": 2, "web": 2, "replay": 2}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit(path):
    """(layer rank, part rank, part name) of a path relative to src/."""
    parts = path.split("/")
    layer = parts[0] if len(parts) > 1 else ""
    if layer not in LAYERS:
        raise ValueError(f"{path}: {layer}/ is no layer")
    part = parts[1] if layer == "platform" and len(parts) > 2 else ""
    if layer == "platform" and part not in PLATFORM_PARTS:
        raise ValueError(f"{path}: platform/{part}/ is no part of the platform layer")
    return LAYERS.index(layer), PLATFORM_PARTS.get(part, 0), (layer, part)


def includes_of(src):
    graph = {}
    for folder, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, name)
            path = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8") as f:
                graph[path] = INCLUDE.findall(f.read())
    return graph


def upward(graph):
    problems = []
    for path, targets in sorted(graph.items()):
        here = unit(path)
        for target in targets:
            if target not in graph:
                problems.append(f"{path} includes {target}, which is not under the folder")
                continue
            there = unit(target)
            if here[2] == there[2]:
                continue
            if there[:2] >= here[:2]:
                problems.append(f"{path} includes {target}: up or across the layers")
    return problems


def circles(graph):
    problems = []
    state = {}  # 1: on the current path, 2: done

    def visit(path, trail):
        state[path] = 1
        for target in graph.get(path, []):
            if state.get(target) == 1:
                problems.append("circle: " + " -> ".join(trail[trail.index(target):] + [target]))
            elif target in graph and target not in state:
                visit(target, trail + [target])
        state[path] = 2

    for path in sorted(graph):
        if path not in state:
            visit(path, [path])
    return problems


def main():
    graph = includes_of(sys.argv[1])
    try:
        problems = upward(graph) + circles(graph)
    except ValueError as error:
        problems = [str(error)]
    for problem in problems:
        print(problem)
    if not graph:
        print("no sources under", sys.argv[1])
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
