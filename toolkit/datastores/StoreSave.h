#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "toolkit/save/SaveData.h"

namespace PellmarkTools::Core::DesignPatterns::Datastores {

// The saved state of one store: each element's state as JSON text, by identifier, in insertion
// order. The file is {"datas":[{"guid":"...","value":"..."},...]}.
class StoreSave : public Save::SaveData<StoreSave> {
public:
    struct Data {
        std::string guid;
        std::string value;
    };

    // The value of the first entry with that identifier; "" when there is none.
    std::string GetData(const std::string& guid) const;
    // Sets the value of the first entry with that identifier, appending one when there is none.
    void SetData(const std::string& guid, std::string data);

    std::vector<Data> datas;

protected:
    void ResetData() override { datas.clear(); }
};

void to_json(nlohmann::json& j, const StoreSave& save);
void from_json(const nlohmann::json& j, StoreSave& save);

}  // namespace PellmarkTools::Core::DesignPatterns::Datastores
