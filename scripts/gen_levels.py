#!/usr/bin/env python3
"""Writes the level scenes (content/scenes/Level1.json, Level2.json) and the tile templates and materials they use.

The towers are the repetitive part of a level: each tile is a copy of the template of its colour and durability
(templates/tile_red_2.json), itself a copy of templates/tile.json (collider, durability, drop, hit animation and a
model child) that sets the drop, the durability and the model's materials. The layouts below are the designer's
data; run this script after changing them and commit its output with it (the game reads only the JSON).

    scripts/gen_levels.py          rewrite the files
    scripts/gen_levels.py --check  exit 1 if a file differs from what the script would write
"""

import json
import sys
from pathlib import Path

import prototype_scene

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

# Fragment colours (the tile's drop) and how their tiles look: side colour, top colour, texture colour.
COLOURS = {
    "DarkBlue": ("#2f4fb0", "#5a78d6", "#243d8a"),
    "DarkPink": ("#c0397a", "#de6aa1", "#9a2b61"),
    "Green": ("#3fa34d", "#6cc977", "#2f7d3a"),
    "LemonGreen": ("#a9cf2a", "#cbe66a", "#86a41e"),
    "LightBlue": ("#5fb8e8", "#95d5f5", "#4592bd"),
    "LightGray": ("#aeb3bb", "#d3d6db", "#8d9299"),
    "LightPink": ("#f29bbf", "#f8c3d9", "#d47a9f"),
    "LightYellow": ("#f2dc78", "#f8eaa9", "#d1bb57"),
    "OceanGreen": ("#2fae96", "#63d0bb", "#248877"),
    "Orange": ("#ee8426", "#f6aa5e", "#c4691b"),
    "Purple": ("#8a4fcf", "#ad80e3", "#6c3aa6"),
    "Red": ("#d63f2d", "#ec6e5c", "#ad3022"),
    "Yellow": ("#f0c21e", "#f7da63", "#c99f12"),
}

# Tougher tiles look harder: durability 1 plain, 2 banded, 3 and more checkered.
def texture_for(durability):
    if durability <= 1:
        return None
    if durability == 2:
        return {"kind": "stripes", "tiling": [1, 3]}
    return {"kind": "checker", "tiling": [2, 2]}


def tile_material(colour, durability):
    return "tile_%s_%d" % (colour.lower(), min(durability, 3))


# Gem kinds (a tile's drop "+Kind"): pool field of GemManager, colour, mesh and scale of the gem, token price.
# Prices rise with rarity: topaz < emerald < ruby < diamond.
GEMS = {
    "Topazio": {"pool": "Topazio", "color": "#ffb52e", "mesh": "Octahedron", "scale": [0.5, 0.7, 0.5], "price": 15},
    "Esmeralda": {"pool": "Emerald", "color": "#20c46a", "mesh": "Box", "scale": [0.42, 0.62, 0.42], "price": 30},
    "Rubi": {"pool": "Ruby", "color": "#e0245e", "mesh": "Sphere", "scale": [0.55, 0.55, 0.55], "price": 50},
    "Diamante": {"pool": "Diamond", "color": "#a8ecff", "mesh": "Octahedron", "scale": [0.62, 0.9, 0.62],
                 "price": 80},
}
FRAGMENT_PRICE = 5

TILE_SIZE = [1.3, 1.0, 1.3]  # width, height, depth of one tile (world units); tiles stack one height apart

# --- the levels -------------------------------------------------------------------------------------------------
# A tower: (x, z, tiles bottom first). A tile: "Colour:durability", "+Gem" at the end when it may drop a gem of
# that kind (Topazio, Esmeralda, Rubi, Diamante).
# Towers stand at least 5.5 apart so a dynamite placed at one never reaches the foot of another.

LEVELS = [
    {
        "scene": "Level1",
        "title": "LEVEL 1",
        "saveName": "Level1Towers",
        "ground": {"min": [-11, -10], "max": [11, 21], "material": "level_ground"},
        "sky": "#8ccbea",
        "player": [0, -5],
        "factory": [-7, -7.5],
        "upgradeArea": [7, -7.5],
        "sale": [-2.5, -8],
        "belt": [-2.5, -6.4],
        "gemTrade": [9.4, -3.6],
        "safari": {"at": [7.6, 17.4], "opening": "West"},
        "towers": [
            (-6, 2, ["Red:1", "Red:1", "Orange:1"]),
            (0, 2.5, ["Yellow:1", "Yellow:1", "LightYellow:1", "Yellow:1+Topazio"]),
            (6, 2, ["LightBlue:1", "LightBlue:2", "LightBlue:1"]),
            (-6, 8.5, ["Green:1", "LemonGreen:2", "Green:1", "LemonGreen:1"]),
            (0, 9, ["Purple:1", "Purple:1", "DarkPink:2", "Purple:1", "Purple:1+Rubi"]),
            (6, 8.5, ["LightPink:1", "LightPink:1", "DarkPink:1", "LightPink:2"]),
            (-5.5, 15, ["OceanGreen:2", "OceanGreen:1", "OceanGreen:1", "LightBlue:1", "OceanGreen:1+Esmeralda"]),
        ],
        "final": {"x": 2.5, "z": 15.5, "tiles": 4, "durability": 2},
        "gate": [0, 19.2],
        "pickups": [
            {"kind": "power", "at": [3.5, -2], "bomb": "double_bomb"},
            {"kind": "dynamite", "at": [-3, -1.5]},
            {"kind": "power", "at": [9, 12], "bomb": "triple_bomb", "time": 12},
        ],
        "trees": [(-13.5, -6), (-13.5, 4), (-13.8, 13), (13.5, -4), (13.6, 6), (13.4, 17), (-6, 23.5), (6, 23.6)],
        "upgrades": {
            "power": [1, 2, 3, 4, 6, 8],
            "bag": [6, 8, 10, 12, 14, 16],
            "belt": [1, 2, 3, 4],
            "prices": [0, 25, 50, 90, 150, 240, 350],
        },
    },
    {
        "scene": "Level2",
        "title": "LEVEL 2",
        "saveName": "Level2Towers",
        "ground": {"min": [-15, -11], "max": [15, 33], "material": "level_ground2"},
        "sky": "#e8b98c",
        "player": [0, -6],
        "factory": [-10, -8.5],
        "upgradeArea": [10, -8.5],
        "sale": [-4, -9],
        "belt": [-4, -7.4],
        "gemTrade": [12.4, -4.4],
        "safari": {"at": [-11.4, 26], "opening": "East"},
        "towers": [
            (-9, 1.5, ["DarkBlue:2", "DarkBlue:1", "LightBlue:2", "DarkBlue:1"]),
            (-3, 2, ["Orange:1", "Orange:2", "Red:2", "Orange:1", "Yellow:1+Topazio"]),
            (3, 2, ["LightGray:2", "LightGray:2", "LightGray:1", "DarkBlue:2"]),
            (9, 1.5, ["Red:2", "Red:1", "Red:2", "DarkPink:1", "Red:3", "Red:1"]),
            (-6, 8.5, ["Purple:2", "Purple:3", "Purple:1", "Purple:2", "LightPink:1"]),
            (0, 9, ["Green:3", "Green:2", "LemonGreen:2", "Green:1", "Green:2", "LemonGreen:1+Esmeralda"]),
            (6, 8.5, ["Yellow:2", "LightYellow:1", "Yellow:3", "Yellow:1", "LightYellow:2"]),
            (-9, 15.5, ["OceanGreen:2", "OceanGreen:2", "LightBlue:3", "OceanGreen:1", "OceanGreen:1", "OceanGreen:2"]),
            (-1, 16, ["DarkPink:3", "DarkPink:2", "LightPink:2", "DarkPink:1+Rubi"]),
            (8, 16, ["LightGray:3", "DarkBlue:2", "LightGray:2", "LightGray:1", "DarkBlue:2+Diamante"]),
        ],
        "final": {"x": 0, "z": 24, "tiles": 6, "durability": 3},
        "gate": [8, 27.5],
        "pickups": [
            {"kind": "dynamite", "at": [-12, 5]},
            {"kind": "power", "at": [12, 5], "bomb": "triple_bomb"},
            {"kind": "power", "at": [3.5, 12.5], "bomb": "double_bomb", "time": 15},
            {"kind": "dynamite", "at": [-4.5, 21]},
        ],
        "trees": [(-17.5, -8), (-17.5, 3), (-17.6, 14), (-17.4, 25), (17.5, -6), (17.6, 7), (17.5, 19), (17.4, 30),
                  (-8, 35.5), (0, 35.6), (9, 35.4)],
        "upgrades": {
            "power": [1, 2, 3, 4, 6, 8],
            "bag": [6, 8, 10, 12, 14, 16],
            "belt": [1, 2, 3, 4],
            "prices": [0, 40, 80, 140, 220, 340, 500],
        },
    },
]

# --- the tutorial: the places it reveals, their markers and labels, the guiding arrow and the hint ---------------
# A fresh save shows only the hint; each step reveals its place, flies the camera there and puts a marker over it,
# and the guiding arrow at the miner's feet turns towards it. Places are shown in the scene (a finished tutorial
# leaves them so); markers and the hint are hidden until the tutorial shows them. The safari itself stays shown
# (its manager keeps the pet at work); its sign, label and marker are what its part reveals.

def tutorial_templates():
    marker = {"comment": "A marker over a place the tutorial reveals, written by scripts/gen_levels.py: an arrow "
                         "pointing down that spins and bobs. Scenes place it and hide it until its step.",
              "name": "Marker", "active": False,
              "components": [{"type": "ArrowRotation", "_rotateSpeed": 150, "_movementSpeed": 36, "_distance": 0.25}],
              "children": [
                  {"name": "Shaft", "transform": {"position": [0, 0.95, 0], "scale": [0.42, 1.0, 0.18]},
                   "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:marker"],
                                   "castShadow": False}]},
                  {"name": "Head", "transform": {"position": [0, 0, 0], "rotation": [180, 0, 0],
                                                 "scale": [1.15, 0.9, 0.38]},
                   "components": [{"type": "MeshRenderer", "mesh": "Cone", "materials": ["material:marker"],
                                   "castShadow": False}]}]}
    label = {"comment": "The name of a place the tutorial reveals, floating over it (written by "
                        "scripts/gen_levels.py; scenes set the text, overrides/text).",
             "name": "Label", "layer": "UI",
             "components": [{"type": "Canvas", "mode": "World", "referenceResolution": [420, 110], "worldScale": 0.0082}],
             "children": [
                 {"name": "Plate", "layer": "UI",
                  "components": [rect(**STRETCH),
                                 {"type": "Image", "color": "#1e2430c8", "cornerRadius": 50, "raycastTarget": False}]},
                 {"id": "text", "name": "Text", "layer": "UI",
                  "components": [rect(**STRETCH),
                                 {"type": "Text", "text": "PLACE", "fontSize": 58, "bold": True, "color": "#ffe27a",
                                  "alignment": "Center"}]}]}
    return {"marker": marker, "place_label": label, "tutorial_hud": tutorial_hud_template()}


def tutorial_hud_template():
    """The hint a new player sees first: a thumb on a joystick and "MOVE TO START"."""
    def image(name, colour, radius, **placement):
        return {"name": name, "layer": "UI",
                "components": [rect(**placement), {"type": "Image", "color": colour, "cornerRadius": radius,
                                                   "raycastTarget": False}]}
    hint = {"id": "hint", "name": "TutorialIcon", "layer": "UI", "active": False,
            "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 330], sizeDelta=[640, 520])],
            "children": [
                image("Plate", "#1e2430a0", 50, anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, 0],
                      sizeDelta=[0, 110]),
                {"name": "Text", "layer": "UI",
                 "components": [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -5],
                                     sizeDelta=[0, 100]),
                                {"type": "Text", "text": "MOVE TO START", "fontSize": 76, "bold": True,
                                 "color": "#ffffff", "alignment": "Center"}]},
                image("Ring", "#1e243080", 130, anchoredPosition=[0, -60], sizeDelta=[260, 260]),
                image("Face", "#ffffff59", 120, anchoredPosition=[0, -60], sizeDelta=[240, 240]),
                image("Knob", "#fff7e8", 55, anchoredPosition=[0, 0], sizeDelta=[110, 110]),
                # The hand: a thumb on the knob, the palm below it and a sleeve.
                image("Thumb", "#f2c7a0", 30, anchoredPosition=[12, -30], sizeDelta=[60, 130]),
                image("Palm", "#f2c7a0", 55, anchoredPosition=[42, -130], sizeDelta=[170, 130]),
                image("Cuff", "#3b6fd0", 22, anchoredPosition=[52, -210], sizeDelta=[150, 52])]}
    return {"comment": "The tutorial's screen layer, written by scripts/gen_levels.py: the hint shown until a new "
                       "player first walks. It takes no touches, so the joystick under it still steers.",
            "name": "TutorialHud", "layer": "UI",
            "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                            "sortOrder": 1}],
            "children": [hint]}


