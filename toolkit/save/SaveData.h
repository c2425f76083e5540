#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "toolkit/save/FileConfiguration.h"
#include "toolkit/save/SerializationManager.h"

namespace PellmarkTools::Core::Save {

// A record saved to one JSON file: T derives from SaveData<T> and converts with nlohmann-json
// (to_json / from_json of its own fields; saveFileConfig is not part of the file). The hooks run
// around every save and load.
template <typename T>
class SaveData {
public:
    virtual ~SaveData() = default;

    // A new record of type T saved as "<data folder>/<saveName>.save".
    static std::shared_ptr<T> Create(const std::string& saveName) {
        auto record = std::make_shared<T>();
        record->saveFileConfig =
            FileConfiguration{DirectoryMode::RelativeToDataFolder, "", saveName, "save"};
        return record;
    }

    // Writes the record to its file (over any earlier one); false when the write failed, in
    // which case the earlier file is unchanged.
    bool Save() {
        OnBeforeSave();
        bool saved = SerializationManager::SaveToJson(
            static_cast<const T&>(*this), saveFileConfig.GetFilePath(),
            SerializationManager::ExistingFileResolveMode::Replace);
        OnAfterSave();
        return saved;
    }
    // Overwrites the record from its file; when the file is missing or unreadable the record is
    // reset (ResetData) instead. Returns whether the file was read.
    bool Load() {
        OnBeforeLoad();
        bool loaded = SerializationManager::OverwriteFromJson(static_cast<T&>(*this),
                                                              saveFileConfig.GetFilePath());
        if (!loaded) ResetData();
        OnAfterLoad();
        return loaded;
    }
    // Deletes the record's file when it exists.
    void DeleteFile() {
        std::error_code ec;
        std::filesystem::remove(saveFileConfig.GetFilePath(), ec);
    }

    // Where the record is saved.
    FileConfiguration saveFileConfig;

protected:
    // Puts the record back to its defaults (a load found no readable file).
    virtual void ResetData() {}
    virtual void OnBeforeSave() {}
    virtual void OnAfterSave() {}
    virtual void OnBeforeLoad() {}
    virtual void OnAfterLoad() {}
};

}  // namespace PellmarkTools::Core::Save
