#!/usr/bin/env python3
"""Fails when a printf-family call takes a format that is not written in the
code: a data text (dictionary, table, server) is formatted only through
Classes/core/TextFormat.h (formatText), never handed to printf as its
format, where a stray "%s" or "%n" in the text reads or writes memory.

A format passes when it is a string literal (literals and the <cinttypes>
macros pasted together), a choice between such formats (c ? "a" : "b"),
or a named constant defined somewhere in the checked files as a literal
(kName[] = "...", const char* const kName = "..."). A call whose format is
checked some other way (a function forwarding its own checked format, the
formatter itself) carries a comment "lint: format-checked" with the reason,
on the line of the call or the one before.

  scripts/check-format-calls.py             the tracked C++ files of the tree
  scripts/check-format-calls.py FILE...     those files
  scripts/check-format-calls.py --self-test the planted cases in
                                            scripts/lint-cases: every line of
                                            format_bad.cpp marked "expect-flag"
                                            is reported, nothing else, and
                                            nothing of format_good.cpp
"""
import os
import re
import subprocess
import sys

# The printf-family functions and the position of their format argument.
FORMAT_ARG = {
    "printf": 0, "vprintf": 0, "fprintf": 1, "vfprintf": 1, "dprintf": 1, "vdprintf": 1,
    "sprintf": 1, "vsprintf": 1, "snprintf": 2, "vsnprintf": 2, "asprintf": 1, "vasprintf": 1,
    "syslog": 1, "vsyslog": 1, "logMessage": 0, "platformLog": 2, "__android_log_print": 2,
    "__android_log_vprint": 2, "CCLog": 0, "createWithFormat": 0, "initWithFormat": 0,
}
# Words before a name that make it a declaration or definition, not a call.
DECLARING = {"void", "int", "bool", "char", "static", "extern", "inline", "auto", "const", "unsigned",
             "long", "size_t", "std::size_t", "friend", "virtual", "*", "&", "~"}
