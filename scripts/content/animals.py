"""The animals: one template per kind, built of primitives, with its cage, and their materials."""

import math

from .common import part

# Each faces +z with its root 0.15 above the ground (the height the safari makes its copies at), so its feet
# touch the ground. A kind is told apart at phone size by its outline and colours: the bear's bulk and round
# ears, the skunk's striped tail, the mole's pink snout and paddle paws, the marten's long body and bushy tail,
# the cardinal's red crest, the deer's legs and antlers, the lemur's ringed tail and the toucan's big beak.

ANIMAL_ROOT_HEIGHT = 0.15
ANIMAL_SCALE = 1.35  # the models are drawn about knee-high to the miner; this makes them read from the camera

ANIMAL_COLOURS = {
    "eye": "#15151a", "nose": "#231c1a",
    "bear_fur": "#8b5a2b", "bear_dark": "#5a3619", "bear_muzzle": "#dcb58a",
    "skunk_black": "#26272e", "skunk_white": "#f3f3ee", "skunk_nose": "#e88a9a",
    "mole_fur": "#4e4653", "mole_pink": "#f19aa6",
    "marten_fur": "#a35a26", "marten_dark": "#4a2a14", "marten_bib": "#f4c45c",
    "cardinal_red": "#dc1f2b", "cardinal_dark": "#9e121c", "cardinal_mask": "#1a1a1d", "cardinal_beak": "#f59a2c",
    "cardinal_legs": "#6b4a36",
    "deer_fur": "#b87c46", "deer_white": "#f6ead6", "deer_antler": "#ecdcb4",
    "lemur_grey": "#9c9ca4", "lemur_white": "#f5f5f1", "lemur_black": "#1f1f25", "lemur_eye": "#f5a623",
    "toucan_black": "#18181d", "toucan_throat": "#f7e49a", "toucan_beak": "#f58a16", "toucan_tip": "#c9331b",
    "toucan_ring": "#3aa3ea", "toucan_feet": "#5f7fa8",
    "cage_bar": "#5d6370", "cage_wood": "#8a5d34",
}


def pair(name, mesh, position, scale, colour, rotation=None, shadow=False):
    """A left and a right part, mirrored across x (a rotation's y and z turn the other way on the left)."""
    x, y, z = position
    out = []
    for side, sign in (("Left", -1), ("Right", 1)):
        rot = None
        if rotation:
            rot = [rotation[0], rotation[1] * sign, rotation[2] * sign]
        out.append(part(name + side, mesh, [x * sign, y, z], scale, colour, rot, shadow))
    return out


def legs(colour, x, z, height, width):
    """Four legs standing on the ground: the cylinder is two of its scale high."""
    return [part("Leg%s%s" % (end, side), "Cylinder", [sx * x, height / 2, ez * z], [width, height / 2, width], colour,
                 shadow=False)
            for end, ez in (("Front", 1), ("Back", -1)) for side, sx in (("Left", -1), ("Right", 1))]


def ringed_tail(start, segments, length, width, colours):
    """A tail curling from pointing back to pointing up, in rings of alternating colours."""
    out, (x, y, z) = [], start
    for k in range(segments):
        a = math.radians(90 * (k + 0.5) / segments)
        dy, dz = math.sin(a) * length, -math.cos(a) * length
        out.append(part("Tail%d" % k, "Cylinder", [x, round(y + dy / 2, 3), round(z + dz / 2, 3)],
                        [width, length / 2, width], colours[k % len(colours)], [round(math.degrees(a) - 90, 1), 0, 0],
                        shadow=k % 2 == 0))
        y, z = y + dy, z + dz
    return out


