#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

template <typename Owner>
class StructFields;

// The data asset that lists the level scenes: short, long and bonus levels, and the active
// level list (a copy of the short or the long names). Loaded by name from
// "data/<name>.json" under the content folder.
class LevelDesign : public Asset {
public:
    // Authoring data: the level scenes of each list, as scene asset names.
    std::vector<std::string> shortLevels;
    std::vector<std::string> longLevels;
    std::vector<std::string> bonusLevels;
    // The scene names, one per entry of the matching asset list, same order.
    std::vector<std::string> shortLevelNames;
    std::vector<std::string> longLevelNames;
    std::vector<std::string> bonusLevelNames;

    // The active level list.
    const std::vector<std::string>& levels() const { return _levelNames; }
    // Rebuilds the three name lists from the asset lists (authoring).
    void PopulateLevelNames();
    // Makes a copy of the long names (true) or of the short names (false) the active list.
    void UpdateABTestLevels(bool pABTestValue);

    // The fields files hold.
    static void Reflect(StructFields<LevelDesign>& f);
    // Installs the loader that reads level designs from the content folder.
    static void InstallLoader();

private:
    std::vector<std::string> _levelNames;
};
