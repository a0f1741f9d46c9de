#!/usr/bin/env python3
"""Check the odd-one-out material text before it goes into the archive.

The module's loader is lenient: a line it cannot represent is cut or mangled
silently, so the limits are checked here, on the UTF-8 source, with every
length counted in Windows-1250 bytes as the module will see them.

Usage: check_material.py [MATERIAL.txt]   (exit status 1 on any error)
"""

import collections
import re
import sys
from pathlib import Path

DEFAULT = Path(__file__).resolve().parents[2] / "data" / "material" / "qel_Zarvelin_Czytanie.txt"

MAX_LINE_BYTES = 9998
MAX_WORDS = 20          # the set number counts as a word
MAX_WORD_BYTES = 25
MIN_ITEMS, MAX_ITEMS = 3, 4
MIN_SETS, MAX_SETS = 20, 30
MIN_LEVELS = 10

# The loader's white space: space, tab, CR, LF, VT, FF.
WHITE = " \t\r\n\v\f"
NUMBER = re.compile(r"^[0-9]+\.$")


def words_of(line):
    return [w for w in re.split("[" + re.escape(WHITE) + "]+", line) if w]


def check_set(words):
    """Return (errors, items, marked index) for the words of one set line."""
    errors = []
    if not NUMBER.match(words[0]):
        errors.append("line must start with a set number such as «12.»")
        body = words
    else:
        body = words[1:]
    if len(words) > MAX_WORDS:
        errors.append(f"{len(words)} words, at most {MAX_WORDS} (number included)")
    for w in words:
        if len(w.encode("cp1250")) > MAX_WORD_BYTES:
            errors.append(f"word «{w}» is over {MAX_WORD_BYTES} bytes")
    text = " ".join(body)
    if text.rstrip().endswith(","):
        errors.append("trailing comma (would add an empty item)")
    if text.count("<b>") != 1 or text.count("</b>") != 1:
        errors.append("exactly one item must be marked with <b>…</b>")
    items = [i.strip() for i in text.split(",")]
    if len(items) > MAX_ITEMS or len(items) < MIN_ITEMS:
        errors.append(f"{len(items)} items, want {MIN_ITEMS} to {MAX_ITEMS}")
    marked = None
    plain = []
    for n, item in enumerate(items):
        if not item:
            errors.append("empty item")
        if "<b>" in item or "</b>" in item:
            if not (item.startswith("<b>") and item.endswith("</b>")):
                errors.append(f"marker must enclose the whole item: «{item}»")
            if marked is not None:
                errors.append("more than one item marked")
            marked = n
        plain.append(item.replace("<b>", "").replace("</b>", "").strip())
    if len(set(plain)) != len(plain):
        errors.append("the same item appears twice")
    for item in plain:
        if "  " in item or any(c in item for c in "<>"):
            errors.append(f"stray markup or spacing in «{item}»")
    return errors, plain, marked


def check(path):
    raw = path.read_bytes()
    errors = []
    if raw.startswith(b"\xef\xbb\xbf"):
        # A BOM glued to the first word would hide the first "POZIOM".
        errors.append("file starts with a byte-order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return [f"not valid UTF-8: {e}"], []

    levels = []   # list of (header line number, [(line no, items, marked)])
    for no, line in enumerate(text.split("\n"), 1):
        where = f"{path.name}:{no}"
        try:
            encoded = line.encode("cp1250")
        except UnicodeEncodeError as e:
            errors.append(f"{where}: character not in Windows-1250: {e.object[e.start:e.end]!r}")
            continue
        if len(encoded) > MAX_LINE_BYTES:
            errors.append(f"{where}: line longer than {MAX_LINE_BYTES} bytes")
        words = words_of(line)
        if not words:
            continue
        if words[0] == "POZIOM":
            levels.append((no, []))
            continue
        if words[0].upper() == "POZIOM":
            errors.append(f"{where}: level header must be upper case «POZIOM»")
            continue
        if not levels:
            errors.append(f"{where}: set before the first POZIOM (the loader drops it)")
            continue
        problems, items, marked = check_set(words)
        errors.extend(f"{where}: {p}" for p in problems)
        levels[-1][1].append((no, items, marked))

    if len(levels) < MIN_LEVELS:
        errors.append(f"{len(levels)} levels, want at least {MIN_LEVELS}")
    for k, (hdr, sets) in enumerate(levels, 1):
        if not MIN_SETS <= len(sets) <= MAX_SETS:
            errors.append(f"level {k} (line {hdr}): {len(sets)} sets, want {MIN_SETS} to {MAX_SETS}")
        seen = {}
        for no, items, marked in sets:
            # Same items in any order is the same task for the patient.
            key = frozenset(items)
            if key in seen:
                errors.append(f"{path.name}:{no}: same set as line {seen[key]} in level {k}")
            else:
                seen[key] = no
    return errors, levels


def main(argv):
    path = Path(argv[1]) if len(argv) > 1 else DEFAULT
    errors, levels = check(path)
    total = 0
    for k, (_, sets) in enumerate(levels, 1):
        sizes = collections.Counter(len(items) for _, items, _ in sets)
        places = collections.Counter(m + 1 for _, _, m in sets if m is not None)
        print(f"POZIOM {k:2}: {len(sets):2} sets "
              f"(4 items: {sizes[4]:2}, 3 items: {sizes[3]}); "
              f"odd item at 1/2/3/4: {places[1]}/{places[2]}/{places[3]}/{places[4]}")
        total += len(sets)
    print(f"{len(levels)} levels, {total} sets")
    for e in errors:
        print("error:", e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
