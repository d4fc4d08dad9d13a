"""The tile colours and their materials, the gem kinds and what they pay, and the materials of the places every level
has (pads, coins, belt, final tower)."""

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
    return out
