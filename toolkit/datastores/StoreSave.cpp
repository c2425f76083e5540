/*
 * Keeps a store's element states as identifier and text pairs and converts them to and from JSON.
 * Lookups scan from the front and stop at the first match, so a later duplicate read from a file
 * is written back but not returned by GetData.
 */
#include "toolkit/datastores/StoreSave.h"

namespace PellmarkTools::Core::DesignPatterns::Datastores {

std::string StoreSave::GetData(const std::string& guid) const {
    for (const Data& d : datas)
        if (d.guid == guid) return d.value;
    return {};
}

void StoreSave::SetData(const std::string& guid, std::string data) {
    for (Data& d : datas)
        if (d.guid == guid) {
            d.value = std::move(data);
            return;
        }
    datas.push_back({guid, std::move(data)});
}

void to_json(nlohmann::json& j, const StoreSave& save) {
    nlohmann::json list = nlohmann::json::array();
    for (const StoreSave::Data& d : save.datas) {
        nlohmann::json entry = nlohmann::json::object();
        entry["guid"] = d.guid;
        entry["value"] = d.value;
        list.push_back(std::move(entry));
    }
    j = nlohmann::json::object();
    j["datas"] = std::move(list);
}

void from_json(const nlohmann::json& j, StoreSave& save) {
    // A well-formed file of the wrong shape is as unreadable as a damaged one: the conversions
    // throw, so the loader keeps the file aside.
    std::vector<StoreSave::Data> datas;
    // Converting to a vector throws unless "datas" is an array, whereas looping over the JSON
    // value directly would also accept an object.
    for (const nlohmann::json& entry : j.at("datas").get<std::vector<nlohmann::json>>())
        datas.push_back(
            {entry.at("guid").get<std::string>(),
             entry.at("value").is_null() ? std::string() : entry.at("value").get<std::string>()});
    // Assigned only once every entry has converted, so a throw part-way leaves the record's
    // earlier entries as they were.
    save.datas = std::move(datas);
}

}  // namespace PellmarkTools::Core::DesignPatterns::Datastores