def animal_parts(kind):
    """The model of one kind: (its parts, the height of its back, where carried fragments stack, and of its top)."""
    if kind == "Bear":
        return [
            part("Body", "Sphere", [0, 0.62, 0], [0.86, 0.74, 1.12], "bear_fur"),
            *legs("bear_dark", 0.25, 0.3, 0.36, 0.26),
            part("Head", "Sphere", [0, 0.98, 0.55], [0.56, 0.54, 0.54], "bear_fur"),
            *pair("Ear", "Sphere", [0.2, 1.23, 0.5], [0.18, 0.18, 0.1], "bear_dark"),
            part("Muzzle", "Sphere", [0, 0.9, 0.8], [0.28, 0.22, 0.24], "bear_muzzle", shadow=False),
            part("Nose", "Sphere", [0, 0.95, 0.91], [0.11, 0.08, 0.07], "nose", shadow=False),
            *pair("Eye", "Sphere", [0.12, 1.05, 0.78], [0.07, 0.08, 0.05], "eye"),
            part("Tail", "Sphere", [0, 0.72, -0.56], [0.16, 0.16, 0.16], "bear_dark", shadow=False),
        ], 1.0, 1.3
    if kind == "Skunk":
        return [
            part("Body", "Sphere", [0, 0.38, 0], [0.52, 0.44, 0.8], "skunk_black"),
            part("Stripe", "Sphere", [0, 0.55, -0.02], [0.17, 0.16, 0.7], "skunk_white", shadow=False),
            *legs("skunk_black", 0.15, 0.2, 0.18, 0.12),
            part("Head", "Sphere", [0, 0.48, 0.42], [0.34, 0.3, 0.36], "skunk_black"),
            part("Blaze", "Sphere", [0, 0.6, 0.47], [0.08, 0.06, 0.24], "skunk_white", shadow=False),
            part("Snout", "Cone", [0, 0.44, 0.63], [0.14, 0.16, 0.14], "skunk_black", [90, 0, 0], shadow=False),
            part("Nose", "Sphere", [0, 0.44, 0.71], [0.05, 0.05, 0.05], "skunk_nose", shadow=False),
            *pair("Ear", "Sphere", [0.11, 0.64, 0.38], [0.09, 0.09, 0.06], "skunk_black"),
            *pair("Eye", "Sphere", [0.09, 0.53, 0.57], [0.05, 0.05, 0.04], "eye"),
            part("Tail", "Capsule", [0, 0.78, -0.44], [0.32, 0.34, 0.32], "skunk_black", [-30, 0, 0]),
            part("TailStripe", "Capsule", [0, 0.84, -0.5], [0.14, 0.32, 0.34], "skunk_white", [-30, 0, 0],
                 shadow=False),
        ], 0.62, 1.2
    if kind == "Mole":
        return [
            part("Body", "Sphere", [0, 0.27, 0], [0.56, 0.46, 0.86], "mole_fur"),
            part("Snout", "Cone", [0, 0.25, 0.56], [0.2, 0.3, 0.2], "mole_pink", [90, 0, 0], shadow=False),
            part("Nose", "Sphere", [0, 0.25, 0.71], [0.09, 0.09, 0.08], "mole_pink", shadow=False),
            *pair("Paw", "Sphere", [0.31, 0.12, 0.28], [0.26, 0.08, 0.22], "mole_pink", [0, 25, 0]),
            *pair("Foot", "Sphere", [0.2, 0.06, -0.3], [0.14, 0.06, 0.15], "mole_pink"),
            *pair("Eye", "Sphere", [0.12, 0.36, 0.38], [0.04, 0.04, 0.03], "eye"),
            part("Tail", "Cylinder", [0, 0.2, -0.46], [0.05, 0.08, 0.05], "mole_pink", [-70, 0, 0], shadow=False),
        ], 0.5, 0.5
    if kind == "Marten":
        return [
            part("Body", "Capsule", [0, 0.35, 0], [0.32, 0.42, 0.3], "marten_fur", [90, 0, 0]),
            *legs("marten_dark", 0.12, 0.25, 0.22, 0.1),
            part("Bib", "Sphere", [0, 0.4, 0.38], [0.22, 0.22, 0.16], "marten_bib", shadow=False),
            part("Head", "Sphere", [0, 0.52, 0.46], [0.28, 0.26, 0.3], "marten_fur"),
            part("Muzzle", "Cone", [0, 0.49, 0.64], [0.15, 0.16, 0.12], "marten_fur", [90, 0, 0], shadow=False),
            part("Nose", "Sphere", [0, 0.49, 0.72], [0.05, 0.05, 0.05], "nose", shadow=False),
            *pair("Ear", "Sphere", [0.1, 0.66, 0.42], [0.1, 0.1, 0.05], "marten_fur"),
            *pair("Eye", "Sphere", [0.08, 0.56, 0.59], [0.05, 0.05, 0.04], "eye"),
            part("Tail", "Capsule", [0, 0.44, -0.66], [0.2, 0.32, 0.2], "marten_dark", [-70, 0, 0]),
        ], 0.55, 0.8
    if kind == "Cardinal":
        return [
            part("Body", "Sphere", [0, 0.44, 0], [0.44, 0.52, 0.48], "cardinal_red"),
            part("Head", "Sphere", [0, 0.8, 0.08], [0.34, 0.34, 0.34], "cardinal_red"),
            part("Crest", "Cone", [0, 1.02, 0.0], [0.16, 0.28, 0.16], "cardinal_red", [-28, 0, 0]),
            part("Mask", "Sphere", [0, 0.76, 0.21], [0.24, 0.16, 0.12], "cardinal_mask", shadow=False),
            part("Beak", "Cone", [0, 0.78, 0.32], [0.13, 0.17, 0.13], "cardinal_beak", [90, 0, 0], shadow=False),
            *pair("Wing", "Sphere", [0.21, 0.46, -0.03], [0.1, 0.32, 0.36], "cardinal_dark"),
            part("Tail", "Box", [0, 0.3, -0.34], [0.17, 0.04, 0.36], "cardinal_dark", [-40, 0, 0]),
            *pair("Leg", "Cylinder", [0.08, 0.09, 0.04], [0.035, 0.09, 0.035], "cardinal_legs"),
        ], 0.72, 1.15
    if kind == "Deer":
        return [
            part("Body", "Capsule", [0, 0.82, 0], [0.42, 0.46, 0.42], "deer_fur", [90, 0, 0]),
            part("Belly", "Sphere", [0, 0.7, 0], [0.34, 0.2, 0.66], "deer_white", shadow=False),
            *legs("deer_fur", 0.14, 0.32, 0.66, 0.09),
            part("Neck", "Cylinder", [0, 1.12, 0.44], [0.17, 0.23, 0.17], "deer_fur", [30, 0, 0]),
            part("Head", "Sphere", [0, 1.37, 0.56], [0.25, 0.25, 0.3], "deer_fur"),
            part("Snout", "Sphere", [0, 1.32, 0.73], [0.15, 0.13, 0.17], "deer_fur", shadow=False),
            part("Nose", "Sphere", [0, 1.34, 0.81], [0.07, 0.06, 0.05], "nose", shadow=False),
            *pair("Eye", "Sphere", [0.1, 1.41, 0.66], [0.05, 0.05, 0.04], "eye"),
            *pair("Ear", "Sphere", [0.16, 1.46, 0.48], [0.17, 0.07, 0.05], "deer_fur", [0, 0, 20]),
            *pair("Antler", "Cylinder", [0.09, 1.6, 0.5], [0.04, 0.15, 0.04], "deer_antler", [0, 0, -20], shadow=True),
            *pair("AntlerTine", "Cylinder", [0.19, 1.7, 0.5], [0.035, 0.1, 0.035], "deer_antler", [0, 0, -60],
                  shadow=True),
            *pair("AntlerTip", "Cylinder", [0.16, 1.8, 0.53], [0.03, 0.09, 0.03], "deer_antler", [15, 0, -10],
                  shadow=True),
            part("Tail", "Sphere", [0, 0.98, -0.52], [0.13, 0.13, 0.1], "deer_white", shadow=False),
        ], 1.04, 1.9
    if kind == "Lemur":
        return [
            part("Body", "Sphere", [0, 0.42, 0], [0.36, 0.38, 0.62], "lemur_grey"),
            *legs("lemur_grey", 0.12, 0.18, 0.28, 0.09),
            part("Head", "Sphere", [0, 0.62, 0.36], [0.3, 0.28, 0.3], "lemur_white"),
            *pair("Patch", "Sphere", [0.075, 0.64, 0.48], [0.1, 0.1, 0.06], "lemur_black"),
            *pair("Eye", "Sphere", [0.08, 0.645, 0.51], [0.05, 0.05, 0.03], "lemur_eye"),
            part("Snout", "Cone", [0, 0.58, 0.55], [0.12, 0.12, 0.1], "lemur_black", [90, 0, 0], shadow=False),
            *pair("Ear", "Sphere", [0.12, 0.78, 0.32], [0.08, 0.1, 0.05], "lemur_grey"),
            *ringed_tail([0, 0.45, -0.28], 10, 0.11, 0.11, ["lemur_black", "lemur_white"]),
        ], 0.6, 1.5
    if kind == "Toucan":
        return [
            part("Body", "Sphere", [0, 0.46, 0], [0.42, 0.56, 0.44], "toucan_black"),
            part("Head", "Sphere", [0, 0.84, 0.05], [0.32, 0.32, 0.32], "toucan_black"),
            part("Throat", "Sphere", [0, 0.69, 0.14], [0.26, 0.24, 0.18], "toucan_throat", shadow=False),
            part("Beak", "Capsule", [0, 0.84, 0.38], [0.16, 0.22, 0.2], "toucan_beak", [90, 0, 0]),
            part("BeakTip", "Cone", [0, 0.82, 0.62], [0.14, 0.12, 0.16], "toucan_tip", [100, 0, 0], shadow=False),
            *pair("EyeRing", "Sphere", [0.13, 0.88, 0.12], [0.1, 0.1, 0.06], "toucan_ring"),
            *pair("Eye", "Sphere", [0.155, 0.88, 0.13], [0.04, 0.04, 0.04], "eye"),
            *pair("Wing", "Sphere", [0.2, 0.46, -0.03], [0.1, 0.36, 0.34], "toucan_black"),
            part("Tail", "Box", [0, 0.26, -0.3], [0.18, 0.04, 0.32], "toucan_black", [-30, 0, 0]),
            *pair("Leg", "Cylinder", [0.08, 0.09, 0.04], [0.04, 0.09, 0.04], "toucan_feet"),
        ], 0.76, 1.05
    raise SystemExit("no model for animal %r" % kind)


