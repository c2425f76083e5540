#pragma once

#include <string>

// Base of shared data that scene files name (meshes, materials, textures, clips): the name
// is how files refer to it.
class Asset {
public:
    virtual ~Asset() = default;

    // The name scene files use for this asset.
    const std::string& AssetName() const { return _assetName; }
    // Sets the name (done by whoever creates or registers the asset).
    void SetAssetName(std::string name) { _assetName = std::move(name); }

private:
    std::string _assetName;
};
