"""Drops: the fragment and gem templates, the gem token, and the pools that hand them out."""

from .materials import COLOURS, FRAGMENT_PRICE, GEMS, tile_material

def fragment_template(colour):
    """A small rock chip of the tile's colour; its bag copy is the shared fragment item, painted by the bag."""
    return {
        "comment": "A %s rock fragment a broken tile throws out (pooled; written by scripts/gen_content)." % colour,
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
        "comment": "A %s gem a broken tile may throw out (pooled; written by scripts/gen_content)." % kind,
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
                   "(written by scripts/gen_content).",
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
    return {"comment": "A level's fragment and gem pools, written by scripts/gen_content.",
            "name": "Pools", "transform": {"position": [0, -3, 0]}, "components": [spawn, gems],
            "children": frag_pools + gem_pools}
