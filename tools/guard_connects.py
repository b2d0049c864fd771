#!/usr/bin/env python3
"""Puts the connects and deferred calls of our code through the guarded
helpers of src/core/app/guarded_connect.h.

    tools/guard_connects.py FOLDER...          converts in place; prints what
                                               it cannot convert safely
    tools/guard_connects.py --check FOLDER...  lists every bare call; fails
                                               when there is one

Bare calls are connect, singleShot and invokeMethod, unqualified, after
this-> or after any class (QObject::, QWidget::, QTimer::...), singleShot
also called on an object (timer->singleShot), and QTimer's callOnTimeout
(src/platform, beneath core, is passed over). A call already converted is
named after its helper and is left alone, so a second run changes nothing. The call's
arguments are found by matching brackets over the code, past comments,
strings and character literals; their text is kept as it was, their layout
is left to clang-format. Whatever does not have one of the known shapes (string-named
signals or slots, a timer type, an unmatched bracket) is reported with its
file and line and left for a hand conversion. The changed files want
clang-format afterwards.
"""

import argparse
import pathlib
import re
import sys

# The helper itself, and the platform layer beneath core, which cannot reach
# Guarded.
EXEMPT = ("src/core/app/guarded_connect.h", "src/platform/")
INCLUDE = '#include "core/app/guarded_connect.h"'
SOURCES = (".cpp", ".h")

# A call on an object (`member`) counts only for the names of MEMBER_NAMES.
CALL = re.compile(r"(?:\bthis\s*->\s*|\b\w+::|(?P<member>(?:->|\.)\s*)|(?<![\w.:>]))"
                  r"(?P<name>connect|singleShot|invokeMethod|callOnTimeout)\s*\(")
MEMBER_NAMES = ("singleShot", "callOnTimeout")
GUARDED = re.compile(r"^(?:core::)?Guarded\s*\(")
CONNECTION_TYPE = re.compile(r"^Qt::\w+Connection$")


class Unsafe(Exception):
    pass


