"""What every content family shares: where the content lives, the JSON layout of the written files and the small
builders of UI rects, labels and painted primitives."""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
CONTENT = ROOT / "content"


def rect(**kw):
    c = {"type": "RectTransform"}
    c.update(kw)
    return c


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
PLATE = "#1e2430b0"
PANEL = "#1e2430"  # opaque: a panel hides the buttons and labels under it


def label(name, text, size, ident=None, colour="#ffffff", bold=True, **placement):
    obj = {"name": name, "layer": "UI",
           "components": [rect(**(placement or STRETCH)),
                          {"type": "Text", "text": text, "fontSize": size, "bold": bold, "color": colour,
                           "alignment": "Center"}]}
    if ident:
        obj["id"] = ident
    return obj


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
