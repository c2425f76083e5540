#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "toolkit/datastores/ElementSaveable.h"
#include "toolkit/datastores/Store.h"
#include "toolkit/datastores/StoreSave.h"

namespace PellmarkTools::Core::DesignPatterns::Datastores {

// A store whose elements' states persist in one file, "<data folder>/<saveName>.save". Nothing
// is written until Save(); a file that cannot be read is kept aside and the elements start from
// their defaults.
template <typename T>
class StoreSaveable : public Store<T> {
    static_assert(std::is_base_of_v<ElementSaveable<>, T>,
                  "saveable stores hold ElementSaveable elements");

public:
    // The store's save record (null before Initialize).
    StoreSave* GetStoreSave() const { return storeSave.get(); }

    // Reads the file, gives every element the record and initializes them in list order (each
    // restores its own saved state).
    void Initialize() override {
        storeSave = StoreSave::Create(saveName);
        storeSave->Load();
        for (const auto& e : this->elements)
            if (e) e->SetStoreSave(storeSave.get());
        Store<T>::Initialize();
    }
    // Has every element write its state into the record, in list order, then writes the file;
    // false when the write failed (the earlier file is kept).
    virtual bool Save() {
        if (!storeSave) Initialize();
        for (const auto& e : this->elements)
            if (e) e->Save();
        return storeSave->Save();
    }

    std::shared_ptr<StoreSave> storeSave;
    // The file name of the store; a new random identifier unless authored.
    std::string saveName = Element::NewGuid();
};

}  // namespace PellmarkTools::Core::DesignPatterns::Datastores
