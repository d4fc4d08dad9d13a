"""The prototype scene (content/scenes/Prototype.json) and its own templates and materials, written with the levels
by scripts/gen_content.

The prototype is the earlier, simpler mining loop: the character fills its bomb stack in the fabric area, throws
at the pile in front of it, picks up the rocks the tiles break into and sells them in the money area, where they
become coins. The piles and the rock values below are laid out so that mining everything brings exactly RESTART_MONEY,
the sum at which the restart button shows.
"""

import json

from .common import STRETCH, rect

# Rock colours: the tile's side and top colour, its lives, and what each of its two rocks sells for.
ROCKS = {
    "grey": {"side": "#8d939c", "top": "#c3c8cf", "life": 1, "value": 60},
    "amber": {"side": "#d08a2e", "top": "#f1c070", "life": 2, "value": 80},
    "red": {"side": "#c2413b", "top": "#ee8a7c", "life": 2, "value": 100},
}

# Piles: x position on the pile row and their tiles, bottom first.
PILE_ROW_Z = 4.0
PILES = [
    (-4.2, ["grey", "grey", "amber"]),
    (-1.4, ["grey", "amber", "red"]),
    (1.4, ["amber", "red", "red"]),
    (4.2, ["red", "red", "red", "red"]),
]
RESTART_MONEY = 2240  # what the restart button waits for (coins.kRestartMoney)

GROUND = {"min": [-6.0, -9.0], "max": [6.0, 7.0]}
FABRIC = [-3.5, -5.5]
MONEY = [3.5, -5.5]
BELT = {"x": 3.5, "z0": -3.9, "z1": 0.9}  # leads from the pile row to the money area
CHARACTER = [0.0, -2.0]
TILE_SIZE = 1.2


def total_value():
    return sum(2 * ROCKS[c]["value"] for _, tiles in PILES for c in tiles)


def mesh(m, materials, shadow=True):
    c = {"type": "MeshRenderer", "mesh": m, "materials": materials}
    if not shadow:
        c["castShadow"] = False
    return c


def part(name, position, scale, m, material, rotation=None, shadow=True):
    t = {"position": position, "scale": scale}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "transform": t, "components": [mesh(m, ["material:" + material], shadow)]}


# --- templates -------------------------------------------------------------------------------------------------

def character_template():
    return {"comment": "The prototype's character, written by scripts/gen_content: a dynamic capsule steered by "
                       "the joystick (playerMovement), its bomb and rock stacks on its back (bombLocal), the look-ahead "
                       "for a pile (charRaycast) and the throwing (atack). Scenes set the joystick.",
            "id": "character", "name": "Character", "layer": "Player", "tag": "Player",
            "components": [
                {"type": "Rigidbody", "mass": 1, "useGravity": True, "freezeRotation": True},
                {"type": "CapsuleCollider", "center": [0, 0.85, 0], "radius": 0.4, "height": 1.7,
                 "material": {"friction": 0, "frictionCombine": "Minimum"}},
                {"type": "Animator"},
                {"type": "playerMovement", "speed": 5, "rotationSpeed": 720, "bm": "@character/bombLocal",
                 "ani": "@character/Animator"},
                {"type": "bombLocal", "localSpawn": ["@bombStack", "@rockStack"],
                 "bombPrefab": "template:proto_carried_bomb", "spacebombs": 6},
                {"type": "charRaycast", "distanceToBomb": 2.5, "layer": ["Tile"], "raypointIndice": "@rayPoint",
                 "atk": "@character/atack"},
                {"type": "atack", "bomatack": "template:proto_bomb", "pointAtack": "@throwPoint",
                 "bombLocall": "@character/bombLocal", "rayycast": "@character/charRaycast"}],
            "children": [
                {"id": "rayPoint", "name": "RayPoint", "transform": {"position": [0, 0.5, 0.3]}},
                # High over the head, so a bomb comes down onto the top tile rather than through the ones below.
                {"id": "throwPoint", "name": "ThrowPoint", "transform": {"position": [0, 4.4, 0.4]}},
                {"id": "bombStack", "name": "BombStack", "transform": {"position": [-0.24, 0, -0.5]}},
                {"id": "rockStack", "name": "RockStack", "transform": {"position": [0.24, 0, -0.5]}},
                {"name": "Model",
                 "components": [{"type": "WalkBob", "animator": "@character/Animator", "parameter": "vel",
                                 "fullSpeed": 5, "amplitude": 0.08}],
                 "children": [
                     part("Body", [0, 0.78, 0], [0.72, 0.42, 0.6], "Capsule", "miner_suit"),
                     part("Head", [0, 1.5, 0], [0.5, 0.5, 0.5], "Sphere", "miner_skin"),
                     part("Helmet", [0, 1.66, 0], [0.56, 0.2, 0.56], "Cylinder", "proto_helmet"),
                     part("EyeLeft", [-0.1, 1.52, 0.23], [0.07, 0.09, 0.05], "Sphere", "miner_eye", shadow=False),
                     part("EyeRight", [0.1, 1.52, 0.23], [0.07, 0.09, 0.05], "Sphere", "miner_eye", shadow=False),
                     part("Pack", [0, 0.95, -0.36], [0.62, 0.62, 0.26], "Box", "miner_pack"),
                     part("BootLeft", [-0.17, 0.1, 0.04], [0.22, 0.2, 0.34], "Box", "miner_boot"),
                     part("BootRight", [0.17, 0.1, 0.04], [0.22, 0.2, 0.34], "Box", "miner_boot")]}]}


