#!/usr/bin/python3
"""scripts/balance over two hand-made reports: the figures, the goals each level meets, the charts, bad options."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FIXTURES = ROOT / "tests" / "fixtures" / "balance"


def balance(*args):
    return subprocess.run([sys.executable, str(ROOT / "scripts" / "balance"), *args], capture_output=True, text=True)


class Balance(unittest.TestCase):
    def test_reports_become_the_table_goals_and_charts(self):
        with tempfile.TemporaryDirectory() as out:
            run = balance("--reports", str(FIXTURES / "report-1.json"), str(FIXTURES / "report-2.json"), "--out", out)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual((Path(out) / "balance.md").read_text(), run.stdout)
            for chart in ("money.png", "level_time.png", "gaps.png"):
                self.assertTrue((Path(out) / chart).read_bytes().startswith(b"\x89PNG"), chart)
        lines = run.stdout.splitlines()
        for row in (
            # The unfinished Level1 that ends a run is left out; the first money counts from a fresh save's 0.
            "| Level1 | 125 (100–150) | 120 (100–140) | 0 | 0 | 0 | 0 | 0 | 120 (100–140) | 4 |",
            "| Level1 | 5 | 8.5 (5–12) | 25 (20–30) | 20 (15–25) | 8 | 12.5 (10–15) | 50 | 1 |",
            # A spend is no money gained: seed 1 goes 250 s without money in Level2.
            "| Level2 | 5 | 25 (10–40) | 35 (20–50) | 30 (15–45) | 8 | 130 (10–250) | 50 | 1 |",
            "| Level1 | ✗ 1/2 | ✓ | ✓ | ✓ | ✓ | ✗ 1/2 |",
            "| Level2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 |",
            "- every level finished: ✗ 0/2",
            "- all 8 kinds of animal collected in the run: ✗ 0/2",
        ):
            self.assertIn(row, lines)

    def test_check_names_every_goal_missed_and_fails_writing_nothing(self):
        with tempfile.TemporaryDirectory() as out:
            run = balance("--check", "--reports", str(FIXTURES / "report-1.json"), str(FIXTURES / "report-2.json"),
                          "--out", out)
            self.assertEqual(list(Path(out).iterdir()), [])
        self.assertEqual(run.returncode, 1)
        self.assertIn("| Level2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 | ✗ 1/2 |", run.stdout.splitlines())
        missed = run.stderr.splitlines()
        for line in (
            "balance: Level2: gap ≤ 15 s missed in seed report-1 (no money: 250)",
            "balance: Level1: upgrade ≤ 20 s after sale missed in seed report-1 (sale to upgrade: 25)",
            "balance: Level1: 2–4 min missed in seed report-2 (time: 100)",
            "balance: run: every level finished missed in seed report-2",
        ):
            self.assertIn(line, missed)
        # What a seed met is not listed: Level1 of seed 2 had its money within 12 s.
        self.assertFalse([m for m in missed if "Level1: money" in m], missed)

    def test_bad_input_is_an_error_that_says_why(self):
        with tempfile.TemporaryDirectory() as out:
            not_a_report = Path(out) / "other.json"
            not_a_report.write_text('{"format": "something else"}')
            for args, message in (
                (["--frobnicate"], "unrecognized arguments: --frobnicate"),
                (["--jobs", "0"], "--jobs must be at least 1"),
                (["--reports", str(not_a_report)], "not a stackmine run report"),
                (["--reports", str(FIXTURES / "broken.json")], "lacks a figure"),
                (["--reports", str(Path(out) / "missing.json")], "No such file"),
            ):
                run = balance(*args, "--out", out)
                self.assertNotEqual(run.returncode, 0, args)
                self.assertIn(message, run.stderr, args)


if __name__ == "__main__":
    unittest.main()
