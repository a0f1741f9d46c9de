#!/usr/bin/env python3
"""What the material checker reports about sets that fail the patient.

Each case is a small material that shows one fault, next to the nearest text
that must pass. The fixtures are far below the level and set counts, so a case
looks only at the report it is about.
"""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "content" / "check_material.py"
sys.path.insert(0, str(TOOL.parent))
import check_material  # noqa: E402


def reports(text, about, allow=None, spelling=False):
    """The checker's errors for the material text that contain `about`."""
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "m.txt"
        path.write_text(text, encoding="utf-8")
        if allow is not None:
            (Path(tmp) / check_material.ALLOW_NAME).write_text(allow, encoding="utf-8")
        errors, _ = check_material.check(path, spelling=spelling)
    return [e for e in errors if about in e]


class SharedItems(unittest.TestCase):
    CASES = [
        # (material, how many reports)
        ("POZIOM\n1. jabłko, gruszka, <b>młotek</b>, śliwka\n"
         "POZIOM\n1. jabłko, gruszka, śliwka, <b>marchew</b>\n", 1),
        # Case and order do not hide a repeat; the marked item counts as an item.
        ("POZIOM\n1. ser, <b>masło</b>, jogurt\n"
         "2. Jogurt, kefir, <b>ser</b>, masło\n", 1),
        # Two shared items are a theme, not a repeat.
        ("POZIOM\n1. jabłko, gruszka, <b>młotek</b>, śliwka\n"
         "POZIOM\n1. jabłko, gruszka, <b>marchew</b>, czereśnia\n", 0),
    ]

    def test_three_shared_items_anywhere_are_a_near_repeat(self):
        for text, expected in self.CASES:
            with self.subTest(text=text):
                found = reports(text, "items with line")
                self.assertEqual(len(found), expected, found)
        found = reports(self.CASES[0][0], "items with line")[0]
        self.assertIn("m.txt:4: shares 3 items with line 2 (level 1)", found)

    def test_the_same_set_is_reported_once_across_levels(self):
        text = "POZIOM\n1. kot, pies, <b>stół</b>\nPOZIOM\n1. <b>stół</b>, pies, kot\n"
        self.assertEqual(len(reports(text, "same set as line 2 (level 1)")), 1)
        self.assertEqual(reports(text, "items with line"), [])


class HeadWord(unittest.TestCase):
    CASES = [
        ("sok jabłkowy, sok malinowy, <b>zupa pomidorowa</b>, sok pomarańczowy", True),
        ("Rower górski, rower miejski, <b>samochód osobowy</b>", True),
        # The answer begins like the others: the cue is gone.
        ("gra w szachy, gra w karty, <b>gra w tenisa</b>", False),
        # The others do not share a head word.
        ("ulewny deszcz, gęsta mgła, <b>zimna lemoniada</b>, silny wiatr", False),
        # One-word items cannot share one without being the same item.
        ("kot, pies, <b>stół</b>", False),
    ]

    def test_other_items_sharing_a_first_word_the_answer_lacks(self):
        for line, cued in self.CASES:
            with self.subTest(line=line):
                found = reports(f"POZIOM\n1. {line}\n", "begin with")
                self.assertEqual(bool(found), cued, found)
        self.assertIn("«sok»", reports(f"POZIOM\n1. {self.CASES[0][0]}\n", "begin with")[0])


class AnswerGivenAgain(unittest.TestCase):
    CASES = [
        ("POZIOM\n1. jabłko, <b>młotek</b>, śliwka\n"
         "POZIOM\n1. piła, <b>Młotek</b>, gwóźdź\n", ["młotek"]),
        # A word of a longer answer counts; within a level too.
        ("POZIOM\n1. herbata, <b>zupa</b>, kawa\n"
         "2. sok jabłkowy, <b>zupa pomidorowa</b>, sok malinowy\n", ["zupa"]),
        # Function words and another form of the word are no repeat; an item
        # that was an answer elsewhere is none either.
        ("POZIOM\n1. <b>iść do pracy</b>, iść na spacer, iść na ryby\n"
         "POZIOM\n1. <b>wracać do domu</b>, młotek, kot\n"
         "2. łyżka, <b>zupy</b>, zupa\n", []),
    ]

    def test_a_word_of_an_answer_that_was_an_answer_before(self):
        for text, words in self.CASES:
            with self.subTest(text=text):
                found = reports(text, "was an answer already")
                self.assertEqual([f.split("«")[1].split("»")[0] for f in found], words, found)
        self.assertIn("m.txt:4: answer word «młotek» was an answer already at line 2 (level 1)",
                      reports(self.CASES[0][0], "was an answer already")[0])
        self.assertIn("(the same level)", reports(self.CASES[1][0], "was an answer already")[0])


class Spelling(unittest.TestCase):
    TEXT = "POZIOM\n1. jablko, gruszka, <b>Zarvelin</b>\n2. kot, <b>jablko</b>, pies\n"

    def test_words_outside_the_polish_dictionary(self):
        found = reports(self.TEXT, "not in the Polish dictionary", spelling=True)
        self.assertEqual(len(found), 2, found)
        # One report per word, at its first line.
        self.assertIn("m.txt:2: «jablko»", found[0] + found[1])
        self.assertIn("«Zarvelin»", found[0] + found[1])
        # Polish letters and inflected forms are read right.
        self.assertEqual(reports("POZIOM\n1. źdźbło, żółwiami, <b>gęślą</b>\n",
                                 "not in the Polish dictionary", spelling=True), [])

    def test_the_allow_list_accepts_right_words_the_dictionary_lacks(self):
        allow = "# proper words\nZarvelin\n"
        found = reports(self.TEXT, "not in the Polish dictionary", allow=allow, spelling=True)
        self.assertEqual(len(found), 1, found)
        self.assertIn("«jablko»", found[0])
        # A capitalised entry does not allow the word in lower case.
        self.assertTrue(reports("POZIOM\n1. zarvelin, kot, <b>pies</b>\n",
                                "«zarvelin»", allow=allow, spelling=True))

    def test_without_hunspell_the_check_fails_and_says_why(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "m.txt"
            path.write_text(self.TEXT, encoding="utf-8")
            env = dict(os.environ, PATH=tmp)
            run = subprocess.run([sys.executable, str(TOOL), str(path)], env=env,
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 2)
            self.assertIn("hunspell", run.stderr)
            skipped = subprocess.run([sys.executable, str(TOOL), "--no-spelling", str(path)],
                                     env=env, capture_output=True, text=True)
            self.assertNotIn("hunspell", skipped.stderr)


if __name__ == "__main__":
    unittest.main()
