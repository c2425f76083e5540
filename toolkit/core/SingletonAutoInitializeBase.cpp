#include "toolkit/core/SingletonAutoInitializeBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"
#include "toolkit/core/TypeNames.h"

namespace PellmarkTools::Core::DesignPatterns {

RUBBLE_REGISTER_ABSTRACT_COMPONENT(SingletonAutoInitializeBase, Component,
                                   [](TypeInfo& t) { t.Order(-1100); })

void SingletonAutoInitializeBase::OnBeforeSceneLoad() {
    const TypeInfo& marker = StaticType();
    // Types register when their library loads, so this walks the program's own types in
    // module order. The list is copied: a creation step may register a type on first use.
    std::vector<TypeInfo*> types = TypeInfo::All();
    for (const TypeInfo* type : types) {
        if (type == &marker || !type->IsA(marker)) continue;
        std::unique_ptr<Component> component = type->Create();
        // Abstract types have no factory.
        if (!component) continue;
        GameObject* host = GameObject::Create(TypeNames::FullName(typeid(*component)));
        host->AddComponent(std::move(component));
        SceneManager::DontDestroyOnLoad(host);
    }
}

}  // namespace PellmarkTools::Core::DesignPatterns