# The kinds in their order (their value in scene data); birds hop, the others trot.
ANIMALS = ["Bear", "Skunk", "Mole", "Marten", "Cardinal", "Deer", "Lemur", "Toucan"]
BIRDS = {"Cardinal", "Toucan"}


def animal_template_name(kind):
    return "animal_" + kind.lower()


CAGE_SIZE = 2.1  # width and depth of a cage, wide enough for the longest animal (the deer)


def cage_object(top):
    """Bars of primitives around the animal on a wooden base: the player sees the animal inside."""
    h, half, bars = top, CAGE_SIZE / 2, 5
    low = -ANIMAL_ROOT_HEIGHT
    children = [part("Base", "Box", [0, low + 0.05, 0], [CAGE_SIZE + 0.1, 0.1, CAGE_SIZE + 0.1], "cage_wood",
                     shadow=False),
                # An open frame on top, with two cross bars: the camera looks down into the cage.
                *[part("Rim" + name, "Box", [x, low + h, z], size, "cage_wood")
                  for name, x, z, size in (("North", 0, half, [CAGE_SIZE + 0.1, 0.08, 0.1]),
                                           ("South", 0, -half, [CAGE_SIZE + 0.1, 0.08, 0.1]),
                                           ("West", -half, 0, [0.1, 0.08, CAGE_SIZE]),
                                           ("East", half, 0, [0.1, 0.08, CAGE_SIZE]))],
                *[part("Cross%d" % i, "Box", [0, low + h, z], [CAGE_SIZE, 0.05, 0.05], "cage_bar", shadow=False)
                  for i, z in enumerate((-half / 3, half / 3))]]
    for i in range(bars):
        t = round(-half + CAGE_SIZE * i / (bars - 1), 3)
        for name, x, z in (("North", t, half), ("South", t, -half), ("West", -half, t), ("East", half, t)):
            if name in ("West", "East") and i in (0, bars - 1):
                continue  # the corners have their bar from the north and south sides
            children.append(part("Bar%s%d" % (name, i), "Cylinder", [x, round(low + h / 2, 3), z],
                                 [0.06, round(h / 2, 3), 0.06], "cage_bar", shadow=i % 2 == 0))
    return {"id": "cage", "name": "Cage", "children": children}


