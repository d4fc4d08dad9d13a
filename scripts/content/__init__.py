"""The content generator: writes the level scenes and the templates and materials under content/ that are too
repetitive to keep by hand. scripts/gen_content runs it.

One module per family: levels.toml (the designer's list of levels) and level_list (reading and checking it), levels
(a level's scene), towers, places (upgrade area, sale area, belt, coins, gem trade, helper), drops (fragments, gems,
pools), hud, tutorial, animals, safari, materials, prototype (the Prototype scene); common holds what they share.
"""