def carried_bomb_template():
    return {"comment": "A bomb on the prototype character's stack (a look only), written by scripts/gen_content.",
            "name": "CarriedBomb", "transform": {"scale": 0.42},
            "components": [mesh("Sphere", ["material:bomb"])]}


def bomb_template():
    return {"comment": "A thrown prototype bomb, written by scripts/gen_content: a trigger that glides to its "
                       "tile (atackBomb) and takes one of its lives.",
            "name": "ProtoBomb", "layer": "Bomb", "tag": "Bomb",
            "components": [{"type": "SphereCollider", "radius": 0.22, "isTrigger": True}, {"type": "atackBomb"}],
            "children": [part("Model", [0, 0, 0], [0.44, 0.44, 0.44], "Sphere", "bomb"),
                         part("Fuse", [0, 0.25, 0], [0.08, 0.12, 0.08], "Cylinder", "bomb_fuse", shadow=False)]}


def tile_template(colour):
    r = ROCKS[colour]
    return {"comment": "A prototype tile, written by scripts/gen_content: %d %s, then two %s rocks." %
                       (r["life"], "life" if r["life"] == 1 else "lives", colour),
            "name": "Tile", "layer": "Tile", "tag": "Tile",
            "components": [{"type": "BoxCollider", "size": [TILE_SIZE, 1, TILE_SIZE]},
                           {"type": "tileLife", "life": r["life"], "littleTile": "template:proto_rock_" + colour}],
            # A little lower than the tile's unit, so the seams between stacked tiles show.
            "children": [{"name": "Model", "transform": {"scale": [TILE_SIZE, 0.94, TILE_SIZE]},
                          "components": [mesh("Box", ["material:proto_tile_" + colour,
                                                      "material:proto_tile_%s_top" % colour])]}]}


def rock_template(colour):
    r = ROCKS[colour]
    return {"comment": "A rock from a broken %s prototype tile, written by scripts/gen_content: pushed off the "
                       "pile (forcetiles), taken by the character on touch (littleTile), sold for %d." %
                       (colour, r["value"]),
            "name": "Rock", "layer": "Rock", "tag": "Fragment",
            "components": [{"type": "Rigidbody", "mass": 1, "drag": 0.4, "angularDrag": 2},
                           {"type": "BoxCollider", "size": [0.42, 0.42, 0.42]},
                           {"type": "littleTile", "value": r["value"], "littlelitego": "template:proto_rock_look_" + colour},
                           {"type": "forcetiles", "force": 4}],
            "children": [part("Model", [0, 0, 0], [0.42, 0.42, 0.42], "Box", "proto_tile_" + colour)]}


