#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "toolkit/datastores/Element.h"
#include "toolkit/datastores/StoreSave.h"

namespace PellmarkTools::Core::DesignPatterns::Datastores {

// The empty base of an element's save record.
struct ElementSave {};

// An element whose state its store saves: ElementSaveable<> is the non-generic base the store
// talks to; ElementSaveable<S> keeps its state in a record S (converted by nlohmann-json) that
// the element class fills in ToElementSave and applies in FromElementSave.
template <typename S = void>
class ElementSaveable;

template <>
class ElementSaveable<void> : public Element {
public:
    // The save record of the element's store (null before the store initializes).
    StoreSave* StoreSaveRecord() const { return storeSave; }
    // Gives the element its store's save record.
    void SetStoreSave(StoreSave* save) { storeSave = save; }
    // Writes the element's state into the store's record (nothing in this base).
    virtual void Save() {}

    StoreSave* storeSave = nullptr;
};

template <typename S>
class ElementSaveable : public ElementSaveable<void> {
public:
    using ElementSave = Datastores::ElementSave;

    // Restores the state saved under the element's identifier (none when nothing was saved, or
    // the saved text cannot be read: a log line), then marks the element initialized.
    void Initialize() override {
        std::optional<S> save;
        const std::string json = storeSave ? storeSave->GetData(guid) : std::string();
        if (!json.empty()) save = Parse(json);
        FromElementSave(save ? &*save : nullptr);
        Element::Initialize();
    }
    // Stores the element's record as JSON under its identifier.
    void Save() override {
        ElementSaveable<void>::Save();
        if (storeSave) storeSave->SetData(guid, nlohmann::json(ToElementSave()).dump());
    }

protected:
    // Applies a saved record; null when nothing was saved (the element applies its defaults).
    virtual void FromElementSave(const S* save) = 0;
    // The element's current state as a record.
    virtual S ToElementSave() const = 0;

private:
    std::optional<S> Parse(const std::string& json) const {
        nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
        if (!doc.is_discarded()) {
            try {
                return doc.get<S>();
            } catch (const nlohmann::json::exception&) {
            }
        }
        Log::Error("Datastore: the saved state of element " + guid + " (" + _name +
                   ") cannot be read; it starts from its defaults");
        return std::nullopt;
    }
};

}  // namespace PellmarkTools::Core::DesignPatterns::Datastores