def tutorial_materials():
    return {"marker": {"color": "#ffd23f"}, "guide_arrow": {"color": "#fff3a6"}}


def tutorial_objects(level, objects):
    """The tutorial's objects for `level`, and ids on the places it reveals (the factory's pad, the sale area and its
    belt, the upgrade area, the gem trade, the HUD's money and progress) so it can reach them."""
    def copy_of(template):
        return next(o for o in objects if o.get("template") == "template:" + template)

    def give_id(obj, ident, inner=None):
        if inner:
            obj.setdefault("overrides", {}).setdefault(inner, {})["id"] = ident
        else:
            obj["id"] = ident

    factory = copy_of("bomb_factory")
    give_id(factory, "factory")
    give_id(factory, "factoryPad", "pad")
    sale = copy_of("sale_area")
    give_id(sale, "rockStore")
    # The store pops up when the tutorial reveals it.
    sale.setdefault("components", []).extend([{"type": "Animator"}, {"type": "PopOnState", "state": "Pop"}])
    give_id(copy_of("belt"), "rockStoreBelt")
    give_id(copy_of("upgrade_area"), "upgradeArea")
    gem_store = copy_of("gem_trade")
    give_id(gem_store, "gemStore")
    hud = copy_of("level_hud")
    give_id(hud, "hudProgress", "progress")
    give_id(hud, "hudMoney", "moneyPlate")

    px, pz = level["player"]
    fx, fz = level["factory"]
    sx, sz = level["sale"]
    ux, uz = level["upgradeArea"]
    gx, gz = level["gemTrade"]
    ax, az = level["safari"]["at"]
    # The safari's keeper is a signpost before its fence, towards its opening (no collider: it blocks no way).
    side = -1 if level["safari"]["opening"] == "West" else 1
    kx, kz = ax + side * 1.5, az - SAFARI_SIZE[1] / 2 - 0.9
    # The tile zone is the tower nearest the miner's start: the first one it will mine.
    tx, tz, ttiles = min(level["towers"], key=lambda t: (t[0] - px) ** 2 + (t[1] - pz) ** 2)

    def marker(ident, name, x, y, z):
        return {"id": ident, "template": "template:marker", "name": name, "transform": {"position": [x, y, z]}}

    def label(ident, name, text, x, y, z):
        return {"id": ident, "template": "template:place_label", "name": name, "transform": {"position": [x, y, z]},
                "overrides": {"text": {"components": [{"type": "Text", "text": text}]}}}

    out = [
        {"id": "tileZone", "name": "TileZone", "transform": {"position": [tx, 0, tz]}},
        marker("tileZoneMarker", "TileZoneMarker", tx, len(ttiles) * TILE_SIZE[1] + 1.4, tz),
        # Each label floats over its place's marker: the name, and the arrow under it pointing down at the place.
        marker("factoryMarker", "FactoryMarker", fx, 5.6, fz),
        label("factoryLabel", "FactoryLabel", "BOMBS", fx, 7.0, fz),
        marker("rockStoreMarker", "RockStoreMarker", sx, 3.0, sz),
        label("rockStoreLabel", "RockStoreLabel", "SELL ROCKS", sx, 4.3, sz),
        marker("upgradeMarker", "UpgradeMarker", ux, 3.0, uz),
        label("upgradeLabel", "UpgradeLabel", "UPGRADES", ux, 4.3, uz),
        marker("gemStoreMarker", "GemStoreMarker", gx, 2.4, gz - 0.3),
        label("gemStoreLabel", "GemStoreLabel", "GEM STORE", gx, 5.0, gz + GEM_COUNTER_Z),
        {"id": "safariSign", "name": "SafariSign", "active": False, "transform": {"position": [kx, 0, kz]},
         "children": [
             {"name": "Post", "transform": {"position": [0, 0.7, 0], "scale": [0.16, 1.4, 0.16]},
              "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:safari_post"]}]},
             {"name": "Board", "transform": {"position": [0, 1.35, -0.1], "scale": [1.2, 0.6, 0.08]},
              "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:safari_rail"]}]}]},
        dict(label("safariLabel", "SafariLabel", "SAFARI", kx, 2.6, kz), active=False),
        marker("safariMarker", "SafariMarker", ax, 3.0, az),
        {"id": "tutorialHud", "template": "template:tutorial_hud", "overrides": {"hint": {"id": "tutorialHint"}}},
    ]
    tutorial = {"type": "Tutorial", "_arrow": "@guideArrow", "_progressionBar": "@hudProgress",
                "_money": "@hudMoney", "_tutorialIcon": "@tutorialHint",
                "_tileZone": "@tileZone", "_tileZoneArrow": "@tileZoneMarker",
                "_factoryBomb": "@factory", "_factoryBombText": "@factoryLabel", "_factoryBombArea": "@factoryPad",
                "_factoryArrow": "@factoryMarker",
                "_rockStore": "@rockStore", "_rockStoreText": "@rockStoreLabel", "_rockStoreArea": "@rockStoreBelt",
                "_rockStoreArrow": "@rockStoreMarker",
                "_upgradeArea": "@upgradeArea", "_upgradeAreaText": "@upgradeLabel", "_upgradeArrow": "@upgradeMarker",
                "_gemStore": "@gemStore", "_gemStoreText": "@gemStoreLabel", "_gemStoreArrow": "@gemStoreMarker",
                "_safariText": "@safariLabel", "_safariNpc": "@safariSign", "_safariArrow": "@safariMarker"}
    # The tutorial stands at the miner's feet (it follows the miner) and turns; the guiding arrow is its child.
    out.append({"id": "tutorial", "name": "Tutorial", "transform": {"position": [px, 0, pz]},
                "components": [{"type": "FollowPlayer", "_playerPosition": "@player", "Offset": [0, 0.05, 0]},
                               {"type": "CameraMovement", "JoyStick": "@joystick/Joystick"},
                               tutorial],
                "children": [{"id": "guideArrow", "name": "GuideArrow", "children": [
                    {"name": "Shaft", "transform": {"position": [0, 0, 1.15], "scale": [0.24, 0.04, 0.8]},
                     "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:guide_arrow"],
                                     "castShadow": False}]},
                    {"name": "Head", "transform": {"position": [0, 0, 1.75], "rotation": [90, 0, 0],
                                                   "scale": [0.7, 0.55, 0.08]},
                     "components": [{"type": "MeshRenderer", "mesh": "Cone", "materials": ["material:guide_arrow"],
                                     "castShadow": False}]}]}]})
    return out


# --- building the scene objects ---------------------------------------------------------------------------------

def tile_template_name(colour, durability):
    return "tile_%s_%d" % (colour.lower(), min(durability, 3))


def tile_object(index, colour, durability, gem, final=False):
    """One tile stacked at `index`: a copy of the template of its colour and durability; a gem it may drop and a
    durability beyond the templates' are set on the copy."""
    tile = {}
    if final or durability > 3:
        tile["durability"] = durability
    if gem:
        tile["canSpawnGem"] = True
        tile["SelectTheGemToDrop"] = gem
    entry = {"template": "template:" + ("final_tile" if final else tile_template_name(colour, durability)),
             "transform": {"position": [0, 0.5 + index * TILE_SIZE[1], 0]}}
    if tile:
        entry["components"] = [dict(type="TileStates", **tile)]
    return entry


def tile_templates():
    """templates/tile.json, the piece every tower is stacked of; a template per colour and durability look
    (tile_red_2.json: a copy of it with its drop, durability and materials); and final_tile.json, a block of a final
    tower (a tile that breaks only once the final tower is open, with a look of its own)."""
    out = {"tile": {
        "comment": "One tower tile, written by scripts/gen_levels.py: its collider, durability and drop, the look-up "
                   "for the tile above, and a model that squashes when hit and cracks as it wears down. The tile_<colour>_<durability> templates "
                   "set the drop, the durability and the model's materials (overrides/model).",
        "id": "tile", "name": "Tile", "layer": "Tile", "tag": "Tile",
        "components": [
            {"type": "BoxCollider", "size": TILE_SIZE},
            {"type": "TileStates", "_animator": "@tile/Animator"},
            {"type": "CheckUpTiles", "raycastDistance": 12, "_layer": ["Tile"]},
            {"type": "Animator"},
            {"type": "AudioSource", "volume": 0.7},
            {"type": "TileWear", "_debrisVfx": "template:tile_debris", "_audioSource": "@tile/AudioSource",
             "_crackClip": "clip:crack"},
        ],
        "children": [{
            "id": "model", "name": "Model",
            "transform": {"scale": [TILE_SIZE[0] - 0.04, TILE_SIZE[1] - 0.06, TILE_SIZE[2] - 0.04]},
            "components": [
                {"type": "MeshRenderer", "mesh": "Box",
                 "materials": ["material:" + tile_material("LightGray", 1), "material:tile_lightgray_top"]},
                {"type": "SquashOnTrigger", "amount": 0.18, "duration": 0.25},
            ],
        }],
    }}

    def look(drop, durability, materials, **more):
        tile = dict(type="TileStates", durability=durability, SelectTheFragmentDrop=drop, **more)
        return {"template": "template:tile", "components": [tile],
                "overrides": {"model": {"components": [{"type": "MeshRenderer", "materials": materials}]}}}

    for colour in COLOURS:
        for durability in (1, 2, 3):
            t = {"comment": "A %s tile of durability %d, written by scripts/gen_levels.py." % (colour, durability)}
            t.update(look(colour, durability, ["material:" + tile_material(colour, durability),
                                               "material:tile_%s_top" % colour.lower()]))
            out[tile_template_name(colour, durability)] = t
    out["final_tile"] = {"comment": "A block of a level's final tower, written by scripts/gen_levels.py: it drops a "
                                    "light gray fragment and looks like no other tile; scenes set its durability."}
    out["final_tile"].update(look("LightGray", 1, ["material:final_block", "material:final_block_top"],
                                  IsFinalBlock=True))
    return out


def parse_tile(text):
    gem = None
    if "+" in text:
        text, gem = text.split("+")
    colour, durability = text.split(":")
    if colour not in COLOURS:
        raise SystemExit("unknown tile colour %r" % colour)
    return colour, int(durability), gem


def tower_object(index, x, z, tiles):
    name = "Tower%d" % index
    children = []
    for i, text in enumerate(tiles):
        colour, durability, gem = parse_tile(text)
        children.append(tile_object(i, colour, durability, gem))
    return {"name": name, "transform": {"position": [x, 0, z]}, "components": [{"type": "Tower"}],
            "children": children}


def final_tower_object(final):
    children = [tile_object(i, "LightGray", final["durability"], "Diamante" if i == final["tiles"] - 1 else None,
                            final=True) for i in range(final["tiles"])]
    base = {"name": "Plinth", "transform": {"position": [0, 0.06, 0], "scale": [2.4, 0.12, 2.4]},
            "components": [{"type": "MeshRenderer", "mesh": "Box",
                            "materials": ["material:final_block", "material:final_block_top"], "castShadow": False}]}
    return {"id": "finalTower", "name": "FinalTower", "transform": {"position": [final["x"], 0, final["z"]]},
            "components": [{"type": "Tower"}], "children": [base] + children}


