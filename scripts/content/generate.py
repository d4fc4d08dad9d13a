"""Writes every generated content file, or with --check verifies that the files on disk match what it would write."""

import argparse
import json
import sys

from . import animals, drops, hud, level_list, music, places, props, prototype, safari, towers, tutorial
from .common import CONTENT, ROOT, dumps
from .levels import level_materials, level_scene
from .materials import COLOURS, GEMS, materials


def level_templates():
    """The parts every level has alike; levels copy them."""
    return {"level_hud": hud.hud_template(), "pools": drops.pools_template(),
            "upgrade_area": places.upgrade_area_template(), "sale_area": places.sale_area_template(),
            "coin": places.coin_template(), "belt": places.belt_template(), "gem_trade": places.gem_trade_template(),
            **tutorial.tutorial_templates()}


def outputs():
    """The files to write: {path: text}."""
    files = {}
    levels = level_list.load()
    for level in levels:
        files[CONTENT / "scenes" / (level["scene"] + ".json")] = dumps(level_scene(level)) + "\n"
    templates = {"fragment_" + c.lower(): drops.fragment_template(c) for c in COLOURS}
    templates.update({"gem_" + k.lower(): drops.gem_template(k) for k in GEMS})
    templates["gem_token"] = drops.gem_token_template()
    templates.update(towers.tile_templates())
    templates.update(level_templates())
    templates.update(animals.animal_templates())
    templates["safari"] = safari.safari_template()
    templates.update(props.prop_templates())
    for name, t in templates.items():
        files[CONTENT / "templates" / (name + ".json")] = dumps(t) + "\n"
    all_materials = {**materials(), **tutorial.tutorial_materials(), **animals.animal_materials(),
                     **safari.safari_materials(), **props.prop_materials()}
    for level in levels:
        all_materials.update(level_materials(level))
    for name, m in all_materials.items():
        files[CONTENT / "materials" / (name + ".json")] = json.dumps(m) + "\n"
    for name, recipe in music.sounds().items():
        files[CONTENT / "sounds" / (name + ".json")] = json.dumps(recipe) + "\n"
    files.update(prototype.outputs(CONTENT, dumps))
    return files


def main(argv=None):
    parser = argparse.ArgumentParser(prog="scripts/gen_content", description=__doc__)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if a file differs from what would be written")
    check = parser.parse_args(argv).check
    stale = []
    for path, text in outputs().items():
        if path.exists() and path.read_text() == text:
            continue
        if check:
            stale.append(path)
        else:
            path.write_text(text)
            print("wrote", path.relative_to(ROOT))
    if stale:
        for path in stale:
            print("out of date:", path.relative_to(ROOT), file=sys.stderr)
        print("run scripts/gen_content and commit its output", file=sys.stderr)
        return 1
    return 0
