"""Upgrade prices. A level's data lists what its upgrades charge, in order (the first purchase of an upgrade pays the
first price, the next one the second, and every purchase past the list the last); the scene's price list is built
so the game's price rule charges exactly that, every entry of it.

The rule (UpgradeManager::ReturnPrice): an upgrade at level L pays entry L + 1 while L + 1 < Count - 2, else the last
entry. So entry 0 and entry Count - 2 are never charged: the scene's list puts a 0 first and repeats the next to last
price before the last.
"""


def return_price(scene_list, level):
    """What the game charges for raising an upgrade from `level`."""
    count = len(scene_list)
    return scene_list[level + 1] if 0 <= level + 1 < count - 2 else scene_list[-1]


def scene_price_list(charged):
    if len(charged) < 2:
        return [charged[0]] if charged else []
    return [0] + charged[:-1] + [charged[-2], charged[-1]]


def check_prices(name, upgrades, first_bag_level, level_count):
    """The scene's price list for `upgrades`; raises SystemExit unless it charges `upgrades.prices` in order and every
    price is paid by some purchase the level allows: the bomb and the belt from level 0 to the end of their value
    lists, the bag from the level it starts at (the finished level's index) to the end of its list."""
    charged = upgrades["prices"]
    if not charged or any(p <= 0 for p in charged):
        raise SystemExit("%s: upgrade prices must be positive and not empty: %s" % (name, charged))
    if len(upgrades["bag"]) < level_count:
        raise SystemExit("%s: the bag list needs an entry per level (%d), a level change sets the bag level to the "
                         "finished level's index" % (name, level_count))
    scene = scene_price_list(charged)
    reachable = set(range(len(upgrades["power"]) - 1)) | set(range(len(upgrades["belt"]) - 1))
    reachable |= set(range(first_bag_level, len(upgrades["bag"]) - 1))
    paid = set()
    for level in reachable:
        i = min(level, len(charged) - 1)
        if return_price(scene, level) != charged[i]:
            raise SystemExit("%s: a purchase at upgrade level %d would cost %d, not %d" %
                             (name, level, return_price(scene, level), charged[i]))
        paid.add(i)
    unpaid = [p for i, p in enumerate(charged) if i not in paid]
    if unpaid:
        raise SystemExit("%s: no purchase in the level ever pays %s: shorten its price list" % (name, unpaid))
    return scene