def ground_objects(level):
    (x0, z0), (x1, z1) = level["ground"]["min"], level["ground"]["max"]
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    # The miner's capsule slides without friction along towers and walls; the ground's Maximum rule keeps its grip
    # underfoot, so a miner held still by a throw stops where it stands.
    ground = {"id": "ground", "name": "Ground", "layer": "Ground", "tag": "Ground",
              "transform": {"position": [cx, -0.5, cz], "scale": [w, 1, d]},
              "components": [{"type": "BoxCollider", "material": {"friction": 0.5, "frictionCombine": "Maximum"}},
                             {"type": "MeshRenderer", "mesh": "Box", "materials": ["material:" + level["ground"]["material"]],
                              "castShadow": False}]}
    # Grass all around, so the fence does not stand at the edge of the world.
    grass = {"name": "Grass", "transform": {"position": [cx, -0.55, cz], "scale": [w + 60, 1, d + 60]},
             "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:level_grass"],
                             "castShadow": False}]}
    # The fence keeps the miner on the ground; it is low so the camera sees over it.
    t, h = 0.4, 0.8
    walls = [("North", cx, z1 + t / 2, w + 2 * t, t), ("South", cx, z0 - t / 2, w + 2 * t, t),
             ("West", x0 - t / 2, cz, t, d), ("East", x1 + t / 2, cz, t, d)]
    fence = {"name": "Fence", "children": [
        {"template": "template:fence_wall", "name": "Fence" + side,
         "transform": {"position": [x, h / 2, z], "scale": [sx, h, sz]}} for side, x, z, sx, sz in walls]}
    return [ground, grass, fence]


def tree_object(i, x, z):
    return {"template": "template:tree", "name": "Tree%d" % i,
            "transform": {"position": [x, 0, z], "rotation": [0, (i * 47) % 360, 0]}}


def pickup_object(i, pickup):
    x, z = pickup["at"]
    if pickup["kind"] == "dynamite":
        return {"template": "template:dynamite_pickup", "name": "DynamitePickup%d" % i,
                "transform": {"position": [x, 0, z]}}
    prop = {"type": "PowerUpProp", "_myPowerUp": "template:" + pickup["bomb"]}
    if "time" in pickup:
        prop["_haveTime"] = True
        prop["_myTime"] = pickup["time"]
    return {"template": "template:power_up_pickup", "name": "PowerUpPickup%d" % i,
            "transform": {"position": [x, 0, z]}, "components": [prop]}


def hud_template():
    stretch = STRETCH
    hud = {"comment": "A level's HUD, written by scripts/gen_levels.py: the joystick zone over the whole screen, the "
                      "title, money, progress and gem rows, the bag-full sign, the dynamite button and the upgrade "
                      "panel, the settings gear and panel, the level-complete banner, with the UIManager that drives them. Scenes set the title (overrides/title), name the "
                      "joystick, the sign and the button for the miner (an override's id) and bind the button to the "
                      "miner's BombBag.ShowDynamite.",
           "id": "hud", "name": "HUD", "layer": "UI",
           "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                          ui_manager_component(),
                          {"type": "AudioSource", "volume": 0.9},
                          {"type": "SettingsPanel", "_panel": "@settings",
                           **{"_%sSwitch" % k: "@%sSwitch/Image" % k for k in ("sound", "music", "vibration", "shake")},
                           **{"_%sLabel" % k: "@%sLabel/Text" % k for k in ("sound", "music", "vibration", "shake")}},
                          {"type": "LevelCompleteMoment", "_banner": "@levelComplete", "_confettiVfx": "template:confetti",
                           "_audioSource": "@hud/AudioSource", "_chime": "clip:level_complete"}],
           "children": [
               {"id": "joystick", "name": "JoystickZone", "layer": "UI",
                # The whole screen: a finger anywhere steers, except on a button or panel drawn after it.
                "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                               {"type": "Joystick", "deadZone": 0.1, "background": "@joystickRing/RectTransform",
                                "handle": "@joystickKnob/RectTransform", "hideWhenIdle": True}],
                "children": [
                    # A dark rim with a light face: readable on the pale floor and on grass alike.
                    {"id": "joystickRing", "name": "Ring", "layer": "UI",
                     "components": [rect(sizeDelta=[330, 330]),
                                    {"type": "Image", "color": "#1e243080", "cornerRadius": 165, "raycastTarget": False}],
                     "children": [
                         {"name": "Face", "layer": "UI",
                          "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-22, -22]),
                                         {"type": "Image", "color": "#ffffff59", "cornerRadius": 154,
                                          "raycastTarget": False}]},
                         {"id": "joystickKnob", "name": "Knob", "layer": "UI",
                          "components": [rect(sizeDelta=[140, 140]),
                                         {"type": "Image", "color": "#1e2430d0", "cornerRadius": 70,
                                          "raycastTarget": False}],
                          "children": [
                              {"name": "Cap", "layer": "UI",
                               "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, -16]),
                                              {"type": "Image", "color": "#fff7e8", "cornerRadius": 62,
                                               "raycastTarget": False}]}]}]}]},
               {"name": "TitlePlate", "layer": "UI",
                "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -50],
                                    sizeDelta=[420, 110]),
                               {"type": "Image", "color": "#1e2430b0", "cornerRadius": 40, "raycastTarget": False}],
                "children": [
                    {"id": "title", "name": "Title", "layer": "UI",
                     "components": [rect(**stretch),
                                    {"type": "Text", "text": "LEVEL", "fontSize": 64, "bold": True,
                                     "color": "#ffffff", "alignment": "Center"}]}]},
               *economy_hud_objects(),
               {"id": "bagFull", "name": "BagFull", "layer": "UI", "active": False,
                "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -240],
                                    sizeDelta=[360, 90]),
                               {"type": "Image", "color": "#d63f2dd0", "cornerRadius": 30, "raycastTarget": False}],
                "children": [
                    {"name": "Label", "layer": "UI",
                     "components": [rect(**stretch),
                                    {"type": "Text", "text": "BAG FULL", "fontSize": 52, "bold": True,
                                     "color": "#ffffff", "alignment": "Center"}]}]},
               # The dynamite button: a dark outline, a red face and a stick of dynamite with a lit fuse; it
               # gives under the finger.
               {"id": "dynamiteButton", "name": "DynamiteButton", "layer": "UI", "active": False,
                "components": [rect(anchorMin=[1, 0], anchorMax=[1, 0], pivot=[0.5, 0.5], anchoredPosition=[-175, 375],
                                    sizeDelta=[240, 240]),
                               {"type": "Image", "color": "#3a1410", "cornerRadius": 120},
                               {"type": "Button", "onClick": [
                                   {"target": "@dynamiteButton", "method": "SetActive", "argument": False}]},
                               {"type": "AudioSource", "volume": 0.8},
                               {"type": "PressPop", "pressedScale": 0.86, "springSeconds": 0.3,
                                "pressSound": "clip:click"}],
                "children": [
                    {"name": "Face", "layer": "UI",
                     "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-20, -20]),
                                    {"type": "Image", "color": "#e0443a", "cornerRadius": 110, "raycastTarget": False}]},
                    {"name": "Shine", "layer": "UI",
                     "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1],
                                         anchoredPosition=[0, -22], sizeDelta=[150, 56]),
                                    {"type": "Image", "color": "#ffffff30", "cornerRadius": 28, "raycastTarget": False}]},
                    {"name": "Stick", "layer": "UI",
                     "components": [rect(anchoredPosition=[0, -12], sizeDelta=[74, 120]),
                                    {"type": "Image", "color": "#fff1dc", "cornerRadius": 14, "raycastTarget": False}],
                     "children": [
                         {"name": "Band", "layer": "UI",
                          "components": [rect(anchorMin=[0, 0.5], anchorMax=[1, 0.5], sizeDelta=[0, 26]),
                                         {"type": "Image", "color": "#7a1f18", "raycastTarget": False}]}]},
                    {"name": "Fuse", "layer": "UI",
                     "components": [rect(anchoredPosition=[0, 64], sizeDelta=[10, 34]),
                                    {"type": "Image", "color": "#3a1410", "cornerRadius": 4, "raycastTarget": False}]},
                    {"name": "Spark", "layer": "UI",
                     "components": [rect(anchoredPosition=[0, 86], sizeDelta=[30, 30]),
                                    {"type": "Image", "color": "#ffd23f", "cornerRadius": 15, "raycastTarget": False}]},
                    {"name": "Label", "layer": "UI",
                     "components": [rect(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 14],
                                         sizeDelta=[0, 44]),
                                    {"type": "Text", "text": "TNT", "fontSize": 36, "bold": True, "color": "#fff3d6",
                                     "alignment": "Center"}]}]},
               # The gear in the top-right corner and the settings panel it opens.
               {"name": "Gear", "layer": "UI",
                "components": [rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-40, -50],
                                    sizeDelta=[110, 110]),
                               {"type": "Image", "color": "#1e2430b0", "cornerRadius": 55},
                               {"type": "Button", "onClick": [{"target": "@hud/SettingsPanel", "method": "Open"}]},
                               {"type": "AudioSource", "volume": 0.8},
                               {"type": "PressPop", "pressSound": "clip:click"}],
                "children": [
                    {"name": "Teeth" + n, "layer": "UI",
                     "components": [rect(sizeDelta=size), {"type": "Image", "color": "#e8ecf2", "cornerRadius": 8,
                                                           "raycastTarget": False}]}
                    for n, size in (("Across", [76, 22]), ("Down", [22, 76]))] + [
                    {"name": "Wheel", "layer": "UI",
                     "components": [rect(sizeDelta=[56, 56]),
                                    {"type": "Image", "color": "#e8ecf2", "cornerRadius": 28, "raycastTarget": False}]},
                    {"name": "Hub", "layer": "UI",
                     "components": [rect(sizeDelta=[24, 24]),
                                    {"type": "Image", "color": "#1e2430", "cornerRadius": 12, "raycastTarget": False}]}]},
               settings_panel_object(),
               # The level-complete banner, shown by LevelCompleteMoment when the gate appears.
               {"id": "levelComplete", "name": "LevelComplete", "layer": "UI", "active": False,
                "components": [rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[0, 420],
                                    sizeDelta=[860, 250]),
                               {"type": "Image", "color": "#1e2430e0", "cornerRadius": 60, "raycastTarget": False}],
                "children": [
                    {"name": "Ribbon", "layer": "UI",
                     "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, -24]),
                                    {"type": "Image", "color": "#f0b429", "cornerRadius": 50, "raycastTarget": False}]},
                    {"name": "Title", "layer": "UI",
                     "components": [rect(anchorMin=[0, 0.42], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                    {"type": "Text", "text": "LEVEL COMPLETE!", "fontSize": 84, "bold": True,
                                     "color": "#ffffff", "alignment": "Center"}]},
                    {"name": "Hint", "layer": "UI",
                     "components": [rect(anchorMin=[0, 0], anchorMax=[1, 0.45], sizeDelta=[0, 0]),
                                    {"type": "Text", "text": "the gate is open", "fontSize": 48, "bold": False,
                                     "color": "#3a2a08", "alignment": "Center"}]}]},
               upgrade_panel_object(),
               helper_panel_object(),
               safari_panel_object(),
           ]}
    return hud


def settings_panel_object():
    """The settings panel: a switch per setting (SettingsPanel saves and applies it) and a close button."""
    def row(i, title, key):
        return {"name": title.title() + "Row", "layer": "UI",
                "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1],
                                    anchoredPosition=[0, -200 - i * 150], sizeDelta=[680, 120])],
                "children": [
                    {"name": "Name", "layer": "UI",
                     "components": [rect(anchorMin=[0, 0], anchorMax=[0.6, 1], sizeDelta=[0, 0]),
                                    {"type": "Text", "text": title, "fontSize": 58, "bold": True, "color": "#ffffff",
                                     "alignment": "Left"}]},
                    {"id": key + "Switch", "name": "Switch", "layer": "UI",
                     "components": [rect(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5], sizeDelta=[210, 100]),
                                    {"type": "Image", "color": "#4cbf59", "cornerRadius": 50},
                                    {"type": "Button", "onClick": [{"target": "@hud/SettingsPanel",
                                                                    "method": "Toggle" + key.title()}]},
                                    {"type": "AudioSource", "volume": 0.8},
                                    {"type": "PressPop", "pressSound": "clip:click"}],
                     "children": [
                         {"id": key + "Label", "name": "Label", "layer": "UI",
                          "components": [rect(**STRETCH),
                                         {"type": "Text", "text": "ON", "fontSize": 50, "bold": True,
                                          "color": "#ffffff", "alignment": "Center"}]}]}]}

    rows = [row(i, title, key) for i, (title, key) in
            enumerate((("SOUND", "sound"), ("MUSIC", "music"), ("VIBRATION", "vibration"), ("CAMERA SHAKE", "shake")))]
    return {"id": "settings", "name": "SettingsPanel", "layer": "UI", "active": False,
            "components": [rect(**STRETCH), {"type": "Image", "color": "#0a0d14a0"}],
            "children": [
                {"name": "Card", "layer": "UI",
                 "components": [rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[800, 960]),
                                {"type": "Image", "color": "#262d3bf2", "cornerRadius": 60}],
                 "children": [
                     {"name": "Title", "layer": "UI",
                      "components": [rect(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -50],
                                          sizeDelta=[0, 100]),
                                     {"type": "Text", "text": "SETTINGS", "fontSize": 76, "bold": True,
                                      "color": "#ffd23f", "alignment": "Center"}]},
                     *rows,
                     {"name": "Close", "layer": "UI",
                      "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 60],
                                          sizeDelta=[380, 120]),
                                     {"type": "Image", "color": "#e0443a", "cornerRadius": 60},
                                     {"type": "Button", "onClick": [{"target": "@hud/SettingsPanel", "method": "Close"}]},
                                     {"type": "AudioSource", "volume": 0.8},
                                     {"type": "PressPop", "pressSound": "clip:click"}],
                      "children": [
                          {"name": "Label", "layer": "UI",
                           "components": [rect(**STRETCH),
                                          {"type": "Text", "text": "CLOSE", "fontSize": 56, "bold": True,
                                           "color": "#ffffff", "alignment": "Center"}]}]}]}]}


