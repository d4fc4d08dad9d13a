"""The props that stand around a level and give it its look (trees, firs, cacti, rock spires, palms, crystals), one
template per kind built of primitives, and their materials. Props have no collider: they stand outside the fence."""

from .common import part

# Each kind: its parts (name, mesh, position, scale, colour[, rotation]) and the colours they are painted with.
PROPS = {
    "fir": {"parts": [("Trunk", "Cylinder", [0, 0.6, 0], [0.4, 0.6, 0.4], "bark"),
                      ("Low", "Cone", [0, 2.0, 0], [2.4, 2.2, 2.4], "fir"),
                      ("High", "Cone", [0, 3.4, 0], [1.7, 1.8, 1.7], "fir_light")],
            "colours": {"bark": "#5e3f26", "fir": "#2f6b3a", "fir_light": "#3d8247"}},
    "snow_pine": {"parts": [("Trunk", "Cylinder", [0, 0.6, 0], [0.4, 0.6, 0.4], "bark"),
                            ("Low", "Cone", [0, 2.0, 0], [2.4, 2.2, 2.4], "pine"),
                            ("LowSnow", "Cone", [0, 2.55, 0], [1.7, 1.2, 1.7], "snow"),
                            ("High", "Cone", [0, 3.4, 0], [1.7, 1.8, 1.7], "pine"),
                            ("Cap", "Cone", [0, 3.95, 0], [1.0, 0.8, 1.0], "snow")],
                  "colours": {"bark": "#5e3f26", "pine": "#2e5e4a", "snow": "#f4f8fc"}},
    "cactus": {"parts": [("Stem", "Capsule", [0, 1.4, 0], [0.7, 1.4, 0.7], "cactus"),
                         ("ArmLeft", "Capsule", [-0.55, 1.5, 0], [0.42, 0.6, 0.42], "cactus", [0, 0, 35]),
                         ("ArmRight", "Capsule", [0.55, 1.9, 0], [0.42, 0.55, 0.42], "cactus", [0, 0, -35]),
                         ("Flower", "Sphere", [0, 2.85, 0], [0.3, 0.2, 0.3], "cactus_flower")],
               "colours": {"cactus": "#4f9a55", "cactus_flower": "#f25c8a"}},
    "spire": {"parts": [("Base", "Box", [0, 1.0, 0], [2.0, 2.0, 1.8], "rock"),
                        ("Middle", "Box", [0.2, 2.6, -0.1], [1.5, 1.4, 1.4], "rock_band", [0, 20, 0]),
                        ("Top", "Box", [0.1, 3.7, 0], [1.1, 1.0, 1.0], "rock", [0, 40, 0])],
              "colours": {"rock": "#b45a34", "rock_band": "#d27b4a"}},
    "palm": {"parts": [("Trunk", "Cylinder", [0.2, 1.5, 0], [0.32, 1.5, 0.32], "palm_trunk", [0, 0, -8]),
                       ("LeafNorth", "Sphere", [0.4, 3.1, 0.8], [0.7, 0.16, 1.9], "palm_leaf", [15, 0, 0]),
                       ("LeafSouth", "Sphere", [0.4, 3.1, -0.8], [0.7, 0.16, 1.9], "palm_leaf", [-15, 0, 0]),
                       ("LeafEast", "Sphere", [1.2, 3.1, 0], [1.9, 0.16, 0.7], "palm_leaf", [0, 0, -15]),
                       ("LeafWest", "Sphere", [-0.4, 3.1, 0], [1.9, 0.16, 0.7], "palm_leaf", [0, 0, 15]),
                       ("Nuts", "Sphere", [0.4, 2.95, 0], [0.45, 0.35, 0.45], "palm_nut")],
             "colours": {"palm_trunk": "#9b7446", "palm_leaf": "#2f9e48", "palm_nut": "#6b4a26"}},
    "crystal": {"parts": [("Big", "Octahedron", [0, 1.6, 0], [1.1, 3.2, 1.1], "crystal"),
                          ("Left", "Octahedron", [-0.8, 0.9, 0.3], [0.6, 1.8, 0.6], "crystal_light", [0, 0, 20]),
                          ("Right", "Octahedron", [0.75, 0.8, -0.2], [0.55, 1.5, 0.55], "crystal", [0, 0, -25]),
                          ("Foot", "Sphere", [0, 0.1, 0], [2.2, 0.4, 1.8], "cave_rock")],
                "colours": {"crystal": "#8f6bff", "crystal_light": "#6fe3ff", "cave_rock": "#3a3450"}},
}


def prop_template_name(kind):
    # The meadow's tree is a hand-written template of its own, older than the others.
    return "tree" if kind == "tree" else "prop_" + kind


def prop_templates():
    out = {}
    for kind, prop in PROPS.items():
        parts = [part(name, mesh, position, scale, colour, *rotation, palette="prop_")
                 for name, mesh, position, scale, colour, *rotation in prop["parts"]]
        out[prop_template_name(kind)] = {
            "comment": "A %s standing around a level (written by scripts/gen_content); scenes place and turn it."
                       % kind.replace("_", " "),
            "name": kind.title().replace("_", ""), "children": parts}
    return out


def prop_materials():
    return {"prop_" + name: {"color": colour} for prop in PROPS.values() for name, colour in prop["colours"].items()}