def rock_look_template(colour):
    return {"comment": "A %s rock on the prototype character's stack (a look only), written by "
                       "scripts/gen_content." % colour,
            "name": "StackedRock", "transform": {"scale": [0.42, 0.42, 0.42]},
            "components": [mesh("Box", ["material:proto_tile_" + colour])]}


def coin_template():
    return {"comment": "A prototype coin, written by scripts/gen_content: it drops from the money area's spawn "
                       "point and is paid to the character it touches (moneyprop); the area sets its value.",
            "name": "ProtoCoin", "layer": "Coin", "tag": "Coin",
            "components": [{"type": "Rigidbody", "mass": 0.2, "drag": 0.5},
                           {"type": "SphereCollider", "radius": 0.3},
                           {"type": "moneyprop"}],
            "children": [{"name": "Model", "components": [{"type": "Spin", "degreesPerSecond": 240}],
                          "children": [part("Disc", [0, 0, 0], [0.6, 0.08, 0.6], "Cylinder", "coin_gold",
                                            rotation=[90, 0, 0])]}]}


def templates():
    out = {"proto_character": character_template(), "proto_carried_bomb": carried_bomb_template(),
           "proto_bomb": bomb_template(), "proto_coin": coin_template()}
    for colour in ROCKS:
        out["proto_tile_" + colour] = tile_template(colour)
        out["proto_rock_" + colour] = rock_template(colour)
        out["proto_rock_look_" + colour] = rock_look_template(colour)
    return out


def materials():
    out = {"proto_ground": {"color": "#b9c98f",
                            "texture": {"kind": "checker", "tiling": [8, 10], "color": "#aebe85"}},
           "proto_fence": {"color": "#7a5a3a"},
           "proto_fabric_pad": {"color": "#3b6fd0"},
           "proto_money_pad": {"color": "#e0b43a"},
           "proto_helmet": {"color": "#f2c230"},
           "proto_belt_side": {"color": "#2f3136"},
           "proto_belt_stripes": {"color": "#3a3d44",
                                  "texture": {"kind": "stripes", "tiling": [1, 8], "color": "#d8d8d8"}}}
    for colour, r in ROCKS.items():
        out["proto_tile_" + colour] = {"color": r["side"]}
        out["proto_tile_%s_top" % colour] = {"color": r["top"]}
    return out


# --- the scene ---------------------------------------------------------------------------------------------------

def ground_objects():
    (x0, z0), (x1, z1) = GROUND["min"], GROUND["max"]
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    # A low fence keeps the rocks on the ground, where the character can reach them.
    fences = [("FenceNorth", [cx, 0.3, z1 + 0.15], [w + 0.6, 0.6, 0.3]),
              ("FenceSouth", [cx, 0.3, z0 - 0.15], [w + 0.6, 0.6, 0.3]),
              ("FenceWest", [x0 - 0.15, 0.3, cz], [0.3, 0.6, d]),
              ("FenceEast", [x1 + 0.15, 0.3, cz], [0.3, 0.6, d])]
    return [{"name": "Ground", "layer": "Ground", "tag": "Ground",
             "transform": {"position": [cx, -0.5, cz], "scale": [w, 1, d]},
             "components": [{"type": "BoxCollider"}, mesh("Box", ["material:proto_ground"], shadow=False)]},
            {"name": "Fence", "children": [
                {"name": name, "layer": "Wall", "transform": {"position": p, "scale": s},
                 "components": [{"type": "BoxCollider"}, mesh("Box", ["material:proto_fence"])]}
                for name, p, s in fences]}]


def pad(name, material):
    return {"name": name, "transform": {"position": [0, 0.03, 0], "scale": [3, 0.06, 3]},
            "components": [mesh("Box", ["material:" + material], shadow=False)]}