def hud_objects(level):
    # The HUD and the fade are templates; the level names the HUD's parts its miner and gate use.
    button = {"type": "Button", "onClick": [{"target": "@player/BombBag", "method": "ShowDynamite"},
                                            {"target": "@dynamiteButton", "method": "SetActive", "argument": False}]}
    hud = {"template": "template:level_hud",
           "components": [{"type": "LevelCompleteMoment", "_gate": "@gate", "_confettiPoint": "@player"},
                          helper_hud_fields(level)],
           "overrides": {
        "title": {"components": [{"type": "Text", "text": level["title"]}]},
        "joystick": {"id": "joystick"},
        "bagFull": {"id": "bagFull"},
        "dynamiteButton": {"id": "dynamiteButton", "components": [button]},
        **safari_hud_overrides()}}
    return [hud, {"id": "fade", "template": "template:fade"}]


# --- animals: one template per kind, built of primitives -------------------------------------------------------
# Each faces +z with its root 0.15 above the ground (the height the safari makes its copies at), so its feet
# touch the ground. A kind is told apart at phone size by its outline and colours: the bear's bulk and round
# ears, the skunk's striped tail, the mole's pink snout and paddle paws, the marten's long body and bushy tail,
# the cardinal's red crest, the deer's legs and antlers, the lemur's ringed tail and the toucan's big beak.

ANIMAL_ROOT_HEIGHT = 0.15
ANIMAL_SCALE = 1.35  # the models are drawn about knee-high to the miner; this makes them read from the camera

ANIMAL_COLOURS = {
    "eye": "#15151a", "nose": "#231c1a",
    "bear_fur": "#8b5a2b", "bear_dark": "#5a3619", "bear_muzzle": "#dcb58a",
    "skunk_black": "#26272e", "skunk_white": "#f3f3ee", "skunk_nose": "#e88a9a",
    "mole_fur": "#4e4653", "mole_pink": "#f19aa6",
    "marten_fur": "#a35a26", "marten_dark": "#4a2a14", "marten_bib": "#f4c45c",
    "cardinal_red": "#dc1f2b", "cardinal_dark": "#9e121c", "cardinal_mask": "#1a1a1d", "cardinal_beak": "#f59a2c",
    "cardinal_legs": "#6b4a36",
    "deer_fur": "#b87c46", "deer_white": "#f6ead6", "deer_antler": "#ecdcb4",
    "lemur_grey": "#9c9ca4", "lemur_white": "#f5f5f1", "lemur_black": "#1f1f25", "lemur_eye": "#f5a623",
    "toucan_black": "#18181d", "toucan_throat": "#f7e49a", "toucan_beak": "#f58a16", "toucan_tip": "#c9331b",
    "toucan_ring": "#3aa3ea", "toucan_feet": "#5f7fa8",
    "cage_bar": "#5d6370", "cage_wood": "#8a5d34",
}


def part(name, mesh, position, scale, colour, rotation=None, shadow=True, palette="animal_"):
    """One primitive painted with a colour of the palette (material `<palette><colour>`)."""
    obj = {"name": name, "transform": {"position": position, "scale": scale}}
    if rotation:
        obj["transform"]["rotation"] = rotation
    renderer = {"type": "MeshRenderer", "mesh": mesh, "materials": ["material:" + palette + colour]}
    if not shadow:
        renderer["castShadow"] = False
    obj["components"] = [renderer]
    return obj


def pair(name, mesh, position, scale, colour, rotation=None, shadow=False):
    """A left and a right part, mirrored across x (a rotation's y and z turn the other way on the left)."""
    x, y, z = position
    out = []
    for side, sign in (("Left", -1), ("Right", 1)):
        rot = None
        if rotation:
            rot = [rotation[0], rotation[1] * sign, rotation[2] * sign]
        out.append(part(name + side, mesh, [x * sign, y, z], scale, colour, rot, shadow))
    return out


def legs(colour, x, z, height, width):
    """Four legs standing on the ground: the cylinder is two of its scale high."""
    return [part("Leg%s%s" % (end, side), "Cylinder", [sx * x, height / 2, ez * z], [width, height / 2, width], colour,
                 shadow=False)
            for end, ez in (("Front", 1), ("Back", -1)) for side, sx in (("Left", -1), ("Right", 1))]


def ringed_tail(start, segments, length, width, colours):
    """A tail curling from pointing back to pointing up, in rings of alternating colours."""
    import math
    out, (x, y, z) = [], start
    for k in range(segments):
        a = math.radians(90 * (k + 0.5) / segments)
        dy, dz = math.sin(a) * length, -math.cos(a) * length
        out.append(part("Tail%d" % k, "Cylinder", [x, round(y + dy / 2, 3), round(z + dz / 2, 3)],
                        [width, length / 2, width], colours[k % len(colours)], [round(math.degrees(a) - 90, 1), 0, 0],
                        shadow=k % 2 == 0))
        y, z = y + dy, z + dz
    return out


def animal_parts(kind):
    """The model of one kind: (its parts, the height of its back, where carried fragments stack, and of its top)."""
    if kind == "Bear":
        return [
            part("Body", "Sphere", [0, 0.62, 0], [0.86, 0.74, 1.12], "bear_fur"),
            *legs("bear_dark", 0.25, 0.3, 0.36, 0.26),
            part("Head", "Sphere", [0, 0.98, 0.55], [0.56, 0.54, 0.54], "bear_fur"),
            *pair("Ear", "Sphere", [0.2, 1.23, 0.5], [0.18, 0.18, 0.1], "bear_dark"),
            part("Muzzle", "Sphere", [0, 0.9, 0.8], [0.28, 0.22, 0.24], "bear_muzzle", shadow=False),
            part("Nose", "Sphere", [0, 0.95, 0.91], [0.11, 0.08, 0.07], "nose", shadow=False),
            *pair("Eye", "Sphere", [0.12, 1.05, 0.78], [0.07, 0.08, 0.05], "eye"),
            part("Tail", "Sphere", [0, 0.72, -0.56], [0.16, 0.16, 0.16], "bear_dark", shadow=False),
        ], 1.0, 1.3
    if kind == "Skunk":
        return [
            part("Body", "Sphere", [0, 0.38, 0], [0.52, 0.44, 0.8], "skunk_black"),
            part("Stripe", "Sphere", [0, 0.55, -0.02], [0.17, 0.16, 0.7], "skunk_white", shadow=False),
            *legs("skunk_black", 0.15, 0.2, 0.18, 0.12),
            part("Head", "Sphere", [0, 0.48, 0.42], [0.34, 0.3, 0.36], "skunk_black"),
            part("Blaze", "Sphere", [0, 0.6, 0.47], [0.08, 0.06, 0.24], "skunk_white", shadow=False),
            part("Snout", "Cone", [0, 0.44, 0.63], [0.14, 0.16, 0.14], "skunk_black", [90, 0, 0], shadow=False),
            part("Nose", "Sphere", [0, 0.44, 0.71], [0.05, 0.05, 0.05], "skunk_nose", shadow=False),
            *pair("Ear", "Sphere", [0.11, 0.64, 0.38], [0.09, 0.09, 0.06], "skunk_black"),
            *pair("Eye", "Sphere", [0.09, 0.53, 0.57], [0.05, 0.05, 0.04], "eye"),
            part("Tail", "Capsule", [0, 0.78, -0.44], [0.32, 0.34, 0.32], "skunk_black", [-30, 0, 0]),
            part("TailStripe", "Capsule", [0, 0.84, -0.5], [0.14, 0.32, 0.34], "skunk_white", [-30, 0, 0],
                 shadow=False),
        ], 0.62, 1.2
    if kind == "Mole":
        return [
            part("Body", "Sphere", [0, 0.27, 0], [0.56, 0.46, 0.86], "mole_fur"),
            part("Snout", "Cone", [0, 0.25, 0.56], [0.2, 0.3, 0.2], "mole_pink", [90, 0, 0], shadow=False),
            part("Nose", "Sphere", [0, 0.25, 0.71], [0.09, 0.09, 0.08], "mole_pink", shadow=False),
            *pair("Paw", "Sphere", [0.31, 0.12, 0.28], [0.26, 0.08, 0.22], "mole_pink", [0, 25, 0]),
            *pair("Foot", "Sphere", [0.2, 0.06, -0.3], [0.14, 0.06, 0.15], "mole_pink"),
            *pair("Eye", "Sphere", [0.12, 0.36, 0.38], [0.04, 0.04, 0.03], "eye"),
            part("Tail", "Cylinder", [0, 0.2, -0.46], [0.05, 0.08, 0.05], "mole_pink", [-70, 0, 0], shadow=False),
        ], 0.5, 0.5
    if kind == "Marten":
        return [
            part("Body", "Capsule", [0, 0.35, 0], [0.32, 0.42, 0.3], "marten_fur", [90, 0, 0]),
            *legs("marten_dark", 0.12, 0.25, 0.22, 0.1),
            part("Bib", "Sphere", [0, 0.4, 0.38], [0.22, 0.22, 0.16], "marten_bib", shadow=False),
            part("Head", "Sphere", [0, 0.52, 0.46], [0.28, 0.26, 0.3], "marten_fur"),
            part("Muzzle", "Cone", [0, 0.49, 0.64], [0.15, 0.16, 0.12], "marten_fur", [90, 0, 0], shadow=False),
            part("Nose", "Sphere", [0, 0.49, 0.72], [0.05, 0.05, 0.05], "nose", shadow=False),
            *pair("Ear", "Sphere", [0.1, 0.66, 0.42], [0.1, 0.1, 0.05], "marten_fur"),
            *pair("Eye", "Sphere", [0.08, 0.56, 0.59], [0.05, 0.05, 0.04], "eye"),
            part("Tail", "Capsule", [0, 0.44, -0.66], [0.2, 0.32, 0.2], "marten_dark", [-70, 0, 0]),
        ], 0.55, 0.8
    if kind == "Cardinal":
        return [
            part("Body", "Sphere", [0, 0.44, 0], [0.44, 0.52, 0.48], "cardinal_red"),
            part("Head", "Sphere", [0, 0.8, 0.08], [0.34, 0.34, 0.34], "cardinal_red"),
            part("Crest", "Cone", [0, 1.02, 0.0], [0.16, 0.28, 0.16], "cardinal_red", [-28, 0, 0]),
            part("Mask", "Sphere", [0, 0.76, 0.21], [0.24, 0.16, 0.12], "cardinal_mask", shadow=False),
            part("Beak", "Cone", [0, 0.78, 0.32], [0.13, 0.17, 0.13], "cardinal_beak", [90, 0, 0], shadow=False),
            *pair("Wing", "Sphere", [0.21, 0.46, -0.03], [0.1, 0.32, 0.36], "cardinal_dark"),
            part("Tail", "Box", [0, 0.3, -0.34], [0.17, 0.04, 0.36], "cardinal_dark", [-40, 0, 0]),
            *pair("Leg", "Cylinder", [0.08, 0.09, 0.04], [0.035, 0.09, 0.035], "cardinal_legs"),
        ], 0.72, 1.15
    if kind == "Deer":
        return [
            part("Body", "Capsule", [0, 0.82, 0], [0.42, 0.46, 0.42], "deer_fur", [90, 0, 0]),
            part("Belly", "Sphere", [0, 0.7, 0], [0.34, 0.2, 0.66], "deer_white", shadow=False),
            *legs("deer_fur", 0.14, 0.32, 0.66, 0.09),
            part("Neck", "Cylinder", [0, 1.12, 0.44], [0.17, 0.23, 0.17], "deer_fur", [30, 0, 0]),
            part("Head", "Sphere", [0, 1.37, 0.56], [0.25, 0.25, 0.3], "deer_fur"),
            part("Snout", "Sphere", [0, 1.32, 0.73], [0.15, 0.13, 0.17], "deer_fur", shadow=False),
            part("Nose", "Sphere", [0, 1.34, 0.81], [0.07, 0.06, 0.05], "nose", shadow=False),
            *pair("Eye", "Sphere", [0.1, 1.41, 0.66], [0.05, 0.05, 0.04], "eye"),
            *pair("Ear", "Sphere", [0.16, 1.46, 0.48], [0.17, 0.07, 0.05], "deer_fur", [0, 0, 20]),
            *pair("Antler", "Cylinder", [0.09, 1.6, 0.5], [0.04, 0.15, 0.04], "deer_antler", [0, 0, -20], shadow=True),
            *pair("AntlerTine", "Cylinder", [0.19, 1.7, 0.5], [0.035, 0.1, 0.035], "deer_antler", [0, 0, -60],
                  shadow=True),
            *pair("AntlerTip", "Cylinder", [0.16, 1.8, 0.53], [0.03, 0.09, 0.03], "deer_antler", [15, 0, -10],
                  shadow=True),
            part("Tail", "Sphere", [0, 0.98, -0.52], [0.13, 0.13, 0.1], "deer_white", shadow=False),
        ], 1.04, 1.9
    if kind == "Lemur":
        return [
            part("Body", "Sphere", [0, 0.42, 0], [0.36, 0.38, 0.62], "lemur_grey"),
            *legs("lemur_grey", 0.12, 0.18, 0.28, 0.09),
            part("Head", "Sphere", [0, 0.62, 0.36], [0.3, 0.28, 0.3], "lemur_white"),
            *pair("Patch", "Sphere", [0.075, 0.64, 0.48], [0.1, 0.1, 0.06], "lemur_black"),
            *pair("Eye", "Sphere", [0.08, 0.645, 0.51], [0.05, 0.05, 0.03], "lemur_eye"),
            part("Snout", "Cone", [0, 0.58, 0.55], [0.12, 0.12, 0.1], "lemur_black", [90, 0, 0], shadow=False),
            *pair("Ear", "Sphere", [0.12, 0.78, 0.32], [0.08, 0.1, 0.05], "lemur_grey"),
            *ringed_tail([0, 0.45, -0.28], 10, 0.11, 0.11, ["lemur_black", "lemur_white"]),
        ], 0.6, 1.5
    if kind == "Toucan":
        return [
            part("Body", "Sphere", [0, 0.46, 0], [0.42, 0.56, 0.44], "toucan_black"),
            part("Head", "Sphere", [0, 0.84, 0.05], [0.32, 0.32, 0.32], "toucan_black"),
            part("Throat", "Sphere", [0, 0.69, 0.14], [0.26, 0.24, 0.18], "toucan_throat", shadow=False),
            part("Beak", "Capsule", [0, 0.84, 0.38], [0.16, 0.22, 0.2], "toucan_beak", [90, 0, 0]),
            part("BeakTip", "Cone", [0, 0.82, 0.62], [0.14, 0.12, 0.16], "toucan_tip", [100, 0, 0], shadow=False),
            *pair("EyeRing", "Sphere", [0.13, 0.88, 0.12], [0.1, 0.1, 0.06], "toucan_ring"),
            *pair("Eye", "Sphere", [0.155, 0.88, 0.13], [0.04, 0.04, 0.04], "eye"),
            *pair("Wing", "Sphere", [0.2, 0.46, -0.03], [0.1, 0.36, 0.34], "toucan_black"),
            part("Tail", "Box", [0, 0.26, -0.3], [0.18, 0.04, 0.32], "toucan_black", [-30, 0, 0]),
            *pair("Leg", "Cylinder", [0.08, 0.09, 0.04], [0.04, 0.09, 0.04], "toucan_feet"),
        ], 0.76, 1.05
    raise SystemExit("no model for animal %r" % kind)


