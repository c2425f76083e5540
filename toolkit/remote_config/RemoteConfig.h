#pragma once

#include <string>

#include "toolkit/remote_config/RemoteSetting.h"

namespace PellmarkTools::EasyRemoteConfigs {

// One registered remote setting as the remote configuration keeps it: key, description, type
// label, the current value as text and the setting it writes.
struct RemoteConfig {
    // Takes the setting's key, description and type, and its current value as text.
    explicit RemoteConfig(RemoteSetting setting);

    // Stores the text as the value, then converts it into the setting; a text that does not
    // convert leaves the setting unchanged (the value still holds the text). Returns true when
    // the setting was written.
    bool SetValue(const std::string& text);

    std::string key;
    std::string description;
    std::string type;
    std::string value;
    RemoteSetting field;
};

}  // namespace PellmarkTools::EasyRemoteConfigs
