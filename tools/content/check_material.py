#!/usr/bin/env python3
"""Check the odd-one-out material text before it goes into the archive.

The module's loader is lenient: a line it cannot represent is cut or mangled
silently, so the limits are checked here, on the UTF-8 source, with every
length counted in Windows-1250 bytes as the module will see them.

Beyond the format it reports what a machine can see of a set that fails the
patient:
  - a word outside hunspell's Polish dictionary (Debian: hunspell, hunspell-pl),
    unless the allow-list names it (allowed-words.txt beside the material: one
    word a line, "#" starts a comment);
  - two sets that share three or more items, anywhere in the material;
  - a set whose other items all begin with the same word and the answer does
    not, so the answer is found by matching letters instead of by meaning;
  - a word of an answer (function words aside) that was an answer before.

Usage: check_material.py [--allow FILE] [--no-spelling] [MATERIAL.txt]
       (exit status 1 on any error)
"""

import argparse
import collections
import re
import shutil
import subprocess
import sys
from pathlib import Path

DEFAULT = Path(__file__).resolve().parents[2] / "data" / "material" / "qel_Zarvelin_Czytanie.txt"

MAX_LINE_BYTES = 9998
MAX_WORDS = 20          # the set number counts as a word
MAX_WORD_BYTES = 25
MIN_ITEMS, MAX_ITEMS = 3, 4
MIN_SETS, MAX_SETS = 24, 30
MIN_SHARED = 3          # two sets sharing this many items are near-repeats
ALLOW_NAME = "allowed-words.txt"
DICTIONARY = "pl_PL"

# Words that carry no answer of their own: prepositions, conjunctions, the
# reflexive "się" and the forms of "być" that short sentences lean on.
FUNCTION_WORDS = frozenset("""
    a i lub albo ani oraz czy że bo
    w we z ze na do od po o u za przy pod nad przed bez dla przez
    się nie jest są ma
""".split())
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


def read_allowed(path):
    """The allow-list's words; a missing file allows nothing."""
    if path is None or not path.exists():
        return set()
    words = set()
    for line in path.read_text(encoding="utf-8").splitlines():
        word = line.split("#", 1)[0].strip()
        if word:
            words.add(word)
    return words


class SpellingUnavailable(Exception):
    pass


def unknown_words(words):
    """The words hunspell's Polish dictionary does not know, in input order."""
    exe = shutil.which("hunspell")
    if exe is None:
        raise SpellingUnavailable("hunspell is not installed")
    run = subprocess.run([exe, "-d", DICTIONARY, "-i", "utf-8", "-l"],
                         input="\n".join(words) + "\n", capture_output=True,
                         text=True, encoding="utf-8")
    # hunspell names a missing dictionary on stderr and still exits 0 or 1.
    if run.returncode != 0 or "Can't open" in run.stderr:
        raise SpellingUnavailable(run.stderr.strip() or f"hunspell exited with {run.returncode}")
    return [w for w in run.stdout.splitlines() if w]


def item_words(item):
    return [w for w in words_of(item) if w]


def check_spelling(path, sets, allowed):
    """One error per unknown word, at the first line that uses it."""
    first_use = {}
    for no, items, _ in sets:
        for item in items:
            for w in item_words(item):
                first_use.setdefault(w, no)
    errors = []
    for w in unknown_words(list(first_use)):
        if w in allowed or w.lower() in allowed:
            continue
        errors.append(f"{path.name}:{first_use[w]}: «{w}» is not in the Polish dictionary "
                      f"(a right word hunspell lacks goes into {ALLOW_NAME})")
    return errors


