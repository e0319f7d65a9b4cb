#!/usr/bin/env python3
"""Fails when a command reads a parameter that its row of the command table does not declare.

The rows of src/commands/CommandTable.cpp name each command's step or handler and its parameter list
(an array of src/commands/CommandParameters.h). This reads the function definitions of src/commands
and src/engine, follows every call from the functions a row names, collects the `Params::X` names the
reachable functions use, and compares them with the row's list. `result` belongs to every line.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
src = root / "src"

COMMON = {"Result"}
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"}


def strip_comments_and_strings(text):
    # One pass, so that "//" inside a string and a quote inside a character literal are no trouble.
    token = re.compile(r'//[^\n]*|/\*.*?\*/|L?"(?:\\.|[^"\\\n])*"|L?\'(?:\\.|[^\'\\\n])+\'', re.DOTALL)
    return token.sub(lambda m: " " if m.group(0).startswith("/") else '""', text)


def keyword_constants(namespace):
    text = (src / "engine" / "Keywords.h").read_text(encoding="utf-8")
    block = re.search(r"namespace " + namespace + r"\s*\{(.*?)\n\}", text, re.DOTALL).group(1)
    return dict(re.findall(r'inline constexpr wchar_t (\w+)\[\] = L"([^"]*)"', block))


def function_bodies():
    """Maps a function's unqualified name to the bodies of its definitions."""
    bodies = {}
    for path in sorted(list((src / "commands").rglob("*")) + list((src / "engine").rglob("*"))):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = strip_comments_and_strings(path.read_text(encoding="utf-8"))
        position, header_start = 0, 0
        while True:
            brace = text.find("{", position)
            if brace < 0:
                break
            header = text[header_start:brace]
            if re.search(r"\b(namespace|class|struct)\b[^;()]*$", header) or re.search(r'\bextern\s*""\s*$', header):
                position = header_start = brace + 1  # a container: its members are definitions too
                continue
            end = matching_brace(text, brace)
            header = re.sub(r"template\s*<[^{};]*?>\s*", "", header)
            match = re.search(r"(\w+)\s*\([^;{}]*\)[^;{}()=]*$", header)
            if match and match.group(1) not in KEYWORDS and "=" not in header[: match.start()].split("\n")[-1]:
                bodies.setdefault(match.group(1), []).append(text[brace:end])
            position = header_start = end
    return bodies


def matching_brace(text, start):
    depth = 0
    for index in range(start, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return index + 1
    return len(text)


def declared_lists():
    text = (src / "commands" / "CommandParameters.h").read_text(encoding="utf-8")
    lists = {}
    for name, body in re.findall(r"inline constexpr ParameterDeclaration (\w+)\[\] = \{(.*?)\n\};", text, re.DOTALL):
        lists[name] = set(re.findall(r"\{\s*Params::(\w+)", body))
    return lists


def main():
    commands = keyword_constants("Commands")
    lists = declared_lists()
    bodies = function_bodies()
    table = strip_comments_and_strings((src / "commands" / "CommandTable.cpp").read_text(encoding="utf-8"))
    problems, rows = [], 0
    for row in re.findall(r"CommandRow\{([^{}]*)\}", table):
        keyword_constant = re.search(r"Commands::(\w+)", row).group(1)
        keyword = commands[keyword_constant]
        list_name = re.search(r"CommandParameters::(\w+)", row)
        declared = lists.get(list_name.group(1), set()) if list_name else set()
        rows += 1
        seen, pending, read = set(), [], {}
        for identifier in re.findall(r"\b(\w+)\b", row):
            if identifier in bodies:
                pending.append(identifier)
        while pending:
            function = pending.pop()
            if function in seen:
                continue
            seen.add(function)
            for body in bodies[function]:
                for param in re.findall(r"Params::(\w+)", body):
                    read.setdefault(param, function)
                for identifier in set(re.findall(r"\b(\w+)\b", body)):
                    if identifier in bodies and identifier not in seen:
                        pending.append(identifier)
        for param, function in sorted(read.items()):
            if param not in declared and param not in COMMON:
                problems.append(f"'{keyword}': {function} reads Params::{param}, which its row does not declare")
    for problem in problems:
        print(problem)
    print(f"{rows} command rows; {len(problems)} undeclared parameter read(s)")
    return 1 if problems or rows == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