# The kinds in their order (their value in scene data); birds hop, the others trot.
ANIMALS = ["Bear", "Skunk", "Mole", "Marten", "Cardinal", "Deer", "Lemur", "Toucan"]
BIRDS = {"Cardinal", "Toucan"}


def animal_template_name(kind):
    return "animal_" + kind.lower()


CAGE_SIZE = 2.1  # width and depth of a cage, wide enough for the longest animal (the deer)


def cage_object(top):
    """Bars of primitives around the animal on a wooden base: the player sees the animal inside."""
    h, half, bars = top, CAGE_SIZE / 2, 5
    low = -ANIMAL_ROOT_HEIGHT
    children = [part("Base", "Box", [0, low + 0.05, 0], [CAGE_SIZE + 0.1, 0.1, CAGE_SIZE + 0.1], "cage_wood",
                     shadow=False),
                # An open frame on top, with two cross bars: the camera looks down into the cage.
                *[part("Rim" + name, "Box", [x, low + h, z], size, "cage_wood")
                  for name, x, z, size in (("North", 0, half, [CAGE_SIZE + 0.1, 0.08, 0.1]),
                                           ("South", 0, -half, [CAGE_SIZE + 0.1, 0.08, 0.1]),
                                           ("West", -half, 0, [0.1, 0.08, CAGE_SIZE]),
                                           ("East", half, 0, [0.1, 0.08, CAGE_SIZE]))],
                *[part("Cross%d" % i, "Box", [0, low + h, z], [CAGE_SIZE, 0.05, 0.05], "cage_bar", shadow=False)
                  for i, z in enumerate((-half / 3, half / 3))]]
    for i in range(bars):
        t = round(-half + CAGE_SIZE * i / (bars - 1), 3)
        for name, x, z in (("North", t, half), ("South", t, -half), ("West", -half, t), ("East", half, t)):
            if name in ("West", "East") and i in (0, bars - 1):
                continue  # the corners have their bar from the north and south sides
            children.append(part("Bar%s%d" % (name, i), "Cylinder", [x, round(low + h / 2, 3), z],
                                 [0.06, round(h / 2, 3), 0.06], "cage_bar", shadow=i % 2 == 0))
    return {"id": "cage", "name": "Cage", "children": children}


def animal_template(kind):
    parts, back, top = animal_parts(kind)
    gait = ({"amplitude": 0.12, "frequency": 3.2, "leanAngle": 0} if kind in BIRDS else
            {"amplitude": 0.05, "frequency": 3.6, "leanAngle": 3})
    low, k = -ANIMAL_ROOT_HEIGHT, ANIMAL_SCALE
    return {
        "comment": "A %s, written by scripts/gen_levels.py: its trigger volume (what the miner walks into to free "
                   "it), the animal's work, walks and fragment bag, the animator whose bool \"move\" makes its model "
                   "bob along, its cage, the point on its back where it carries fragments, and a model of primitives."
                   % kind.lower(),
        "id": "animal", "name": kind, "layer": "Pet", "tag": "Pet",
        "transform": {"position": [0, ANIMAL_ROOT_HEIGHT, 0]},
        "components": [
            {"type": "SphereCollider", "center": [0, round(0.45 * k + low, 3), 0], "radius": 0.9, "isTrigger": True},
            {"type": "Animator"},
            # The template's saleAll is false, so the safari's copies of it are sent wandering.
            {"type": "PetFunction", "_selectMyPetType": kind, "_jaula": "@cage", "_layerMask": ["Drop"],
             "radiusOfSphereCollider": 9, "saleAll": False},
            {"type": "PetMovement", "_animator": "@animal/Animator", "_durationToWalk": 1.2,
             "_durationToRotate": 0.25},
            {"type": "PetRockBag", "BagTransform": "@bagPoint", "_spacesInBagOfPet": 3},
        ],
        "children": [
            cage_object(round(top * k + 0.25, 2)),
            {"id": "bagPoint", "name": "BagPoint", "transform": {"position": [0, round(back * k + low + 0.08, 3), -0.1]}},
            {"id": "model", "name": "Model", "transform": {"position": [0, low, 0], "scale": k},
             "components": [dict(type="WalkBob", animator="@animal/Animator", moveParameter="move", fullSpeed=1,
                                 response=0.08, **gait)],
             "children": parts},
        ],
    }


def animal_templates():
    return {animal_template_name(kind): animal_template(kind) for kind in ANIMALS}


def animal_materials():
    return {"animal_" + name: {"color": colour} for name, colour in ANIMAL_COLOURS.items()}


# --- the safari: a fenced meadow where freed animals wander, and its panel ------------------------------------
# The meadow's root holds the manager (collected kinds, the copies made at start, the pet at work) and the trigger
# that opens the panel; its waypoints are where the animals walk and, entry i, where the copy of animal i appears.

SAFARI_SIZE = [6.0, 6.0]  # width (x) and depth (z) of the meadow inside its fence
SAFARI_GAP = 2.4          # the opening in the fence on the side facing the level

# Each kind's panel entry: the icon's main colour, a second colour and its caption.
SAFARI_ENTRIES = {
    "Bear": ("#8b5a2b", "#dcb58a", "BEAR"), "Skunk": ("#26272e", "#f3f3ee", "SKUNK"),
    "Mole": ("#4e4653", "#f19aa6", "MOLE"), "Marten": ("#a35a26", "#f4c45c", "MARTEN"),
    "Cardinal": ("#dc1f2b", "#1a1a1d", "CARDINAL"), "Deer": ("#b87c46", "#ecdcb4", "DEER"),
    "Lemur": ("#9c9ca4", "#1f1f25", "LEMUR"), "Toucan": ("#18181d", "#f58a16", "TOUCAN"),
}
SAFARI_UI_FIELDS = {"Bear": "_UIBeer", "Skunk": "_UISkunk", "Mole": "_UIMole", "Marten": "_UIMarten",
                    "Cardinal": "_UICardinal", "Deer": "_UIDeer", "Lemur": "_UILemur", "Toucan": "_UIToucan"}


def safari_waypoints():
    """Eight points spread over the meadow, a ring around its middle."""
    w, d = SAFARI_SIZE[0] / 2 - 1.1, SAFARI_SIZE[1] / 2 - 1.1
    spots = [(-w, -d), (0, -d), (w, -d), (w, 0), (w, d), (0, d), (-w, d), (-w, 0)]
    return [{"id": "waypoint%d" % i, "name": "Waypoint%d" % i, "transform": {"position": [round(x, 2), 0, round(z, 2)]}}
            for i, (x, z) in enumerate(spots)]


def safari_fence(opening):
    """Posts and two rails on each side, a wall for the miner, with a gap in the middle of the `opening` side."""
    (w, d), h = SAFARI_SIZE, 0.9
    sides = {"North": (0, d / 2, w, 0), "South": (0, -d / 2, w, 0), "West": (-w / 2, 0, d, 90), "East": (w / 2, 0, d, 90)}
    out = []
    for side, (x, z, length, yaw) in sides.items():
        pieces = [(x, z, length)]
        if side == opening:
            piece = (length - SAFARI_GAP) / 2
            off = (SAFARI_GAP + piece) / 2
            pieces = [(x + (off if yaw == 0 else 0), z + (0 if yaw == 0 else off), piece),
                      (x - (off if yaw == 0 else 0), z - (0 if yaw == 0 else off), piece)]
        for n, (px, pz, plen) in enumerate(pieces):
            posts = max(2, int(round(plen / 1.2)) + 1)
            visual = [part("Post%d" % i, "Cylinder", [round(-plen / 2 + plen * i / (posts - 1), 3), h / 2, 0],
                           [0.14, h / 2, 0.14], "post", palette="safari_") for i in range(posts)]
            visual += [part("Rail%s" % name, "Box", [0, y, 0], [plen, 0.09, 0.06], "rail", shadow=name == "Top",
                            palette="safari_")
                       for name, y in (("Top", h - 0.12), ("Low", h * 0.4))]
            out.append({"name": "Fence%s%d" % (side, n), "layer": "Wall",
                        "transform": {"position": [round(px, 3), 0, round(pz, 3)], "rotation": [0, yaw, 0]},
                        "components": [{"type": "BoxCollider", "center": [0, h / 2, 0], "size": [plen, h, 0.2]}],
                        "children": visual})
    return out