def sign(text, colour):
    """A plate with a word standing at the back of an area, facing the camera."""
    return {"name": "Sign", "layer": "UI", "transform": {"position": [0, 1.9, 1.6]},
            "components": [{"type": "Canvas", "mode": "World", "referenceResolution": [300, 110], "worldScale": 0.008}],
            "children": [{"name": "Plate", "layer": "UI",
                          "components": [rect(**STRETCH), {"type": "Image", "color": "#1e2430c8", "cornerRadius": 50,
                                                           "raycastTarget": False}]},
                         {"name": "Label", "layer": "UI",
                          "components": [rect(**STRETCH), {"type": "Text", "text": text, "fontSize": 70, "bold": True,
                                                           "color": colour, "alignment": "Center"}]}]}


def area_objects():
    fabric = {"name": "Fabric", "layer": "Trigger", "transform": {"position": [FABRIC[0], 0, FABRIC[1]]},
              "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3], "isTrigger": True},
                             {"type": "fabric", "bomb": "template:proto_carried_bomb"}],
              "children": [pad("Pad", "proto_fabric_pad"), sign("BOMBS", "#9cc4ff"),
                           part("Crate", [-1.1, 0.35, -1.1], [0.7, 0.7, 0.7], "Box", "factory_body"),
                           part("Bomb", [-1.1, 0.95, -1.1], [0.45, 0.45, 0.45], "Sphere", "bomb")]}
    money = {"name": "Money", "layer": "Trigger", "transform": {"position": [MONEY[0], 0, MONEY[1]]},
             "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3], "isTrigger": True},
                            {"type": "money", "Moneyy": "template:proto_coin", "localspawn": "@coinSpawn"},
                            {"type": "money1"}],
             "children": [pad("Pad", "proto_money_pad"), sign("SELL", "#ffe07a"),
                          # Over the middle of the pad: coins drop onto a character standing there.
                          {"id": "coinSpawn", "name": "CoinSpawn", "transform": {"position": [0, 2.6, 0]}}]}
    length = BELT["z1"] - BELT["z0"]
    belt = {"name": "Belt", "layer": "Trigger", "tag": "esteira",
            "transform": {"position": [BELT["x"], 0, (BELT["z0"] + BELT["z1"]) / 2]},
            "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [1.6, 2, length], "isTrigger": True}],
            "children": [{"name": "Surface", "transform": {"position": [0, 0.04, 0], "scale": [1.6, 0.08, length]},
                          "components": [mesh("Box", ["material:proto_belt_side", "material:proto_belt_stripes"],
                                              shadow=False)]}]}
    return [fabric, money, belt]


def pile_objects():
    return {"name": "Piles", "children": [
        {"name": "Pile%d" % (i + 1), "transform": {"position": [x, 0, PILE_ROW_Z]},
         "components": [{"type": "pilhas", "tiles": ["template:proto_tile_" + c for c in tiles], "altura": 0.5}]}
        for i, (x, tiles) in enumerate(PILES)]}


