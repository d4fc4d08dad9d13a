"""The tutorial: the places it reveals, their markers and labels, the guiding arrow and the hint."""

from .common import STRETCH, label, rect
from .places import GEM_COUNTER_Z
from .safari import SAFARI_SIZE
from .towers import TILE_SIZE

# A fresh save shows only the hint; each step reveals its place, flies the camera there and puts a marker over it,
# and the guiding arrow at the miner's feet turns towards it. Places are shown in the scene (a finished tutorial
# leaves them so); markers and the hint are hidden until the tutorial shows them. The safari itself stays shown
# (its manager keeps the pet at work); its sign, label and marker are what its part reveals.

def tutorial_templates():
    marker = {"comment": "A marker over a place the tutorial reveals, written by scripts/gen_content: an arrow "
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
                        "scripts/gen_content; scenes set the text, overrides/text).",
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
    return {"comment": "The tutorial's screen layer, written by scripts/gen_content: the hint shown until a new "
                       "player first walks. It takes no touches, so the joystick under it still steers, and it "
                       "lies under the HUD, so a panel opened over it hides it.",
            "name": "TutorialHud", "layer": "UI",
            "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "scaleMode": "Expand",
                            "safeArea": True, "sortOrder": -1}],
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
    # One marker at the gem shop: the tutorial shows it, the shop puts it away when the miner steps on.
    gem_store.setdefault("components", []).append({"type": "GemTrade", "Arrow": "@gemStoreMarker"})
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
        label("gemStoreLabel", "GemStoreLabel", "GEM SHOP", gx, 6.2, gz + GEM_COUNTER_Z),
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
