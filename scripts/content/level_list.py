"""The list of levels, read from levels.toml (the designer's data) and checked before anything is written."""

import math
import tomllib
from pathlib import Path

from .animals import ANIMALS
from .prices import check_prices
from .props import PROPS

LEVELS_FILE = Path(__file__).resolve().parent / "levels.toml"
KEYS = {"scene", "title", "saveName", "ground", "look", "player", "factory", "upgradeArea", "sale", "belt",
        "gemTrade", "safari", "towers", "final", "gate", "pickups", "props", "helper", "caged", "upgrades"}
LOOK_KEYS = {"sky", "ground", "groundCheck", "surround", "surroundCheck", "prop"}
TOWER_SPACING = 5.5  # a dynamite placed at one tower never reaches the foot of another


def load(path=LEVELS_FILE):
    with open(path, "rb") as f:
        levels = tomllib.load(f)["level"]
    caged = set()
    for index, level in enumerate(levels):
        name = "%s: %s" % (path.name, level.get("scene", "level %d" % (index + 1)))
        if set(level) != KEYS:
            missing, unknown = sorted(KEYS - set(level)), sorted(set(level) - KEYS)
            raise SystemExit("%s: missing %s, unknown %s" % (name, missing, unknown))
        look = set(level["look"])
        if not LOOK_KEYS <= look <= LOOK_KEYS | {"sun", "ambient"}:
            raise SystemExit("%s: look needs %s (and may set sun, ambient), has %s" %
                             (name, sorted(LOOK_KEYS), sorted(look)))
        if level["look"]["prop"] not in set(PROPS) | {"tree"}:
            raise SystemExit("%s: no prop %r, there are %s" % (name, level["look"]["prop"], ["tree", *PROPS]))
        spots = [(x, z) for x, z, _ in level["towers"]] + [(level["final"]["x"], level["final"]["z"])]
        for i, a in enumerate(spots):
            for b in spots[:i]:
                if math.dist(a, b) < TOWER_SPACING:
                    raise SystemExit("%s: the towers at %s and %s stand closer than %s" % (name, b, a, TOWER_SPACING))
        kind = level["caged"]["kind"]
        if kind not in ANIMALS or kind in caged:
            raise SystemExit("%s cages %r: each level cages a kind of %s no other level cages" % (name, kind, ANIMALS))
        caged.add(kind)
        # A level starts with the bag at the finished level's index (the first level, and the wrap, at 0).
        check_prices(name, level["upgrades"], max(index - 1, 0), len(levels))
    return levels