def code_mask(text):
    """The text with every comment, string and character literal blanked,
    so that brackets and names are looked for in code only."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start, end):
        for k in range(start, min(end, n)):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == '"' and i > 0 and text[i - 1] == "R":
            m = re.match(r'"([^()\\ ]{0,16})\(', text[i:])
            if not m:
                raise Unsafe("a raw string that cannot be read")
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + m.end())
            end = n if end < 0 else end + len(close)
            blank(i, end)
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and not re.search(
                    r"(?:\bu8|\b[uUL])$", text[max(0, i - 3):i]):
                i += 1  # a digit separator such as 1'000
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            blank(i, j + 1)
            i = j + 1
        else:
            i += 1
    return "".join(out)


OPEN, CLOSE = "([{", ")]}"


def call_arguments(mask, open_at):
    """The (start, end) spans of the call's arguments at the top level and
    the position of its closing bracket."""
    depth, spans, start = 0, [], open_at + 1
    for i in range(open_at, len(mask)):
        c = mask[i]
        if c in OPEN:
            depth += 1
        elif c in CLOSE:
            depth -= 1
            if depth == 0:
                spans.append((start, i))
                return spans, i
        elif c == "," and depth == 1:
            spans.append((start, i))
            start = i + 1
    raise Unsafe("no closing bracket")


def top_level(arg):
    """The argument without what stands inside its brackets."""
    out, depth = [], 0
    for c in arg:
        if c in OPEN:
            depth += 1
        elif c in CLOSE:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def unbalanced_angles(arg):
    # A template argument list split by a comma would read as two arguments.
    plain = re.sub(r"->|<<|>>|<=|>=", "", top_level(arg))
    return plain.count("<") != plain.count(">")


def unwrap(text, mask_text):
    """The slot inside a Guarded(...) wrapper, or the slot itself; a
    Guarded(object, &member) gives both parts."""
    stripped = mask_text.strip()
    m = GUARDED.match(stripped)
    if not m:
        return [text.strip()]
    lead = len(mask_text) - len(mask_text.lstrip())
    open_at = lead + m.end() - 1
    spans, close = call_arguments(mask_text, open_at)
    if mask_text[close + 1:].strip():
        raise Unsafe("a Guarded slot followed by more")
    return [text[a:b].strip() for a, b in spans]


def receiver(mask, text, at):
    """Where the object a call is made on starts, before the `.` or `->` at
    `at`, and the pointer to it; only a chain of names, calls and indexes."""
    i = at
    while True:
        j = i
        while j > 0 and mask[j - 1] in ")]":
            j = matching_open(mask, j - 1)
        k = j
        while k > 0 and (mask[k - 1].isalnum() or mask[k - 1] == "_"):
            k -= 1
        if k == i:
            raise Unsafe("a call on an object that cannot be read")
        if mask.endswith(("->", "::"), 0, k):
            i = k - 2
        elif mask.endswith(".", 0, k):
            i = k - 1
        else:
            break
    expression = text[k:at]
    return k, expression if mask.startswith("->", at) else "&" + expression


def matching_open(mask, close_at):
    depth = 0
    for i in range(close_at, -1, -1):
        if mask[i] in CLOSE:
            depth += 1
        elif mask[i] in OPEN:
            depth -= 1
            if depth == 0:
                return i
    raise Unsafe("no opening bracket")


def convert(name, args, masks, sender="this"):
    """The helper's name and its arguments for one call; `sender` is the
    timer of a callOnTimeout."""
    for m in masks:
        if unbalanced_angles(m):
            raise Unsafe("an argument with an unmatched angle bracket")
        if not m.strip():
            raise Unsafe("an empty argument")
    texts = [a.strip() for a in args]
    if name == "callOnTimeout":
        if len(texts) == 2 and CONNECTION_TYPE.match(texts[1]):
            raise Unsafe("a callOnTimeout of a functor with a connection type")
        timeout = [sender, "&QTimer::timeout"]
        return convert("connect", timeout + args, timeout + masks)
    if name == "connect":
        tail = []
        if len(texts) in (4, 5) and CONNECTION_TYPE.match(texts[-1]):
            tail = [texts[-1]]
            texts, masks = texts[:-1], masks[:-1]
        if len(texts) == 3:
            slot = unwrap(args[2], masks[2])
            if len(slot) != 1 or tail:
                raise Unsafe("a connect of an unknown shape")
            return "core::GuardedConnect", texts[:2] + slot
        if len(texts) != 4:
            raise Unsafe("a connect of an unknown shape")
        if "SIGNAL(" in texts[1] or "SLOT(" in texts[3]:
            raise Unsafe("a connect by signal and slot names")
        slot = unwrap(args[3], masks[3])
        if len(slot) == 2:
            if slot[0] != texts[2]:
                raise Unsafe("a Guarded member of another object than the context")
            slot = slot[1:]
        return "core::GuardedConnect", texts[:3] + slot + tail
    if name == "singleShot":
        if len(texts) == 2:
            slot = unwrap(args[1], masks[1])
            if len(slot) != 1:
                raise Unsafe("a singleShot of an unknown shape")
            return "core::GuardedSingleShot", texts[:1] + slot
        if len(texts) != 3 or texts[1].startswith("Qt::"):
            raise Unsafe("a singleShot of an unknown shape")
        if "SLOT(" in texts[2] or texts[2].startswith('"'):
            raise Unsafe("a singleShot by slot name")
        slot = unwrap(args[2], masks[2])
        if len(slot) == 2:
            if slot[0] != texts[1]:
                raise Unsafe("a Guarded member of another object than the context")
            slot = slot[1:]
        return "core::GuardedSingleShot", texts[:2] + slot
    # invokeMethod: only the functor forms.
    if len(texts) not in (2, 3) or masks[1].strip() == "" or args[1].strip().startswith(
            ('"', "u\"", "QByteArray")) or (len(texts) == 3 and not texts[2].startswith("Qt::")):
        raise Unsafe("an invokeMethod by name or of an unknown shape")
    slot = unwrap(args[1], masks[1])
    if len(slot) != 1:
        raise Unsafe("an invokeMethod of an unknown shape")
    return "core::GuardedInvoke", texts[:1] + slot + texts[2:]


def bare_calls(text):
    """Each bare call: (start of its name, open bracket, function name, the
    masked text, whether it is made on an object)."""
    mask = code_mask(text)
    for m in CALL.finditer(mask):
        on_object = m.group("member") is not None
        if on_object and m.group("name") not in MEMBER_NAMES:
            continue
        yield m.start(), m.end() - 1, m.group("name"), mask, on_object


def add_include(path, text):
    if INCLUDE in text:
        return text
    lines = text.split("\n")
    own = f'#include "{path.stem}.h"'
    ours = [i for i, line in enumerate(lines)
            if line.startswith('#include "') and not line.endswith(f'/{path.stem}.h"')
            and line != own]
    if not ours:
        anchor = max((i for i, line in enumerate(lines) if line.startswith("#include")),
                     default=None)
        at = 0 if anchor is None else anchor + 1
        lines[at:at] = ["", INCLUDE] if anchor is not None else [INCLUDE, ""]
        return "\n".join(lines)
    at = next((i for i in ours if lines[i] > INCLUDE), ours[-1] + 1)
    lines.insert(at, INCLUDE)
    return "\n".join(lines)


def drop_unused_guarded_include(text):
    old = '#include "core/app/guarded_slot.h"\n'
    rest = text.replace(old, "")
    if old in text and not re.search(r"\bGuarded\s*\(|\bRunGuarded\b|\bTGuarded", code_mask(rest)):
        return rest
    return text


def convert_file(path, text, problems):
    changed = False
    while True:
        progress = False
        for start, open_at, name, mask, on_object in bare_calls(text):
            line = text.count("\n", 0, start) + 1
            try:
                sender = "this"
                if on_object:
                    start, sender = receiver(mask, text, start)
                spans, close = call_arguments(mask, open_at)
                args = [text[a:b] for a, b in spans]
                masks = [mask[a:b] for a, b in spans]
                helper, new_args = convert(name, args, masks, sender)
            except Unsafe as reason:
                key = (path, line, name)
                if key not in problems:
                    problems[key] = str(reason)
                continue
            text = text[:start] + helper + "(" + ", ".join(new_args) + ")" + text[close + 1:]
            changed = progress = True
            break  # positions moved: look again from the start
        if not progress:
            break
    if changed:
        text = drop_unused_guarded_include(add_include(path, text))
    return text, changed


def sources(folders):
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                yield path


def is_exempt(path):
    posix = path.resolve().as_posix()
    return any(("/" + part) in posix for part in EXEMPT)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="list bare calls, change nothing")
    parser.add_argument("folders", nargs="+")
    options = parser.parse_args()
    problems = {}
    found = 0
    for path in sources(options.folders):
        if is_exempt(path):
            continue
        text = path.read_text(encoding="utf-8")
        if options.check:
            try:
                for start, _, name, _, _ in bare_calls(text):
                    found += 1
                    print(f"{path}:{text.count(chr(10), 0, start) + 1}: bare {name}(")
            except Unsafe as reason:
                print(f"{path}: {reason}")
                found += 1
            continue
        try:
            new_text, changed = convert_file(path, text, problems)
        except Unsafe as reason:
            problems[(path, 0, "")] = str(reason)
            continue
        if changed:
            path.write_text(new_text, encoding="utf-8")
            print(f"converted {path}")
    for (path, line, name), reason in sorted(problems.items(), key=lambda p: (str(p[0][0]), p[0][1])):
        print(f"{path}:{line}: {name}: not converted: {reason}", file=sys.stderr)
    if options.check:
        if found:
            print(f"{found} bare call(s): put them through src/core/app/guarded_connect.h "
                  "(tools/guard_connects.py converts them)", file=sys.stderr)
        return 1 if found else 0
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