def safari_template():
    (w, d) = SAFARI_SIZE
    flowers = [(-1.9, 0.6, "flower_a"), (1.6, -1.3, "flower_b"), (0.5, 1.9, "flower_a"), (-0.9, -2.1, "flower_b"),
               (2.2, 1.7, "flower_c"), (-2.3, -0.9, "flower_c")]
    return {
        "comment": "The safari, written by scripts/gen_levels.py: a fenced meadow whose trigger opens the safari "
                   "panel, the manager that makes a copy of each collected kind at its waypoint and keeps the pet at "
                   "work, and the waypoints the animals wander between. Scenes set the panel's eight entries and "
                   "turn the fence's opening towards the level.",
        "id": "safari", "name": "Safari", "layer": "Trigger",
        "components": [
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [w - 0.3, 2, d - 0.3], "isTrigger": True},
            {"type": "Safari"},
            {"type": "SafariManager", "_pointsToWalk": ["@waypoint%d" % i for i in range(len(ANIMALS))],
             "Animals": ["template:" + animal_template_name(k) for k in ANIMALS],
             "AnimalsCollected": [False] * len(ANIMALS)},
        ],
        "children": [
            {"name": "Meadow", "transform": {"position": [0, 0.01, 0], "scale": [w, 0.02, d]},
             "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:safari_meadow"],
                             "castShadow": False}]},
            *[part("Flower%d" % i, "Sphere", [x, 0.08, z], [0.22, 0.12, 0.22], colour, shadow=False,
                   palette="safari_") for i, (x, z, colour) in enumerate(flowers)],
            {"name": "Waypoints", "children": safari_waypoints()},
        ],
    }


def safari_panel_object():
    """The safari panel: a card per kind (shown for the kinds freed in this level), each putting its animal to work;
    the shown cards close up in centred rows."""
    cards = []
    for kind in ANIMALS:
        main, accent, caption = SAFARI_ENTRIES[kind]
        cards.append({
            "id": "safariEntry" + kind, "name": "Entry" + kind, "layer": "UI", "active": False,
            "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[220, 164]),
                           {"type": "Image", "color": "#ffffff26", "cornerRadius": 30},
                           {"type": "Button", "onClick": [{"target": "@safariEntry%s/PetScrol" % kind,
                                                           "method": "ChangePetHelper"}]},
                           {"type": "PetScrol"},
                           {"type": "AudioSource", "volume": 0.8},
                           {"type": "PressPop", "pressSound": "clip:click"}],
            "children": [
                {"name": "Icon", "layer": "UI",
                 "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -14],
                                     sizeDelta=[92, 92]),
                                {"type": "Image", "color": main, "cornerRadius": 46, "raycastTarget": False}],
                 "children": [
                     {"name": "Mark", "layer": "UI",
                      "components": [rect(anchoredPosition=[0, -13], sizeDelta=[42, 28]),
                                     {"type": "Image", "color": accent, "cornerRadius": 14, "raycastTarget": False}]}]},
                label("Name", caption, 34, anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 10],
                      sizeDelta=[0, 46])]})
    return {"id": "safariPanel", "name": "SafariPanel", "layer": "UI", "active": False,
            "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 80],
                                sizeDelta=[990, 500]),
                           {"type": "Image", "color": "#1e2430e6", "cornerRadius": 48}],
            "children": [label("Heading", "SAFARI", 56, anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                               anchoredPosition=[0, -20], sizeDelta=[0, 66]),
                         label("Hint", "free an animal, then tap it here to put it to work", 32, colour="#c9d3e6",
                               bold=False, anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 18],
                               sizeDelta=[0, 42]),
                         {"name": "Entries", "layer": "UI",
                          "components": [rect(**STRETCH),
                                         {"type": "GridLayout", "columns": 4, "cellSize": [220, 164],
                                          "spacing": [16, 12], "firstRow": [0, -104]}],
                          "children": cards}]}


def safari_hud_overrides():
    """The HUD copy's panel entries, named for the level's safari."""
    return {"safariEntry" + k: {"id": "safariEntry" + k} for k in ANIMALS}


def safari_objects(level):
    x, z = level["safari"]["at"]
    fence = safari_fence(level["safari"]["opening"])
    entries = {SAFARI_UI_FIELDS[k]: "@safariEntry" + k for k in ANIMALS}
    return [{"template": "template:safari", "transform": {"position": [x, 0, z]},
             "components": [dict(type="SafariManager", **entries)],
             "children": fence}]


def safari_materials():
    return {"safari_meadow": {"color": "#8fd16a", "texture": {"kind": "checker", "tiling": [6, 6], "color": "#84c65f"}},
            "safari_post": {"color": "#9b6a3c"}, "safari_rail": {"color": "#c58f55"},
            "safari_flower_a": {"color": "#ffe04a"}, "safari_flower_b": {"color": "#ff8fb8"},
            "safari_flower_c": {"color": "#ffffff"}}


# --- drops: fragment and gem templates, the pools that hand them out ------------------------------------------

def fragment_template(colour):
    """A small rock chip of the tile's colour; its bag copy is the shared fragment item, painted by the bag."""
    return {
        "comment": "A %s rock fragment a broken tile throws out (pooled; written by scripts/gen_levels.py)." % colour,
        "id": "frag", "name": "Fragment" + colour, "layer": "Drop", "tag": "Fragment",
        "components": [
            {"type": "SphereCollider", "radius": 1.3, "isTrigger": True},
            {"type": "TileFrag", "_myRepresentationInBag": "template:fragment_item", "_price": FRAGMENT_PRICE,
             "render": "@model/MeshRenderer"},
            {"type": "TileFragMovement", "_velocity": 12, "_altura": 0.3},
        ],
        "children": [{"id": "model", "name": "Model", "transform": {"rotation": [0, 30, 0], "scale": [0.55, 0.4, 0.55]},
                      "components": [{"type": "MeshRenderer", "mesh": "Octahedron",
                                      "materials": ["material:" + tile_material(colour, 1)]}]}],
    }


def gem_template(kind):
    gem = GEMS[kind]
    return {
        "comment": "A %s gem a broken tile may throw out (pooled; written by scripts/gen_levels.py)." % kind,
        "id": "gem", "name": "Gem" + kind, "layer": "Drop", "tag": "Gem",
        "components": [
            {"type": "SphereCollider", "radius": 1.2, "isTrigger": True},
            {"type": "Gem", "_price": gem["price"], "gemToStore": "template:gem_token", "_renderer": "@model/MeshRenderer",
             "SelectmyGemType": kind},
            {"type": "TileFragMovement", "_velocity": 25, "_altura": 0.55},
        ],
        "children": [{"id": "model", "name": "Model", "transform": {"rotation": [0, 45, 0], "scale": gem["scale"]},
                      "components": [{"type": "MeshRenderer", "mesh": gem["mesh"],
                                      "materials": ["material:gem_" + kind.lower()]}]}],
    }


def gem_token_template():
    return {
        "comment": "A gem token carried in the gem bag: the gem paints it and gives it its kind and price "
                   "(written by scripts/gen_levels.py).",
        "id": "token", "name": "GemToken", "layer": "Fragment", "tag": "Gem",
        "transform": {"scale": [0.4, 0.5, 0.4]},
        "components": [
            {"type": "MeshRenderer", "mesh": "Octahedron"},
            {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True},
            {"type": "TypeGem"},
            {"type": "FragmentSell", "_velocityToGoPoint": 3, "_renderer": "@token/MeshRenderer"},
        ],
    }


def pools_template():
    """SpawnManager with a pool per fragment colour and GemManager with a pool per gem kind, below the ground
    (the gem pools warm up at their own place)."""
    frag_pools = [{"id": "pool" + c, "name": "FragmentPool" + c,
                   "components": [{"type": "SpawnManagerBase", "_tileFragPrefab": "template:fragment_" + c.lower()}]}
                  for c in COLOURS]
    gem_pools = [{"id": "gemPool" + k, "name": "GemPool" + k,
                  "components": [{"type": "GemManagerBase", "_tileFragPrefab": "template:gem_" + k.lower(),
                                  "CountPool": 3}]}
                 for k in GEMS]
    spawn = {"type": "SpawnManager"}
    spawn.update({"_spawn" + c: "@pool%s/SpawnManagerBase" % c for c in COLOURS})
    gems = {"type": "GemManager"}
    gems.update({GEMS[k]["pool"]: "@gemPool%s/GemManagerBase" % k for k in GEMS})
    return {"comment": "A level's fragment and gem pools, written by scripts/gen_levels.py.",
            "name": "Pools", "transform": {"position": [0, -3, 0]}, "components": [spawn, gems],
            "children": frag_pools + gem_pools}


def upgrade_area_template():
    return {"comment": "The pad the miner stands on to open the upgrade panel, written by scripts/gen_levels.py; "
                       "scenes place it.",
            "name": "UpgradeArea", "layer": "Trigger",
            "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3], "isTrigger": True},
                           {"type": "UpgradeArea"}],
            "children": [
                {"name": "Pad", "transform": {"position": [0, 0.03, 0], "scale": [3, 0.06, 3]},
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:upgrade_pad"],
                                 "castShadow": False}]},
                {"name": "Arrow", "transform": {"position": [0, 0.07, 0.2], "scale": [0.5, 0.04, 1.4]},
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:upgrade_mark"],
                                 "castShadow": False}]},
                {"name": "ArrowHead", "transform": {"position": [0, 0.07, 1.0], "rotation": [0, 45, 0],
                                                    "scale": [0.9, 0.04, 0.9]},
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:upgrade_mark"],
                                 "castShadow": False}]}]}


# Sale area: the pad takes fragments out of the bag; they glide to the sale point inside the money area beside it
# and become coins at the spawn points around it, close enough that coins notice a miner on the pad.
SALE_POINT = [2.6, 1.0, 0]
COIN_SPAWNS = [[1.9, 0.6, -1.4], [1.9, 0.6, 1.4], [3.3, 0.6, -1.4], [3.3, 0.6, 1.4]]


def sale_area_template():
    money = {"id": "moneyArea", "name": "MoneyArea", "layer": "Trigger",
             "transform": {"position": [SALE_POINT[0], 0, SALE_POINT[2]]},
             "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [1.6, 2, 1.6], "isTrigger": True},
                            {"type": "MoneyArea", "_money": "template:coin",
                             "_moneySpawnPoint": ["@coinSpawn%d" % i for i in range(len(COIN_SPAWNS))]}],
             "children": [{"name": "MoneyPad", "transform": {"position": [0, 0.03, 0], "scale": [1.6, 0.06, 1.6]},
                           "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:money_pad"],
                                           "castShadow": False}]}]}
    spawns = [{"id": "coinSpawn%d" % i, "name": "CoinSpawn%d" % i, "transform": {"position": p}}
              for i, p in enumerate(COIN_SPAWNS)]
    return {"comment": "The sale area, written by scripts/gen_levels.py; scenes place it. The pad empties the rock "
                       "bag one fragment at a time; fragments glide to the sale point in the money area and become "
                       "coins.",
            "name": "SaleArea", "layer": "Trigger",
            "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3], "isTrigger": True},
                           {"type": "SaleUpgrade", "_myPSellPoint": "@sellPoint", "TimeRate": 0.25},
                           {"type": "AudioSource", "clip": "clip:sale", "volume": 0.5}],
            "children": [
                {"name": "Pad", "transform": {"position": [0, 0.03, 0], "scale": [3, 0.06, 3]},
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:sale_pad"],
                                 "castShadow": False}]},
                {"id": "sellPoint", "name": "SellPoint", "transform": {"position": SALE_POINT}},
                money] + spawns}


BELT_SCALE = [1.6, 0.08, 1.5]  # width, thickness, length at belt level 1; the upgrade multiplies the length


def belt_template():
    # The belt starts at its object and runs along +z, so a longer belt grows away from the sale pad it leads to.
    return {"comment": "The belt by the sale area, written by scripts/gen_levels.py; scenes place its start. The "
                       "belt-length upgrade stretches it; on it the miner walks at twice the speed.",
            "name": "Belt", "layer": "Trigger", "transform": {"scale": BELT_SCALE},
            "components": [{"type": "BoxCollider", "center": [0, 10, 0.5], "size": [1, 20, 1], "isTrigger": True},
                           {"type": "Animator"},
                           {"type": "Belt", "_meshRenderer": "@surface/MeshRenderer"}],
            "children": [{"id": "surface", "name": "Surface", "transform": {"position": [0, 0.5, 0.5]},
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "castShadow": False,
                                          "materials": ["material:belt_side", "material:belt_stripes"]},
                                         {"type": "ScrollTexture", "material": 1, "speed": [0, 0.8]}]}]}