MARKER = "lint: format-checked"
ROOTS = ["Classes", "devserver", "engine", "interpreter", "proj.linux", "proj.android"]

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
  | (?P<name>[A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*)
  | (?P<number>\d[\w.']*)
  | (?P<space>\s+)
  | (?P<punct>->|::|.)
""", re.S | re.X)


def tokens(text):
    """(kind, value, line) of every token that is not space; comments kept."""
    out = []
    line = 1
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("delim",):
            kind = "raw"
        value = m.group(0)
        if m.group("raw"):
            kind = "string"
        if kind != "space":
            out.append((kind, re.sub(r"\s+", "", value) if kind == "name" else value, line))
        line += value.count("\n")
    return out


def literal_constants(toks):
    """Names defined in these tokens as a string literal."""
    names = set()
    code = [t for t in toks if t[0] != "comment"]
    for i, (kind, value, _) in enumerate(code):
        if kind != "name":
            continue
        j = i + 1
        if j + 1 < len(code) and code[j][1] == "[" and code[j + 1][1] == "]":
            j += 2
        if j + 1 < len(code) and code[j][1] == "=" and code[j + 1][0] == "string":
            names.add(value.split("::")[-1])
    return names


def split_args(code, open_index):
    """The top-level arguments (token lists) of the call whose "(" is at open_index."""
    args, current, depth = [], [], 0
    for kind, value, line in code[open_index + 1:]:
        if value in "([{":
            depth += 1
        elif value in ")]}":
            if depth == 0:
                args.append(current)
                return args
            depth -= 1
        elif value == "," and depth == 0:
            args.append(current)
            current = []
            continue
        current.append((kind, value, line))
    return args


def written_format(arg, constants):
    """Whether the argument is a format written in the code."""
    while len(arg) >= 2 and arg[0][1] == "(" and arg[-1][1] == ")":
        arg = arg[1:-1]
    if not arg:
        return False
    # c ? A : B at the top level: both A and B must be written formats.
    depth, question = 0, None
    for i, (_, value, _) in enumerate(arg):
        if value in "([{":
            depth += 1
        elif value in ")]}":
            depth -= 1
        elif value == "?" and depth == 0 and question is None:
            question = i
        elif value == ":" and depth == 0 and question is not None:
            return written_format(arg[question + 1:i], constants) and written_format(arg[i + 1:], constants)
    if all(k == "string" or (k == "name" and re.fullmatch(r"PRI[a-zA-Z0-9]+", v)) for k, v, _ in arg):
        return any(k == "string" for k, _, _ in arg)
    if len(arg) == 1 and arg[0][0] == "name":
        return arg[0][1].split("::")[-1] in constants
    return False


def check(path, text, constants):
    """The findings of one file: (line, message)."""
    toks = tokens(text)
    marked = set()
    for kind, value, line in toks:
        if kind == "comment" and MARKER in value:
            marked.add(line)
            marked.add(line + value.count("\n") + 1)
    code = [t for t in toks if t[0] != "comment"]
    findings = []
    for i, (kind, value, line) in enumerate(code):
        if kind != "name" or i + 1 >= len(code) or code[i + 1][1] != "(":
            continue
        name = value.split("::")[-1]
        if name not in FORMAT_ARG:
            continue
        before = code[i - 1][1] if i > 0 else ""
        if before in (".", "->") or before in DECLARING or (i > 0 and code[i - 1][0] == "name" and before not in
                                                              ("return", "else", "do")):
            continue  # a member of something else, or a declaration
        args = split_args(code, i + 1)
        if line in marked or (args and args[min(FORMAT_ARG[name], len(args) - 1)] and
                              args[min(FORMAT_ARG[name], len(args) - 1)][0][2] in marked):
            continue
        position = FORMAT_ARG[name]
        if len(args) <= position:
            continue
        arg = args[position]
        if written_format(arg, constants):
            continue
        shown = " ".join(v for _, v, _ in arg)[:80]
        # The line of the format itself, where a call runs over several.
        findings.append((arg[0][2] if arg else line, "%s's format is not written in the code: %s" % (value, shown)))
    return findings


def tracked_files():
    listed = subprocess.run(["git", "ls-files", "--"] + ["%s/*.%s" % (r, e) for r in ROOTS for e in ("cpp", "h", "c")],
                            check=True, capture_output=True, text=True).stdout.split()
    return [f for f in listed if not f.startswith("scripts/lint-cases/")]


def run(files):
    texts = {}
    for f in files:
        with open(f, encoding="utf-8", errors="replace") as handle:
            texts[f] = handle.read()
    constants = set()
    for text in texts.values():
        constants |= literal_constants(tokens(text))
    found = []
    for f, text in texts.items():
        for line, message in check(f, text, constants):
            found.append((f, line, message))
    return found


def self_test():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lint-cases")
    bad = os.path.join(here, "format_bad.cpp")
    good = os.path.join(here, "format_good.cpp")
    expected = set()
    with open(bad, encoding="utf-8") as handle:
        for number, text in enumerate(handle, 1):
            if "expect-flag" in text:
                expected.add(number)
    found = run([bad, good])
    failed = False
    flagged = {line for f, line, _ in found if f == bad}
    for line in sorted(expected - flagged):
        print("%s:%d: a planted call was not reported" % (bad, line))
        failed = True
    for f, line, message in found:
        if f != bad or line not in expected:
            print("%s:%d: reported, but the format is written in the code: %s" % (f, line, message))
            failed = True
    if not expected:
        print("%s plants nothing" % bad)
        failed = True
    if not failed:
        print("format-call check: %d planted calls reported, the sound ones passed" % len(expected))
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")) if not argv[1:] else None
    found = run(argv[1:] or tracked_files())
    for f, line, message in found:
        print("%s:%d: %s" % (f, line, message))
    if found:
        print("a data text is formatted only through formatText (Classes/core/TextFormat.h), never handed to "
              "printf as its format; mark a format checked another way with \"%s\" and the reason" % MARKER,
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
