"""A level's HUD: the joystick, title, money, progress and gem rows, the bag-full sign, the dynamite button, the
settings, the level-complete banner and the upgrade, helper and safari panels, with the UIManager that drives them."""

from .common import PANEL, PLATE, STRETCH, label, rect
from .materials import GEMS
from .places import HELPER_PANEL_FIELDS, helper_hud_fields, helper_panel_object
from .safari import safari_hud_overrides, safari_panel_object

def hud_template():
    stretch = STRETCH
    hud = {"comment": "A level's HUD, written by scripts/gen_content: the joystick zone over the whole screen, the "
                      "title, money, progress and gem rows, the bag-full sign, the dynamite button and the upgrade "
                      "panel, the settings gear and panel, the level-complete banner, with the UIManager that drives them. Scenes set the title (overrides/title), name the "
                      "joystick, the sign and the button for the miner (an override's id) and bind the button to the "
                      "miner's BombBag.ShowDynamite.",
           "id": "hud", "name": "HUD", "layer": "UI",
           # Expand and the safe area: from 4:3 tablets to 21:9 phones the plates keep to the screen's usable
           # part at the width they were designed for, so none runs into another or under a notch.
           "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "scaleMode": "Expand",
                           "safeArea": True},
                          ui_manager_component(),
                          {"type": "AudioSource", "volume": 0.9, "duck": 10},
                          {"type": "SettingsPanel", "_panel": "@settings",
                           **{"_%sSwitch" % k: "@%sSwitch/Image" % k for k in ("sound", "music", "vibration", "shake")},
                           **{"_%sLabel" % k: "@%sLabel/Text" % k for k in ("sound", "music", "vibration", "shake")}},
                          {"type": "LevelCompleteMoment", "_banner": "@levelComplete", "_confettiVfx": "template:confetti",
                           "_audioSource": "@hud/AudioSource", "_chime": "clip:level_complete",
                           "_hideOnComplete": ["@bagFull"]},
                          {"type": "RewardFeedback", "_moneyPlate": "@moneyCoin",
                           "_audioSource": "@rewardSounds/AudioSource", "_purchaseClip": "clip:upgrade",
                           "_hireClip": "clip:hire", "_depositClip": "clip:deposit", "_gemSaleClip": "clip:gem_sale",
                           "_freedClip": "clip:animal_freed", "_petAtWorkClip": "clip:pet_at_work",
                           "_unlockClip": "clip:unlock",
                           "_coinLayer": "@coinLayer/RectTransform", "_coinTarget": "@moneyCoin/RectTransform",
                           "_coinSprite": "template:hud_coin", "_purchaseVfx": "template:purchase_burst",
                           "_gainLabel": "template:gain_label"}],
           "children": [
               # Reward sounds, heard over the explosions.
               {"id": "rewardSounds", "name": "RewardSounds",
                "components": [{"type": "AudioSource", "volume": 0.8, "duck": 6}]},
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
               # The coins flying to the money plate: over the plates, under the panels.
               {"id": "coinLayer", "name": "CoinLayer", "layer": "UI",
                "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])]},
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
                               {"type": "PressPop", "pressedScale": 0.86, "springSeconds": 0.3},
                               {"type": "PressSound", "clip": "clip:click"}],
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
                               {"type": "PressPop"}, {"type": "PressSound", "clip": "clip:click"}],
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
               # The level-complete banner, shown by LevelCompleteMoment when the gate appears: under the
               # counters, above the miner.
               {"id": "levelComplete", "name": "LevelComplete", "layer": "UI", "active": False,
                "components": [rect(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[0, 170],
                                    sizeDelta=[800, 240]),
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
                                    {"type": "PressPop"}, {"type": "PressSound", "clip": "clip:click"}],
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
                                     {"type": "PressPop"}, {"type": "PressSound", "clip": "clip:click"}],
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


# --- the economy's HUD: money, progress, gem rows and the upgrade panel -----------------------------------------


def economy_hud_objects():
    money = {"id": "moneyPlate", "name": "MoneyPlate", "layer": "UI",
             "components": [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[24, -50],
                                 sizeDelta=[296, 110]),
                            {"type": "Image", "color": PLATE, "cornerRadius": 40, "raycastTarget": False}],
             "children": [
                 {"id": "moneyCoin", "name": "Coin", "layer": "UI",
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
                                 "onClick": [{"target": "@hud/UIManager", "method": "Upgrade%sUI" % key}]},
                                {"type": "AudioSource", "volume": 0.8},
                                {"type": "PressPop"}, {"type": "PressSound", "clip": "clip:click"}],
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
                           {"type": "Image", "color": PANEL, "cornerRadius": 48}],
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
