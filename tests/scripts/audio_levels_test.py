#!/usr/bin/python3
"""scripts/audio_levels over small recordings made here: levels measured from their scene cues with silence gated
out, sounds from their clip cues, each goal that fails said, bad input refused with the reason."""

import array
import math
import subprocess
import sys
import tempfile
import unittest
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
RATE = 44100


def tone(seconds, peak_db):
    """A 440 Hz sine (its loudness is its peak less 3 dB)."""
    amplitude = 32768 * 10 ** (peak_db / 20)
    return [int(amplitude * math.sin(2 * math.pi * 440 * i / RATE)) for i in range(int(seconds * RATE))]


def silence(seconds):
    return [0] * int(seconds * RATE)


def write(folder, name, samples, cues=None):
    path = Path(folder) / name
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(array.array("h", samples).tobytes())
    if cues is not None:
        path.with_suffix(".cues.tsv").write_text("".join("\t".join(map(str, c)) + "\n" for c in cues))
    return path


def measure(mix, music):
    return subprocess.run([sys.executable, str(ROOT / "scripts" / "audio_levels"), "--recordings", str(mix),
                           str(music)], capture_output=True, text=True)


class AudioLevels(unittest.TestCase):
    def test_levels_and_sounds_are_measured_from_the_cues_and_each_failed_goal_is_said(self):
        with tempfile.TemporaryDirectory() as out:
            # Level1: 12 s at -20 dB, half of it silent (gated out, so it still measures -20). Level2: 12 s at
            # -26 dB with a clip of 0.2 s at -10 dB (which lifts its 400 ms blocks) and a peak at -0.5 dBFS. A
            # few frames of Level1 again as the run ends, too short to count.
            level1 = tone(6, -17) + silence(6)
            level2 = tone(5, -23) + tone(0.2, -7) + tone(0.8, -23) + tone(0.01, -0.5) + tone(5.99, -23)
            start2, end2 = len(level1), len(level1) + len(level2)
            cues = [(0, "scene", "Boot", 0), (0, "clip", "music_meadow", 80 * RATE), (0, "scene", "Level1", 0),
                    (start2, "scene", "Level2", 0), (start2, "clip", "music_cave", 30 * RATE),
                    (start2 + 5 * RATE, "clip", "upgrade", RATE // 5), (end2, "scene", "Level1", 0)]
            mix = write(out, "mix.wav", level1 + level2 + tone(0.5, -20), cues)
            music = write(out, "music.wav", tone(24.5, -33))
            run = measure(mix, music)
        self.assertEqual(run.returncode, 1, run.stderr)
        lines = run.stdout.splitlines()
        self.assertIn("| Level1 | -20.0 | -17.0 | 0 | -36.0 | meadow | 80.0 |", lines)
        self.assertIn("| Level2 | -23.5 | -0.5 | 0 | -36.0 | cave | 30.0 |", lines)
        self.assertEqual(sum(line.startswith("| Level1 ") for line in lines), 1, "the run's last frames are no level")
        # The clip's 200 ms at -10 dB against the -26 dB before it.
        self.assertIn("| upgrade bought (upgrade) | 1 | -10.0 | 16.0, 16.0 |", lines)
        for problem in ("Level2 peaks at -0.5 dBFS", "Level2: the cave theme repeats after 30.0 s",
                        "the levels are 3.5 dB apart"):
            self.assertIn("audio_levels: " + problem, run.stderr)

    def test_bad_input_is_an_error_that_says_why(self):
        with tempfile.TemporaryDirectory() as out:
            music = write(out, "music.wav", silence(1))
            stereo = Path(out) / "stereo.wav"
            with wave.open(str(stereo), "wb") as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(bytes(400))
            stereo.with_suffix(".cues.tsv").write_text("")
            fine = write(out, "fine.wav", silence(1), [(0, "scene", "Level1", 0)])
            for mix, music_in, message in (
                (write(out, "bare.wav", silence(1)), music, "no cue list beside the recording"),
                (write(out, "torn.wav", silence(1), [(0, "scene")]), music, "torn.cues.tsv:1: not a cue"),
                (stereo, music, "expected mono 16-bit 44100 Hz"),
                (fine, Path(out) / "missing.wav", "No such file"),
            ):
                run = measure(mix, music_in)
                self.assertEqual(run.returncode, 1, mix)
                self.assertIn(message, run.stderr, mix)
                self.assertNotIn("Traceback", run.stderr, mix)


if __name__ == "__main__":
    unittest.main()
