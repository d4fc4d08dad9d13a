"""A level's scene from its layout (levels.toml): ground, fence, towers, places, pick-ups, props, the caged animal,
the miner, the helper, the HUD, the safari and the tutorial's objects."""

from .hud import hud_objects
from .places import BELT_SCALE, helper_objects
from .prices import scene_price_list
from .props import prop_template_name
from .safari import safari_objects
from .towers import final_tower_object, tower_object
from .tutorial import tutorial_objects

def ground_objects(level):
    (x0, z0), (x1, z1) = level["ground"]["min"], level["ground"]["max"]
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    # The miner's capsule slides without friction along towers and walls; the ground's Maximum rule keeps its grip
    # underfoot, so a miner held still by a throw stops where it stands.
    ground = {"id": "ground", "name": "Ground", "layer": "Ground", "tag": "Ground",
              "transform": {"position": [cx, -0.5, cz], "scale": [w, 1, d]},
              "components": [{"type": "BoxCollider", "material": {"friction": 0.5, "frictionCombine": "Maximum"}},
                             {"type": "MeshRenderer", "mesh": "Box",
                              "materials": ["material:ground_" + level["scene"].lower()], "castShadow": False}]}
    # Land all around (grass, sand, snow...), so the fence does not stand at the edge of the world.
    grass = {"name": "Grass", "transform": {"position": [cx, -0.55, cz], "scale": [w + 60, 1, d + 60]},
             "components": [{"type": "MeshRenderer", "mesh": "Box",
                             "materials": ["material:surround_" + level["scene"].lower()], "castShadow": False}]}
    # The fence keeps the miner on the ground; it is low so the camera sees over it.
    t, h = 0.4, 0.8
    walls = [("North", cx, z1 + t / 2, w + 2 * t, t), ("South", cx, z0 - t / 2, w + 2 * t, t),
             ("West", x0 - t / 2, cz, t, d), ("East", x1 + t / 2, cz, t, d)]
    fence = {"name": "Fence", "children": [
        {"template": "template:fence_wall", "name": "Fence" + side,
         "transform": {"position": [x, h / 2, z], "scale": [sx, h, sz]}} for side, x, z, sx, sz in walls]}
    return [ground, grass, fence]


def level_materials(level):
    """The level's own ground (a checker of about two units a square) and the land around it."""
    (x0, z0), (x1, z1) = level["ground"]["min"], level["ground"]["max"]
    look, scene = level["look"], level["scene"].lower()
    tiling = [int((x1 - x0) / 2), int((z1 - z0) / 2)]
    return {"ground_" + scene: {"color": look["ground"],
                                "texture": {"kind": "checker", "tiling": tiling, "color": look["groundCheck"]}},
            "surround_" + scene: {"color": look["surround"],
                                  "texture": {"kind": "checker", "tiling": [20, 20], "color": look["surroundCheck"]}}}


def prop_object(i, kind, x, z):
    return {"template": "template:" + prop_template_name(kind), "name": kind.title().replace("_", "") + str(i),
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
             "_BeltLength": up["belt"], "_upgradesPrices": scene_price_list(up["prices"])},
            {"type": "LevelManager", "_towers": "@towers/GetTowers", "_finalTower": "@finalTower/Tower",
             "ChangeLevel": "@gate"}]},
        {"template": "template:pools"},
        {"name": "Sun", "transform": {"rotation": [55, 25, 0]},
         "components": [{"type": "Light", "intensity": level["look"].get("sun", 1.05),
                         "ambient": level["look"].get("ambient", [0.5, 0.5, 0.56, 1]), "shadowStrength": 0.42}]},
        # Framed for 9:16; a taller phone sees further ahead at the same width.
        {"name": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 66, "farClip": 200,
                                               "referenceAspect": 0.5625, "clearColor": level["look"]["sky"]}]},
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
    objects.append({"template": "template:sale_area", "transform": {"position": [sx, 0, sz]},
                    "overrides": {"petSpot": {"id": "petSpot"}}})
    gx2, gz2 = level["gemTrade"]
    objects.append({"template": "template:gem_trade", "transform": {"position": [gx2, 0, gz2]}})
    bx, bz = level["belt"]
    objects.append({"template": "template:belt", "transform": {"position": [bx, 0, bz], "scale": BELT_SCALE}})
    objects += [pickup_object(i, p) for i, p in enumerate(level["pickups"])]
    objects += [prop_object(i, level["look"]["prop"], x, z) for i, (x, z) in enumerate(level["props"])]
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
    comment = ("%s, written by scripts/gen_content (edit the layout in scripts/content/levels.toml): %d towers of "
               "%d tiles, a final tower of %d blocks, %d pick-ups, and copies of the level templates (HUD, pools, factory, gate, miner)." %
               (level["scene"], len(level["towers"]), tiles, level["final"]["tiles"], len(level["pickups"])))
    return {"comment": comment, "objects": objects}


# The cage is part of the animal's template; the player frees the animal by walking into it.
def caged_animal_objects(level):
    kind, (x, z) = level["caged"]["kind"], level["caged"]["at"]
    return [{"template": "template:animal_" + kind.lower(), "name": kind, "transform": {"position": [x, 0.15, z]},
             "components": [{"type": "PetMovement", "_positionOfSaleArea": "@petSpot"}]}]