def coin_template():
    return {"comment": "A coin from a sold fragment, written by scripts/gen_levels.py: it waits until the miner comes "
                       "near, flies to them and is credited on touch; the money area gives it its value.",
            "name": "Coin", "layer": "Pickup", "tag": "Coin",
            "components": [{"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 4.5, "isTrigger": True},
                           {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.35},
                           {"type": "MoneyProperties", "_velocity": 6}],
            "children": [{"name": "Model", "transform": {"position": [0, 0.3, 0]},
                          "components": [{"type": "Spin", "degreesPerSecond": 240}],
                          "children": [{"name": "Disc", "transform": {"rotation": [90, 0, 0], "scale": [0.6, 0.08, 0.6]},
                                        "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                                                        "materials": ["material:coin_gold"]}]}]}]}


# Gem trade: the miner stands on the pad; while the gem shop is locked, money goes into it in portions until the
# deposits reach the price (the display over the counter shows what is missing and a bar of what is paid); once
# unlocked, the gem tokens fly from the bag to the sale point over the counter behind the pad and are sold there.
GEM_TRADE = {"price": 100, "portion": 10, "interval": 0.5, "tokenRate": 0.4}
GEM_PAD = [2.6, 2.6]
GEM_COUNTER_Z = 1.9  # the counter stands behind the pad (away from the camera), so the display never hides the miner


def gem_trade_template():
    w, d = GEM_PAD
    z = GEM_COUNTER_Z

    def ui(name, placement, *components, children=(), ident=None):
        obj = {"name": name, "layer": "UI", "components": [rect(**placement)] + list(components)}
        if ident:
            obj["id"] = ident
        if children:
            obj["children"] = list(children)
        return obj

    def image(colour, radius, **more):
        c = {"type": "Image", "color": colour, "cornerRadius": radius, "raycastTarget": False}
        c.update(more)
        return c

    centre = {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5]}
    display = {
        "id": "gemShop", "name": "CanvasGemShop", "layer": "UI", "transform": {"position": [0, 3.5, z]},
        "components": [{"type": "Canvas", "mode": "World", "referenceResolution": [320, 200], "worldScale": 0.0085}],
        "children": [
            ui("Plate", STRETCH, image("#2a1f45d8", 36)),
            label("Title", "GEM SHOP", 40, colour="#e4d2ff", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                  anchoredPosition=[0, -10], sizeDelta=[0, 50]),
            ui("Coin", dict(centre, anchoredPosition=[-62, 4], sizeDelta=[58, 58]), image("#f5c542", 29),
               children=[label("Sign", "$", 42, colour="#8a5a00")]),
            label("Missing", "00", 76, "gemShopMissing", **dict(centre, anchoredPosition=[34, 4], sizeDelta=[150, 84])),
            ui("Bar", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 18],
                       "sizeDelta": [272, 36]}, image("#140e24", 18),
               children=[ui("Fill", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]},
                            image("#b57cff", 13, fillMethod="Horizontal", fillAmount=0), ident="gemShopFill")])]}
    counter = {"name": "Counter", "layer": "Wall", "transform": {"position": [0, 0.6, z]},
               "components": [{"type": "BoxCollider", "size": [w, 1.2, 0.9]}],
               "children": [
                   {"name": "Body", "transform": {"scale": [w, 1.2, 0.9]},
                    "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:gem_counter"]}]},
                   {"name": "Top", "transform": {"position": [0, 0.63, 0], "scale": [w + 0.1, 0.06, 1.0]},
                    "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:gem_counter_top"]}]},
                   {"name": "Gem", "transform": {"position": [0, 1.05, 0]},
                    "components": [{"type": "Spin", "degreesPerSecond": 90}],
                    "children": [{"name": "Model", "transform": {"scale": [0.45, 0.65, 0.45]},
                                  "components": [{"type": "MeshRenderer", "mesh": "Octahedron",
                                                  "materials": ["material:gem_rubi"]}]}]}]}
    sale = {"id": "gemSale", "name": "GemSalePoint", "layer": "Trigger", "transform": {"position": [0, 1.4, z]},
            "components": [{"type": "BoxCollider", "size": [w - 0.2, 1.2, 1.1], "isTrigger": True},
                           {"type": "SaleGem"}]}
    arrow = {"id": "gemArrow", "name": "Arrow", "transform": {"position": [0, 2.2, -0.3]},
             "components": [{"type": "Spin", "degreesPerSecond": 120}],
             "children": [{"name": "Head", "transform": {"rotation": [180, 0, 0], "scale": [0.55, 1.1, 0.55]},
                           "components": [{"type": "MeshRenderer", "mesh": "Cone",
                                           "materials": ["material:upgrade_mark"], "castShadow": False}]}]}
    return {"comment": "The gem trade point, written by scripts/gen_levels.py; scenes place it. Standing on the pad "
                       "pays money into the locked gem shop; once unlocked, gem tokens fly from the bag to the gem "
                       "sale point over the counter and are sold.",
            "name": "GemTrade", "layer": "Trigger",
            "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [w, 2, d], "isTrigger": True},
                           {"type": "GemTrade", "_myPriceToUnlock": GEM_TRADE["price"],
                            "_coinPerTime": GEM_TRADE["portion"], "_timeBetweenDiscount": GEM_TRADE["interval"],
                            "_myPSellPoint": "@gemSale", "TimeRate": GEM_TRADE["tokenRate"],
                            "_valueTxt": "@gemShopMissing/Text", "_progressBar": "@gemShopFill/Image",
                            "CanvasGemShop": "@gemShop", "Arrow": "@gemArrow"},
                           {"type": "AudioSource", "clip": "clip:coin", "volume": 0.5}],
            "children": [
                {"name": "Pad", "transform": {"position": [0, 0.03, 0], "scale": [w, 0.06, d]},
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:gem_trade_pad"],
                                 "castShadow": False}]},
                counter, sale, display, arrow]}


# --- the economy's HUD: money, progress, gem rows and the upgrade panel -----------------------------------------

def rect(**kw):
    c = {"type": "RectTransform"}
    c.update(kw)
    return c


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
PLATE = "#1e2430b0"


def label(name, text, size, ident=None, colour="#ffffff", bold=True, **placement):
    obj = {"name": name, "layer": "UI",
           "components": [rect(**(placement or STRETCH)),
                          {"type": "Text", "text": text, "fontSize": size, "bold": bold, "color": colour,
                           "alignment": "Center"}]}
    if ident:
        obj["id"] = ident
    return obj


def economy_hud_objects():
    money = {"id": "moneyPlate", "name": "MoneyPlate", "layer": "UI",
             "components": [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[24, -50],
                                 sizeDelta=[296, 110]),
                            {"type": "Image", "color": PLATE, "cornerRadius": 40, "raycastTarget": False}],
             "children": [
                 {"name": "Coin", "layer": "UI",
                  "components": [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[18, 0],
                                      sizeDelta=[78, 78]),
                                 {"type": "Image", "color": "#f5c542", "cornerRadius": 39, "raycastTarget": False}],
                  "children": [label("Sign", "$", 56, colour="#8a5a00")]},
                 label("MoneyText", "000", 66, "moneyText", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-100, 0],
                       anchoredPosition=[50, 0])]}
    progress = {"id": "progress", "name": "Progress", "layer": "UI",
                "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -176],
                                    sizeDelta=[420, 44]),
                               {"type": "Image", "color": PLATE, "cornerRadius": 22, "raycastTarget": False}],
                "children": [
                    {"id": "progressFill", "name": "Fill", "layer": "UI",
                     "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-14, -14]),
                                    {"type": "Image", "color": "#7bd35a", "cornerRadius": 15, "fillMethod": "Horizontal",
                                     "fillAmount": 0, "raycastTarget": False}]}]}
    rows = []
    for i, kind in enumerate(GEMS):
        rows.append({"id": "gemRow" + kind, "name": "GemRow" + kind, "layer": "UI", "active": False,
                     "components": [rect(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-110, -330 - 70 * i],
                                         sizeDelta=[180, 60]),
                                    {"type": "Image", "color": PLATE, "cornerRadius": 30, "raycastTarget": False}],
                     "children": [
                         {"name": "Icon", "layer": "UI",
                          "components": [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5],
                                              anchoredPosition=[10, 0], sizeDelta=[44, 44]),
                                         {"type": "Image", "color": GEMS[kind]["color"], "cornerRadius": 10,
                                          "raycastTarget": False}]},
                         label("Count", "0", 44, "gemCount" + kind, anchorMin=[0, 0], anchorMax=[1, 1],
                               sizeDelta=[-60, 0], anchoredPosition=[30, 0])]})
    return [money, progress] + rows


UPGRADES = [("Bomb", "BOMB", "bomb power"), ("Bag", "BAG", "bag space"), ("Belt", "BELT", "belt length")]


def upgrade_panel_object():
    columns = []
    for i, (key, title, what) in enumerate(UPGRADES):
        columns.append({
            "name": "Upgrade" + key, "layer": "UI",
            "components": [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1],
                                anchoredPosition=[-315 + 315 * i, -120], sizeDelta=[290, 400]),
                           {"type": "Image", "color": "#ffffff22", "cornerRadius": 32, "raycastTarget": False}],
            "children": [
                label("Title", title, 56, anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -24],
                      sizeDelta=[0, 64]),
                label("What", what, 32, colour="#c9d3e6", bold=False, anchorMin=[0, 1], anchorMax=[1, 1],
                      pivot=[0.5, 1], anchoredPosition=[0, -94], sizeDelta=[0, 40]),
                label("Level", "LEVEL 1", 44, "upgradeLevel" + key, colour="#ffe27a", anchorMin=[0, 1], anchorMax=[1, 1],
                      pivot=[0.5, 1], anchoredPosition=[0, -160], sizeDelta=[0, 56]),
                {"id": "upgradeButton" + key, "name": "Button", "layer": "UI",
                 "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 26],
                                     sizeDelta=[250, 124]),
                                {"type": "Image", "color": "#3fa34d", "cornerRadius": 34},
                                {"type": "Button",
                                 "onClick": [{"target": "@hud/UIManager", "method": "Upgrade%sUI" % key}]}],
                 "children": [
                     {"name": "Coin", "layer": "UI",
                      "components": [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5],
                                          anchoredPosition=[22, 0], sizeDelta=[56, 56]),
                                     {"type": "Image", "color": "#f5c542", "cornerRadius": 28, "raycastTarget": False}]},
                     label("Price", "000", 58, "upgradePrice" + key, anchorMin=[0, 0], anchorMax=[1, 1],
                           sizeDelta=[-70, 0], anchoredPosition=[35, 0])]},
                {"id": "upgradeMark" + key, "name": "Mark", "layer": "UI",
                 "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[118, 146],
                                     sizeDelta=[52, 52]),
                                {"type": "Image", "color": "#ffd23f", "cornerRadius": 26, "raycastTarget": False}]}]})
    return {"id": "upgradePanel", "name": "UpgradePanel", "layer": "UI", "active": False,
            "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 80],
                                sizeDelta=[990, 560]),
                           {"type": "Image", "color": "#1e2430e6", "cornerRadius": 48}],
            "children": [label("Heading", "UPGRADES", 60, anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                               anchoredPosition=[0, -28], sizeDelta=[0, 72])] + columns}


def ui_manager_component():
    ui = {"type": "UIManager", "_upgradePanel": "@upgradePanel", "_uiSafari": "@safariPanel",
          "_moneyText": "@moneyText/Text",
          "_progressBar": "@progressFill/Image",
          "_listOfGemsHud": ["@gemRow%s/RectTransform" % k for k in GEMS]}
    for key, field in [("Bomb", "bomb"), ("Bag", "bag"), ("Belt", "belt")]:
        ui["_%sUpdateValue" % field] = "@upgradePrice%s/Text" % key
        ui["_%sUpdateLevel" % field] = "@upgradeLevel%s/Text" % key
        ui["_upgrade" + key] = "@upgradeButton%s/Button" % key
        ui["_up" + key] = "@upgradeMark%s/Image" % key
    for kind, field in [("Topazio", "Topazio"), ("Esmeralda", "Emerald"), ("Rubi", "Ruby"), ("Diamante", "Diamond")]:
        ui["_count" + field] = "@gemCount%s/Text" % kind
    ui.update(HELPER_PANEL_FIELDS)
    return ui


