/*
 * Pairs a registered setting with its current text, and passes each new text on to the setting's
 * writer.
 */
#include "toolkit/remote_config/RemoteConfig.h"

namespace PellmarkTools::EasyRemoteConfigs {

// The setting is moved into field last, which is safe because field is declared last and members
// initialize in declaration order.
RemoteConfig::RemoteConfig(RemoteSetting setting)
    : key(setting.key),
      description(setting.description),
      type(setting.type),
      value(setting.read ? setting.read() : std::string()),
      field(std::move(setting)) {}

bool RemoteConfig::SetValue(const std::string& text) {
    value = text;
    return field.write && field.write(text);
}

}  // namespace PellmarkTools::EasyRemoteConfigs
