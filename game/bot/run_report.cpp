/*
 * Turns a run's level records into one JSON document and puts it on disk. writeRunReport() makes
 * an object per level with levelJson(), adds the money curve, then adds the levels up into one
 * record and passes it through the same figures(), so a level and the totals share their keys. The
 * text goes to a side file that is renamed over the target at the end.
 */
#include "game/bot/run_report.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

// Game seconds to a tenth, as the printed lines show them; null for a moment that did not come.
json seconds(double t) { return t < 0.0 ? json(nullptr) : json(std::round(t * 10.0) / 10.0); }

/// The figures a level and the run's totals share.
json figures(const LevelRecord& l) {
    // The totals are worked out here from their parts, so they agree with them: tiles of 40, 5, 10
    // and 0 give a total of 55.
    return {
        {"tilesBroken", {{"player", l.tilesPlayer}, {"helper", l.tilesHelper}, {"dynamite", l.tilesDynamite},
                         {"pets", l.tilesPets}, {"total", l.tilesPlayer + l.tilesHelper + l.tilesDynamite + l.tilesPets}}},
        {"bombs", {{"launched", l.bombsLaunched}, {"inTheAir", l.bombsInTheAir}, {"landed", l.bombsLanded}}},
        {"factoryTrips", l.factoryTrips},
        {"fragments", {{"collected", l.fragmentsCollected}, {"sold", l.fragmentsSold}, {"lost", l.fragmentsLost}}},
        {"earned", {{"fragments", l.earnedFragments}, {"pets", l.earnedPets}, {"gems", l.earnedGems},
                    {"total", l.earnedFragments + l.earnedPets + l.earnedGems}}},
        {"spent", {{"upgrades", l.spentUpgrades}, {"helper", l.spentHelper}, {"gemShop", l.spentGemShop},
                   {"total", l.spentUpgrades + l.spentHelper + l.spentGemShop}}},
        {"animals", l.animals},
    };
}

json levelJson(const LevelRecord& l) {
    json out = {{"scene", l.scene}, {"start", seconds(l.start)}, {"seconds", seconds(l.end - l.start)},
                {"finished", l.finished}};
    // Merges the keys of figures() in beside scene and start instead of nesting them; a key
    // present in both would end up with the value from figures().
    out.update(figures(l));
    json purchases = json::array();
    for (const Purchase& p : l.purchases)
        purchases.push_back({{"time", seconds(p.time)}, {"kind", p.kind}, {"what", p.what}, {"price", p.price}});
    out["purchases"] = purchases;
    out["first"] = {{"tile", seconds(l.firstTile)}, {"sale", seconds(l.firstSale)}, {"upgrade", seconds(l.firstUpgrade)}};
    out["longestNothingGained"] = seconds(l.longestNothingGained);
    // Kept to three decimals: 125 idle frames of 900 give 138.9, rounded to 139, so 0.139. The
    // 1000.0 makes the division floating point, and a level without frames gives 0 instead of
    // dividing by zero.
    out["idleShare"] = l.frames > 0 ? std::round(1000.0 * l.idleFrames / l.frames) / 1000.0 : 0.0;
    return out;
}

// Adds up what figures() prints, and joins the purchases. Scene, times and frame counts stay at
// their defaults and mean nothing in the result. A number added to figures() must be added here
// too, or the totals will lack it.
LevelRecord sum(const std::vector<LevelRecord>& levels) {
    LevelRecord t;
    for (const LevelRecord& l : levels) {
        t.tilesPlayer += l.tilesPlayer;
        t.tilesHelper += l.tilesHelper;
        t.tilesDynamite += l.tilesDynamite;
        t.tilesPets += l.tilesPets;
        t.bombsLaunched += l.bombsLaunched;
        t.bombsInTheAir += l.bombsInTheAir;
        t.bombsLanded += l.bombsLanded;
        t.factoryTrips += l.factoryTrips;
        t.fragmentsCollected += l.fragmentsCollected;
        t.fragmentsSold += l.fragmentsSold;
        t.fragmentsLost += l.fragmentsLost;
        t.earnedFragments += l.earnedFragments;
        t.earnedPets += l.earnedPets;
        t.earnedGems += l.earnedGems;
        t.spentUpgrades += l.spentUpgrades;
        t.spentHelper += l.spentHelper;
        t.spentGemShop += l.spentGemShop;
        t.purchases.insert(t.purchases.end(), l.purchases.begin(), l.purchases.end());
        t.animals.insert(t.animals.end(), l.animals.begin(), l.animals.end());
    }
    return t;
}

}  // namespace

bool writeRunReport(const std::string& file, const std::vector<LevelRecord>& levels,
                    const std::vector<std::pair<double, int>>& moneyCurve, double runSeconds, std::string& error) {
    json report = {{"format", "stackmine run report 1"}, {"seconds", seconds(runSeconds)}};
    report["levels"] = json::array();
    for (const LevelRecord& l : levels) report["levels"].push_back(levelJson(l));
    json curve = json::array();
    for (const auto& [t, money] : moneyCurve) curve.push_back({seconds(t), money});
    report["moneyCurve"] = curve;
    const LevelRecord all = sum(levels);
    json totals = figures(all);
    int finished = 0;
    for (const LevelRecord& l : levels) finished += l.finished;
    totals["levelsFinished"] = finished;
    // A count here, while each level holds the purchases themselves.
    totals["purchases"] = all.purchases.size();
    report["totals"] = totals;

    // Written beside the file and moved over it, so a failed write leaves what was there.
    const std::filesystem::path target(file), part = target.string() + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        if (out) out << report.dump(2) << '\n';
        // Flushing now brings out a write error, such as a full disk, while it can still be
        // handled; left to the destructor it would go unseen and a cut-off file would be moved
        // over the old one.
        if (!out || !out.flush()) {
            error = file + ": " + std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The stream was closed at the end of the block above, so what is moved is a finished file.
    std::filesystem::rename(part, target, ec);
    if (ec) {
        error = file + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace game