def hud_object():
    label = {"id": "coinText", "name": "CoinText", "layer": "UI",
             "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-100, 0], anchoredPosition=[50, 0]),
                            {"type": "Text", "text": "0", "fontSize": 66, "bold": True, "color": "#ffffff",
                             "alignment": "Center"}]}
    plate = {"name": "CoinPlate", "layer": "UI",
             "components": [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[24, -50],
                                 sizeDelta=[320, 110]),
                            {"type": "Image", "color": "#1e2430b0", "cornerRadius": 40, "raycastTarget": False}],
             "children": [{"name": "Coin", "layer": "UI",
                           "components": [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5],
                                               anchoredPosition=[18, 0], sizeDelta=[78, 78]),
                                          {"type": "Image", "color": "#f5c542", "cornerRadius": 39,
                                           "raycastTarget": False}]},
                          label]}
    # Below the middle of the screen, so the character it follows stays in view.
    restart = {"id": "restart", "name": "RestartButton", "layer": "UI", "active": False,
               "components": [rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[0, -300],
                                   sizeDelta=[480, 150]),
                              {"type": "Image", "color": "#4cbf59", "cornerRadius": 75},
                              {"type": "Button", "onClick": [{"target": "@hud/coins", "method": "RestartScene"}]}],
               "children": [{"name": "Label", "layer": "UI",
                             "components": [rect(**STRETCH),
                                            {"type": "Text", "text": "RESTART", "fontSize": 70, "bold": True,
                                             "color": "#ffffff", "alignment": "Center"}]}]}
    joystick = {"id": "joystick", "name": "JoystickZone", "layer": "UI",
                "components": [rect(**STRETCH),
                               {"type": "Joystick", "deadZone": 0.1, "background": "@joystickRing/RectTransform",
                                "handle": "@joystickKnob/RectTransform", "hideWhenIdle": True}],
                "children": [{"id": "joystickRing", "name": "Ring", "layer": "UI",
                              "components": [rect(sizeDelta=[330, 330]),
                                             {"type": "Image", "color": "#ffffff59", "cornerRadius": 165,
                                              "raycastTarget": False}],
                              "children": [{"id": "joystickKnob", "name": "Knob", "layer": "UI",
                                            "components": [rect(sizeDelta=[140, 140]),
                                                           {"type": "Image", "color": "#fff7e8", "cornerRadius": 70,
                                                            "raycastTarget": False}]}]}]}
    return {"id": "hud", "name": "HUD", "layer": "UI",
            "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                           {"type": "coins", "UICoin": "@coinText/Text", "buttom": "@restart",
                            "_moneyy": "@character/playerMovement"}],
            # The joystick first: the button drawn after it takes its own taps.
            "children": [joystick, plate, restart]}


def scene():
    cx, cz = CHARACTER
    objects = [
        {"name": "Managers", "components": [{"type": "GameManager", "CurrentGameState": "Game"},
                                            {"type": "EnemyManager"}]},
        {"name": "Enemy", "components": [{"type": "Enemy"}]},
        {"name": "Sun", "transform": {"rotation": [55, 25, 0]},
         "components": [{"type": "Light", "intensity": 1.05, "ambient": [0.5, 0.5, 0.56, 1], "shadowStrength": 0.42}]},
        {"name": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 66, "farClip": 200,
                                               "clearColor": "#9fd3f0"}]},
        {"name": "FollowCamera", "transform": {"position": [cx, 11, cz - 9]},
         "components": [{"type": "VirtualCamera", "follow": "@character", "lookAt": "@character",
                         "offset": [0, 11.5, -9.5], "damping": 0.3, "priority": 10}]},
    ]
    objects += ground_objects()
    objects.append(pile_objects())
    objects += area_objects()
    objects.append({"id": "character", "template": "template:proto_character",
                    "transform": {"position": [cx, 0, cz]},
                    "components": [{"type": "playerMovement", "_fl": "@joystick/Joystick"}]})
    objects.append(hud_object())
    tiles = sum(len(t) for _, t in PILES)
    comment = ("The prototype mining loop, written by scripts/gen_content (edit the layout in "
               "scripts/content/prototype.py): %d piles of %d tiles whose rocks sell for %d in all, the restart sum; a fabric area, a money area, a belt, the "
               "character and the coin label." % (len(PILES), tiles, total_value()))
    return {"comment": comment, "objects": objects}


def outputs(content, dumps):
    """The files to write: {path: text}."""
    assert total_value() == RESTART_MONEY, "the piles must sell for exactly the restart sum"
    files = {content / "scenes" / "Prototype.json": dumps(scene()) + "\n"}
    for name, t in templates().items():
        files[content / "templates" / (name + ".json")] = dumps(t) + "\n"
    for name, m in materials().items():
        files[content / "materials" / (name + ".json")] = json.dumps(m) + "\n"
    return files