def animal_template(kind):
    parts, back, top = animal_parts(kind)
    gait = ({"amplitude": 0.12, "frequency": 3.2, "leanAngle": 0} if kind in BIRDS else
            {"amplitude": 0.05, "frequency": 3.6, "leanAngle": 3})
    low, k = -ANIMAL_ROOT_HEIGHT, ANIMAL_SCALE
    return {
        "comment": "A %s, written by scripts/gen_content: its trigger volume (what the miner walks into to free "
                   "it), the animal's work, walks and fragment bag, the animator whose bool \"move\" makes its model "
                   "bob along, its cage, the point on its back where it carries fragments, and a model of primitives."
                   % kind.lower(),
        "id": "animal", "name": kind, "layer": "Pet", "tag": "Pet",
        "transform": {"position": [0, ANIMAL_ROOT_HEIGHT, 0]},
        "components": [
            {"type": "SphereCollider", "center": [0, round(0.45 * k + low, 3), 0], "radius": 0.9, "isTrigger": True},
            {"type": "Animator"},
            # The template's saleAll is false, so the safari's copies of it are sent wandering.
            {"type": "PetFunction", "_selectMyPetType": kind, "_jaula": "@cage", "_layerMask": ["Drop"],
             "radiusOfSphereCollider": 9, "saleAll": False},
            {"type": "PetMovement", "_animator": "@animal/Animator", "_durationToWalk": 1.2,
             "_durationToRotate": 0.25},
            {"type": "PetRockBag", "BagTransform": "@bagPoint", "_spacesInBagOfPet": 3},
        ],
        "children": [
            cage_object(round(top * k + 0.25, 2)),
            {"id": "bagPoint", "name": "BagPoint", "transform": {"position": [0, round(back * k + low + 0.08, 3), -0.1]}},
            {"id": "model", "name": "Model", "transform": {"position": [0, low, 0], "scale": k},
             "components": [dict(type="WalkBob", animator="@animal/Animator", moveParameter="move", fullSpeed=1,
                                 response=0.08, **gait)],
             "children": parts},
        ],
    }


def animal_templates():
    return {animal_template_name(kind): animal_template(kind) for kind in ANIMALS}


def animal_materials():
    return {"animal_" + name: {"color": colour} for name, colour in ANIMAL_COLOURS.items()}