# --- the helper worker: where it stands locked, what it costs, and its purchase panel ------------------------------
# Per level: where the helper stands (x, z) and its price. It stands beside the factory; the price is within
# what the level's own tiles sell for, so a player who sells what they mine can hire it there.
HELPERS = {
    "Level1": {"at": [-10.1, -5.4], "price": 50},
    "Level2": {"at": [-13, -5.6], "price": 80},
}
# Where the helper waits for bombs, from the factory's origin: inside the loading pad, beside the spot the miner
# takes in its middle.
HELPER_FACTORY_POINT = [-0.8, 0, 0.9]


def helper_objects(level):
    helper = HELPERS[level["scene"]]
    x, z = helper["at"]
    fx, fz = level["factory"]
    ox, oy, oz = HELPER_FACTORY_POINT
    return [{"id": "helperFactoryPoint", "name": "HelperFactoryPoint", "transform": {"position": [fx + ox, oy, fz + oz]}},
            {"id": "helper", "template": "template:helper", "name": "Helper",
             "transform": {"position": [x, 0, z], "rotation": [0, 150, 0]},
             "components": [{"type": "HelperMovement", "_positionOfFaricBomb": "@helperFactoryPoint"}]}]


HELPER_PANEL_FIELDS = {"_uiActiveHelper": "@helperPanel", "_helperButton": "@helperButton/Button",
                       "_priceText": "@helperPriceText/Text"}


def helper_hud_fields(level):
    """The level's side of the panel: the price and the helper that the purchase hires."""
    return {"type": "UIManager", "_helperPrice": HELPERS[level["scene"]]["price"], "_theHelper": "@helper/HelperFunction"}


def helper_panel_object():
    return {"id": "helperPanel", "name": "HelperPanel", "layer": "UI", "active": False,
            "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 80],
                                sizeDelta=[760, 470]),
                           {"type": "Image", "color": "#1e2430e6", "cornerRadius": 48}],
            "children": [
                label("Heading", "HELPER", 60, anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                      anchoredPosition=[0, -28], sizeDelta=[0, 72]),
                label("What", "fetches bombs and mines by itself", 36, colour="#c9d3e6", bold=False, anchorMin=[0, 1],
                      anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -112], sizeDelta=[0, 44]),
                label("Note", "for this level", 32, colour="#ffe27a", bold=False, anchorMin=[0, 1], anchorMax=[1, 1],
                      pivot=[0.5, 1], anchoredPosition=[0, -162], sizeDelta=[0, 40]),
                {"id": "helperButton", "name": "HelperButton", "layer": "UI",
                 "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 40],
                                     sizeDelta=[400, 140]),
                                {"type": "Image", "color": "#3fa34d", "cornerRadius": 40},
                                {"type": "Button", "onClick": [{"target": "@hud/UIManager", "method": "BuyHelper"}]},
                                {"type": "AudioSource", "volume": 0.8},
                                {"type": "PressPop", "pressSound": "clip:click"}],
                 "children": [
                     label("Hire", "HIRE", 52, anchorMin=[0, 0], anchorMax=[0.45, 1], sizeDelta=[0, 0]),
                     {"name": "Coin", "layer": "UI",
                      "components": [rect(anchorMin=[0.45, 0.5], anchorMax=[0.45, 0.5], pivot=[0, 0.5],
                                          anchoredPosition=[0, 0], sizeDelta=[56, 56]),
                                     {"type": "Image", "color": "#f5c542", "cornerRadius": 28, "raycastTarget": False}]},
                     label("Price", "000", 58, "helperPriceText", anchorMin=[0.6, 0], anchorMax=[1, 1],
                           sizeDelta=[0, 0])]}]}


def level_scene(level):
    up = level["upgrades"]
    px, pz = level["player"]
    fx, fz = level["factory"]
    gx, gz = level["gate"]
    objects = [
        {"id": "managers", "name": "Managers", "components": [
            {"type": "EconomyManager"},
            {"type": "AudioSource", "clip": "clip:coin", "volume": 0.6},
            {"type": "UpgradeManager", "_pumpPowerLevel": up["power"], "_bagSpaceLevel": up["bag"],
             "_BeltLength": up["belt"], "_upgradesPrices": up["prices"]},
            {"type": "LevelManager", "_towers": "@towers/GetTowers", "_finalTower": "@finalTower/Tower",
             "ChangeLevel": "@gate"}]},
        {"template": "template:pools"},
        {"name": "Sun", "transform": {"rotation": [55, 25, 0]},
         "components": [{"type": "Light", "intensity": 1.05, "ambient": [0.5, 0.5, 0.56, 1], "shadowStrength": 0.42}]},
        {"name": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 66, "farClip": 200,
                                               "clearColor": level["sky"]}]},
        # The camera aims a little ahead of the miner, so more of what lies in front is on screen.
        {"id": "cameraTarget", "name": "CameraTarget", "transform": {"position": [px, 0, pz + 2.5]},
         "components": [{"type": "FollowPlayer", "_playerPosition": "@player", "Offset": [0, 0.5, 2.5]}]},
        {"name": "FollowCamera", "transform": {"position": [px, 12, pz - 7.5]},
         "components": [{"type": "VirtualCamera", "follow": "@cameraTarget", "lookAt": "@cameraTarget",
                         "offset": [0, 12.5, -11], "damping": 0.3, "priority": 10}]},
    ]
    objects += ground_objects(level)
    objects.append({"id": "towers", "name": "Towers",
                    "components": [{"type": "GetTowers", "_saveName": level["saveName"]}],
                    "children": [tower_object(i, x, z, tiles) for i, (x, z, tiles) in enumerate(level["towers"])]})
    objects.append(final_tower_object(level["final"]))
    objects.append({"template": "template:bomb_factory", "name": "BombFactory",
                    "transform": {"position": [fx, 0, fz]},
                    "components": [{"type": "FactoryGauge", "_bag": "@player/BombBag"}]})
    objects.append({"id": "gate", "template": "template:gate", "name": "Gate", "active": False,
                    "transform": {"position": [gx, 0, gz]},
                    "components": [{"type": "ChangeLevel", "_fadeInOut": "@fade/FadeInOut"}]})
    ux, uz = level["upgradeArea"]
    objects.append({"template": "template:upgrade_area", "transform": {"position": [ux, 0, uz]}})
    sx, sz = level["sale"]
    objects.append({"template": "template:sale_area", "transform": {"position": [sx, 0, sz]}})
    gx2, gz2 = level["gemTrade"]
    objects.append({"template": "template:gem_trade", "transform": {"position": [gx2, 0, gz2]}})
    bx, bz = level["belt"]
    objects.append({"template": "template:belt", "transform": {"position": [bx, 0, bz], "scale": BELT_SCALE}})
    objects += [pickup_object(i, p) for i, p in enumerate(level["pickups"])]
    objects += [tree_object(i, x, z) for i, (x, z) in enumerate(level["trees"])]
    objects += caged_animal_objects(level)
    objects.append({"id": "player", "template": "template:player", "name": "Player",
                    "transform": {"position": [px, 0, pz]},
                    "components": [{"type": "Player", "_joystick": "@joystick/Joystick"},
                                   {"type": "BombBag", "_dynamiteButton": "@dynamiteButton"},
                                   {"type": "RockBag", "_maxTxt": "@bagFull"}]})
    objects += helper_objects(level)
    objects += hud_objects(level)
    objects += safari_objects(level)
    objects += tutorial_objects(level, objects)
    tiles = sum(len(t[2]) for t in level["towers"])
    comment = ("%s, written by scripts/gen_levels.py (edit the layout there): %d towers of %d tiles, a final tower of "
               "%d blocks, %d pick-ups, and copies of the level templates (HUD, pools, factory, gate, miner)." %
               (level["scene"], len(level["towers"]), tiles, level["final"]["tiles"], len(level["pickups"])))
    return {"comment": comment, "objects": objects}


# --- the caged animal of each level ------------------------------------------------------------------------------
# Each level cages one animal near the start, of a kind no other level cages, so playing through collects several.
# The cage is part of the animal's template; the player frees the animal by walking into it.
CAGED_ANIMALS = {"Level1": ("Bear", [-4.4, -3.7]), "Level2": ("Deer", [3.8, -4.0])}


def caged_animal_objects(level):
    if level["scene"] not in CAGED_ANIMALS:
        return []
    kind, (x, z) = CAGED_ANIMALS[level["scene"]]
    return [{"template": "template:animal_" + kind.lower(), "name": kind, "transform": {"position": [x, 0.15, z]}}]


def level_templates():
    """The parts every level has alike; levels copy them."""
    return {"level_hud": hud_template(), "pools": pools_template(), "upgrade_area": upgrade_area_template(),
            "sale_area": sale_area_template(), "coin": coin_template(),
            "belt": belt_template(), "gem_trade": gem_trade_template(),
            **tutorial_templates()}


def materials():
    out = {}
    for colour, (side, top, texture_colour) in COLOURS.items():
        out["tile_%s_top" % colour.lower()] = {"color": top}
        for durability in (1, 2, 3):
            m = {"color": side}
            tex = texture_for(durability)
            if tex:
                tex["color"] = texture_colour
                m["texture"] = tex
            out[tile_material(colour, durability)] = m
    for kind, gem in GEMS.items():
        out["gem_" + kind.lower()] = {"color": gem["color"]}
    out["upgrade_pad"] = {"color": "#3b6fd0"}
    out["upgrade_mark"] = {"color": "#ffe27a"}
    out["sale_pad"] = {"color": "#3f9a52"}
    out["money_pad"] = {"color": "#e0b43a"}
    out["coin_gold"] = {"color": "#ffcc33"}
    out["gem_trade_pad"] = {"color": "#7a52c7"}
    out["gem_counter"] = {"color": "#4a3a6e"}
    out["gem_counter_top"] = {"color": "#c9a8ff"}
    out["belt_side"] = {"color": "#2f3136"}
    out["belt_stripes"] = {"color": "#3a3d44", "texture": {"kind": "stripes", "tiling": [12, 4.5], "color": "#d8d8d8"}}
    out["final_block"] = {"color": "#3c3f4a", "texture": {"kind": "checker", "tiling": [2, 2], "color": "#2f323b"}}
    out["final_block_top"] = {"color": "#e7b93a"}
    out.update(tutorial_materials())
    return out


# --- writing ----------------------------------------------------------------------------------------------------

def dumps(value, indent=0, used=0, width=118):
    """JSON with short values on one line and long ones broken over several, so scenes stay readable and short:
    the keys of a broken object share lines while they fit, the entries of a broken list take a line each.
    `indent` is the line's indentation, `used` the columns already taken on the value's first line."""
    flat = json.dumps(value, separators=(", ", ": "))
    if max(indent, used) + len(flat) + 1 <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        lines = [pad + dumps(v, indent + 2, indent + 2, width) for v in value]
    else:
        lines = []
        for k, v in value.items():
            item = json.dumps(k) + ": " + json.dumps(v, separators=(", ", ": "))
            if lines and "\n" not in lines[-1] and len(lines[-1]) + len(item) + 3 <= width:
                lines[-1] += ", " + item
                continue
            key = pad + json.dumps(k) + ": "
            lines.append(key + dumps(v, indent + 2, len(key), width))
    return ("[" if isinstance(value, list) else "{") + "\n" + ",\n".join(lines) + "\n" + " " * indent + \
        ("]" if isinstance(value, list) else "}")


def outputs():
    files = {}
    for level in LEVELS:
        files[CONTENT / "scenes" / (level["scene"] + ".json")] = dumps(level_scene(level)) + "\n"
    templates = {"fragment_" + c.lower(): fragment_template(c) for c in COLOURS}
    templates.update({"gem_" + k.lower(): gem_template(k) for k in GEMS})
    templates["gem_token"] = gem_token_template()
    templates.update(tile_templates())
    templates.update(level_templates())
    templates.update(animal_templates())
    templates["safari"] = safari_template()
    for name, t in templates.items():
        files[CONTENT / "templates" / (name + ".json")] = dumps(t) + "\n"
    for name, m in {**materials(), **animal_materials(), **safari_materials()}.items():
        files[CONTENT / "materials" / (name + ".json")] = json.dumps(m) + "\n"
    files.update(prototype_scene.outputs(CONTENT, dumps))
    return files


def main():
    check = "--check" in sys.argv[1:]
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
        print("run scripts/gen_levels.py and commit its output", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
