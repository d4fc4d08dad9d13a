"""The safari: a fenced meadow where freed animals wander, its panel and its materials."""

from .animals import ANIMALS, animal_template_name
from .common import PANEL, STRETCH, label, part, rect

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
        "comment": "The safari, written by scripts/gen_content: a fenced meadow whose trigger opens the safari "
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
                           {"type": "PressPop"}, {"type": "PressSound", "clip": "clip:click"}],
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
                           {"type": "Image", "color": PANEL, "cornerRadius": 48}],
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
