"""Music: one song a level family, as sound recipes (content/sounds/music_<theme>.json).

A song is sections of three or four bars of sixteen steps (as many as fit in a clip's ten seconds) played in an
order, so a minute and more of music passes
before it repeats. Each section is a lead melody over a bass line, a soft arpeggio and a hi-hat, composed here
from a chord progression and a seeded walk over the theme's scale: the same data always writes the same files.
"""
import random

# Theme: scale (semitones above the key), key (MIDI note of the lead's tonic), seconds a step, the waves, the
# chord progressions (scale degrees, one chord a bar) of its sections, and the song's peak level: a square lead is
# louder than a sine at the same peak, so each theme's is set for the themes to sound equally loud (as
# scripts/audio_levels measures them).
THEMES = {
    "meadow": {"key": 72, "scale": [0, 2, 4, 5, 7, 9, 11], "step": 0.15, "lead": "triangle", "bass": "sine",
               "sections": {"A": [0, 5, 3, 4], "B": [3, 4, 2, 5], "C": [5, 3, 0, 4], "D": [0, 3, 0, 4]},
               "volume": 0.5},
    "desert": {"key": 74, "scale": [0, 1, 4, 5, 7, 8, 10], "step": 0.16, "lead": "saw", "bass": "triangle",
               "sections": {"A": [0, 0, 6, 0], "B": [5, 6, 0, 0], "C": [3, 2, 1, 0], "D": [0, 6, 5, 6]},
               "volume": 0.54},
    "snow": {"key": 76, "scale": [0, 2, 3, 5, 7, 8, 10], "step": 0.19, "lead": "sine", "bass": "sine",
             "sections": {"A": [0, 5, 2, 6], "B": [5, 3, 0, 4], "C": [3, 4, 0, 0], "D": [0, 6, 5, 4]},
             "volume": 0.467},
    "cave": {"key": 69, "scale": [0, 2, 3, 5, 7, 8, 11], "step": 0.17, "lead": "square", "bass": "triangle",
             "sections": {"A": [0, 3, 4, 0], "B": [5, 3, 6, 4], "C": [3, 0, 5, 4], "D": [0, 0, 3, 4]},
             "volume": 0.375},
}
# The order the sections play in: a return to the start, a chorus twice, a quiet bar in the middle. "A2" is A's
# chords with a melody of its own.
ORDER = ["A", "B", "A2", "C", "B", "D", "A", "B"]
MAX_SECTION_SECONDS = 9.9  # a section is one clip, at most ten seconds


def bars(theme):
    return min(4, int(MAX_SECTION_SECONDS / (16 * theme["step"])))


def hz(midi):
    return round(440.0 * 2 ** ((midi - 69) / 12.0), 2)


def degree(theme, d, octave=0):
    scale = theme["scale"]
    return theme["key"] + scale[d % len(scale)] + 12 * (d // len(scale) + octave)


def chord(theme, root):
    return [root, root + 2, root + 4]  # degrees of a triad on the scale


def lead(theme, chords, rng, busy):
    """A melody: chord tones on the beats, steps of the scale between, rests that let it breathe."""
    notes, d = [], chords[0]
    steps = 16 * len(chords)
    for i in range(steps):
        bar, beat = divmod(i, 16)
        tones = chord(theme, chords[bar])
        if beat % 4 == 0:
            d = min(tones, key=lambda t: abs(t - d) + rng.random())  # the nearest chord tone, roughly
        elif rng.random() < busy:
            d += rng.choice([-1, 1, 1, -2, 2])
        else:
            notes.append(0)
            continue
        d = max(-2, min(9, d))
        notes.append(hz(degree(theme, d)))
    for i in range(15, steps, 16):
        notes[i] = 0  # each bar breathes before the next
    return notes


def bass(theme, chords):
    notes = []
    for root in chords:
        r, f = degree(theme, root, -2), degree(theme, root + 4, -2)
        notes += [hz(r), 0, 0, 0, hz(f), 0, 0, 0, hz(r), 0, 0, 0, hz(f), 0, hz(r + 12), 0]
    return notes


def arpeggio(theme, chords):
    notes = []
    for root in chords:
        tones = [hz(degree(theme, t, -1)) for t in chord(theme, root)]
        notes += [tones[k % 3] if k % 2 == 0 else 0 for k in range(16)]
    return notes


def melody(notes, step, duration, wave, decay, volume):
    return {"type": "melody", "frequencies": notes, "step": step, "duration": duration, "wave": wave,
            "envelope": {"attack": 0.005, "decay": decay, "release": 0.03}, "volume": volume}


def section(theme, name, seed):
    step = theme["step"]
    chords = theme["sections"][name[0]][:bars(theme)]
    rng = random.Random(seed)
    quiet = name == "D"
    layers = [melody(bass(theme, chords), step, step * 1.8, theme["bass"], 0.25, 0.7),
              melody(arpeggio(theme, chords), step, step * 0.9, "sine", 0.1, 0.25),
              {"type": "noise", "frequencies": [9000, 6000], "duration": 0.03, "repeat": 8 * len(chords),
               "interval": step * 2, "envelope": {"attack": 0.001, "decay": 0.01, "release": 0.01},
               "volume": 0.08 if quiet else 0.12, "seed": seed}]
    top = melody(lead(theme, chords, rng, 0.35 if quiet else 0.7), step, step * 0.85, theme["lead"], 0.12,
                 0.35 if quiet else 0.5)
    if quiet:
        top["frequencies"] = [f if i % 2 == 0 else 0 for i, f in enumerate(top["frequencies"])]
    top["layers"] = layers
    return top


def song(name):
    theme = THEMES[name]
    names = list(dict.fromkeys(ORDER))
    sections = [section(theme, n, seed=hash_seed(name + n)) for n in names]
    return {"type": "song", "sections": sections, "order": [names.index(n) for n in ORDER], "volume": theme["volume"],
            "loop": True}


def hash_seed(text):
    h = 2166136261
    for c in text.encode():
        h = ((h ^ c) * 16777619) & 0xffffffff
    return h


def sounds():
    """The songs: {sound name: recipe}."""
    return {"music_" + name: song(name) for name in THEMES}
