"""The list of levels, read from levels.toml (the designer's data) and checked before anything is written."""

import tomllib
from pathlib import Path

from .animals import ANIMALS

LEVELS_FILE = Path(__file__).resolve().parent / "levels.toml"
KEYS = {"scene", "title", "saveName", "ground", "sky", "player", "factory", "upgradeArea", "sale", "belt", "gemTrade",
        "safari", "towers", "final", "gate", "pickups", "trees", "helper", "caged", "upgrades"}


def load(path=LEVELS_FILE):
    with open(path, "rb") as f:
        levels = tomllib.load(f)["level"]
    caged = set()
    for level in levels:
        name = level.get("scene", "?")
        if set(level) != KEYS:
            missing, unknown = sorted(KEYS - set(level)), sorted(set(level) - KEYS)
            raise SystemExit("%s: %s: missing %s, unknown %s" % (path.name, name, missing, unknown))
        kind = level["caged"]["kind"]
        if kind not in ANIMALS or kind in caged:
            raise SystemExit("%s: %s cages %r: each level cages a kind of %s no other level cages" %
                             (path.name, name, kind, ANIMALS))
        caged.add(kind)
    return levels
