#pragma once

#include <functional>
#include <string>

namespace PellmarkTools::EasyRemoteConfigs {

// One setting of the game that the remote configuration may override: its key, a description
// and a typed target. The target reads its current value as text (the default sent with the
// request) and writes a remote text, converting it to its type; write returns false when the
// text does not convert (the target then keeps its value) or the type has no conversion.
struct RemoteSetting {
    std::string key;
    std::string description;
    // The target's type label: "Bool", "Int", "Float", "String", or another type's own name.
    std::string type;
    std::function<std::string()> read;
    std::function<bool(const std::string&)> write;
};

}  // namespace PellmarkTools::EasyRemoteConfigs
