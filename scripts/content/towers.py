"""Towers: the tile template every tower is stacked of, a template per colour and durability look, and the tower
objects of a level, one tile per line of its layout."""

from .materials import COLOURS, tile_material

TILE_SIZE = [1.3, 1.0, 1.3]  # width, height, depth of one tile (world units); tiles stack one height apart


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
        "comment": "One tower tile, written by scripts/gen_content: its collider, durability and drop, the look-up "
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
            t = {"comment": "A %s tile of durability %d, written by scripts/gen_content." % (colour, durability)}
            t.update(look(colour, durability, ["material:" + tile_material(colour, durability),
                                               "material:tile_%s_top" % colour.lower()]))
            out[tile_template_name(colour, durability)] = t
    out["final_tile"] = {"comment": "A block of a level's final tower, written by scripts/gen_content: it drops a "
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
    top = final["tiles"] - 1
    children = [tile_object(i, "LightGray", final["durability"], final.get("gem") if i == top else None, final=True)
                for i in range(final["tiles"])]
    base = {"name": "Plinth", "transform": {"position": [0, 0.06, 0], "scale": [2.4, 0.12, 2.4]},
            "components": [{"type": "MeshRenderer", "mesh": "Box",
                            "materials": ["material:final_block", "material:final_block_top"], "castShadow": False}]}
    return {"id": "finalTower", "name": "FinalTower", "transform": {"position": [final["x"], 0, final["z"]]},
            "components": [{"type": "Tower"}], "children": [base] + children}
