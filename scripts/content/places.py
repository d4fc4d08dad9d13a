"""The economy's places every level has: the upgrade area, the sale area with its money area, coins and belt, the gem
trade point, and the helper worker with its purchase panel."""

from .common import PANEL, STRETCH, label, rect

def upgrade_area_template():
    return {"comment": "The pad the miner stands on to open the upgrade panel, written by scripts/gen_content; "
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
PET_SPOT = [-1.0, 0, 1.0]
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
    return {"comment": "The sale area, written by scripts/gen_content; scenes place it. The pad empties the rock "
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
                # Where a working pet waits to be emptied: inside the pad, in its far corner, off the miner's spot
                # in the middle and away from the money area.
                {"id": "petSpot", "name": "PetSpot", "transform": {"position": PET_SPOT}},
                money] + spawns}


BELT_SCALE = [1.6, 0.08, 1.5]  # width, thickness, length at belt level 1; the upgrade multiplies the length


def belt_template():
    # The belt starts at its object and runs along +z, so a longer belt grows away from the sale pad it leads to.
    return {"comment": "The belt by the sale area, written by scripts/gen_content; scenes place its start. The "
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
    return {"comment": "A coin from a sold fragment, written by scripts/gen_content: it waits until the miner comes "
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
GEM_TRADE = {"price": 60, "portion": 10, "interval": 0.5, "tokenRate": 0.4}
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
    return {"comment": "The gem trade point, written by scripts/gen_content; scenes place it. Standing on the pad "
                       "pays money into the locked gem shop; once unlocked, gem tokens fly from the bag to the gem "
                       "sale point over the counter and are sold.",
            "name": "GemTrade", "layer": "Trigger",
            "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [w, 2, d], "isTrigger": True},
                           {"type": "GemTrade", "_myPriceToUnlock": GEM_TRADE["price"],
                            "_coinPerTime": GEM_TRADE["portion"], "_timeBetweenDiscount": GEM_TRADE["interval"],
                            "_myPSellPoint": "@gemSale", "TimeRate": GEM_TRADE["tokenRate"],
                            "_valueTxt": "@gemShopMissing/Text", "_progressBar": "@gemShopFill/Image",
                            "CanvasGemShop": "@gemShop"},
                           {"type": "AudioSource", "clip": "clip:coin", "volume": 0.5}],
            "children": [
                {"name": "Pad", "transform": {"position": [0, 0.03, 0], "scale": [w, 0.06, d]},
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": ["material:gem_trade_pad"],
                                 "castShadow": False}]},
                counter, sale, display]}


# --- the helper worker: where it stands locked (the level's "helper"), and its purchase panel --------------------
# Where the helper waits for bombs, from the factory's origin: inside the loading pad, beside the spot the miner
# takes in its middle.
HELPER_FACTORY_POINT = [-0.8, 0, 0.9]


def helper_objects(level):
    x, z = level["helper"]["at"]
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
    return {"type": "UIManager", "_helperPrice": level["helper"]["price"], "_theHelper": "@helper/HelperFunction"}


def helper_panel_object():
    return {"id": "helperPanel", "name": "HelperPanel", "layer": "UI", "active": False,
            "components": [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 80],
                                sizeDelta=[760, 470]),
                           {"type": "Image", "color": PANEL, "cornerRadius": 48}],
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
                                {"type": "PressPop"}, {"type": "PressSound", "clip": "clip:click"}],
                 "children": [
                     label("Hire", "HIRE", 52, anchorMin=[0, 0], anchorMax=[0.45, 1], sizeDelta=[0, 0]),
                     {"name": "Coin", "layer": "UI",
                      "components": [rect(anchorMin=[0.45, 0.5], anchorMax=[0.45, 0.5], pivot=[0, 0.5],
                                          anchoredPosition=[0, 0], sizeDelta=[56, 56]),
                                     {"type": "Image", "color": "#f5c542", "cornerRadius": 28, "raycastTarget": False}]},
                     label("Price", "000", 58, "helperPriceText", anchorMin=[0.6, 0], anchorMax=[1, 1],
                           sizeDelta=[0, 0])]}]}