def check_repeats(path, numbered):
    """Sets that repeat each other, and answers that give a later one away.

    numbered: [(level, line, items, marked)] in file order.
    """
    errors = []
    keys = [frozenset(i.lower() for i in items) for _, _, items, _ in numbered]
    for b, (kb, no_b, _, _) in enumerate(numbered):
        for a in range(b):
            ka, no_a = numbered[a][0], numbered[a][1]
            shared = keys[a] & keys[b]
            if keys[a] == keys[b]:
                # Same items in any order is the same task for the patient.
                errors.append(f"{path.name}:{no_b}: same set as line {no_a} (level {ka})")
            elif len(shared) >= MIN_SHARED:
                errors.append(f"{path.name}:{no_b}: shares {len(shared)} items with line {no_a} "
                              f"(level {ka}): " + ", ".join(f"«{i}»" for i in sorted(shared)))

    answered = {}   # answer word -> (line, level)
    for level, no, items, marked in numbered:
        if marked is None:
            continue
        words = {w.lower() for w in item_words(items[marked])} - FUNCTION_WORDS
        for w in sorted(words):
            if w in answered:
                was_no, was_level = answered[w]
                where = "the same level" if was_level == level else f"level {was_level}"
                errors.append(f"{path.name}:{no}: answer word «{w}» was an answer already "
                              f"at line {was_no} ({where})")
            else:
                answered[w] = (no, level)
    return errors


def check_head_words(path, numbered):
    """The other items share a first word the answer lacks: a cue of word shape."""
    errors = []
    for _, no, items, marked in numbered:
        if marked is None:
            continue
        others = [item_words(i) for n, i in enumerate(items) if n != marked]
        if len(others) < 2 or not all(others):
            continue
        heads = {o[0].lower() for o in others}
        answer = item_words(items[marked])
        if len(heads) == 1 and answer and answer[0].lower() not in heads:
            head = heads.pop()
            errors.append(f"{path.name}:{no}: the other items all begin with «{head}» and the "
                          f"answer does not: it is found by its letters, not its meaning")
    return errors


def check(path, allow=None, spelling=True):
    """Return (errors, levels) for the material at path.

    levels: [(header line, [(line, items, marked index)])].
    allow: the allow-list file; None means allowed-words.txt beside the material.
    """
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

    numbered = [(k, no, items, marked)
                for k, (_, sets) in enumerate(levels, 1) for no, items, marked in sets]
    errors.extend(check_repeats(path, numbered))
    errors.extend(check_head_words(path, numbered))
    if spelling:
        allowed = read_allowed(allow if allow is not None else path.parent / ALLOW_NAME)
        errors.extend(check_spelling(path, [s for _, sets in levels for s in sets], allowed))
    return errors, levels


def grading(sets):
    """Mean letters per word and words per item over a level's items."""
    words = [w for _, items, _ in sets for item in items for w in item_words(item)]
    items = [item for _, items, _ in sets for item in items]
    letters = sum(sum(c.isalpha() for c in w) for w in words)
    return (letters / len(words) if words else 0.0,
            len(words) / len(items) if items else 0.0)


def main(argv):
    parser = argparse.ArgumentParser(description="Check the odd-one-out material text.")
    parser.add_argument("material", nargs="?", type=Path, default=DEFAULT)
    parser.add_argument("--allow", type=Path, help=f"allow-list of right words hunspell lacks "
                        f"(default: {ALLOW_NAME} beside the material)")
    parser.add_argument("--no-spelling", action="store_true", help="skip the dictionary check")
    args = parser.parse_args(argv[1:])
    try:
        errors, levels = check(args.material, args.allow, not args.no_spelling)
    except SpellingUnavailable as e:
        print(f"error: the spelling check needs hunspell with the {DICTIONARY} dictionary "
              f"(Debian: hunspell, hunspell-pl), or --no-spelling: {e}", file=sys.stderr)
        return 2
    total = 0
    for k, (_, sets) in enumerate(levels, 1):
        sizes = collections.Counter(len(items) for _, items, _ in sets)
        places = collections.Counter(m + 1 for _, _, m in sets if m is not None)
        letters, per_item = grading(sets)
        print(f"POZIOM {k:2}: {len(sets):2} sets "
              f"(4 items: {sizes[4]:2}, 3 items: {sizes[3]}); "
              f"odd item at 1/2/3/4: {places[1]}/{places[2]}/{places[3]}/{places[4]}; "
              f"{letters:.1f} letters a word, {per_item:.1f} words an item")
        total += len(sets)
    print(f"{len(levels)} levels, {total} sets")
    for e in errors:
        print("error:", e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
