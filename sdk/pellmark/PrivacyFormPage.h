#pragma once

#include "engine/core/Component.h"

namespace PellmarkSDK {

// The privacy consent form: a card over a dimmed screen that explains what is collected, with
// Accept and Decline buttons (PrivacyManager::Accept / Decline).
class PrivacyFormPage : public Component {
    RUBBLE_COMPONENT(PrivacyFormPage)

public:
    // Builds the page under parent.
    static PrivacyFormPage* Create(Transform& parent);
};

}  // namespace PellmarkSDK
