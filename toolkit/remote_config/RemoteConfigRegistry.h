#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/core/TypeNames.h"
#include "toolkit/remote_config/RemoteSetting.h"

namespace PellmarkTools::EasyRemoteConfigs {

// The registry of remote settings, in place of a reflection walk over marked fields. Any layer
// above the toolkit declares its own settings, once, before the remote configuration starts
// (typically at namespace scope in the owning type's source file):
//
//   [[maybe_unused]] const bool kRemote = RemoteConfigRegistry::Declare(
//       "AdInterval", "", &LevelManager::_adInterval);        // a static field
//   RemoteConfigRegistry::Declare<int>("Key", "", getter, setter);  // any typed target
//
// Conversions by type: bool takes "true"/"false" in any letter case; int a decimal integer with
// an optional sign; float a number in the invariant format (sign, decimal point, exponent,
// thousands separators ","; non-finite or out-of-range values are refused); std::string the text
// unchanged. Surrounding blanks are ignored, as the platform's parsers do. Other types are
// listed but never written. Settings are kept in declaration order.
class RemoteConfigRegistry {
public:
    // Declares a setting written through a getter and a setter of type T; returns true.
    template <typename T>
    static bool Declare(std::string key, std::string description, std::function<T()> get,
                        std::function<void(T)> set) {
        RemoteSetting s;
        s.key = std::move(key);
        s.description = std::move(description);
        s.type = TypeLabel<T>();
        s.read = [get] { return ToText(get()); };
        s.write = [set](const std::string& text) {
            if constexpr (IsConvertible<T>()) {
                std::optional<T> v = Parse<T>(text);
                if (!v) return false;
                set(*v);
                return true;
            } else {
                return false;
            }
        };
        return Declare(std::move(s));
    }
    // Declares a setting stored in a static field of type T; returns true.
    template <typename T>
    static bool Declare(std::string key, std::string description, T* field) {
        return Declare<T>(
            std::move(key), std::move(description), [field] { return *field; },
            [field](T v) { *field = v; });
    }
    // Declares a ready-made setting; returns true.
    static bool Declare(RemoteSetting setting);
    // Declares a callback run after every update of the remote values; returns true.
    static bool DeclareUpdatedCallback(std::function<void()> callback);

    // Every declared setting, in declaration order.
    static const std::vector<RemoteSetting>& Settings();
    // Every declared update callback, in declaration order.
    static const std::vector<std::function<void()>>& UpdatedCallbacks();

    // The conversions (nothing when the text does not convert).
    static std::optional<bool> ParseBool(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    // Current values as text: "True"/"False", decimal integers, shortest round-trip floats.
    static std::string ToText(bool value);
    static std::string ToText(int value);
    static std::string ToText(float value);
    static std::string ToText(const std::string& value) { return value; }
    template <typename T>
    static std::string ToText(const T&) {
        return "";
    }

private:
    template <typename T>
    static constexpr bool IsConvertible() {
        return std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
               std::is_same_v<T, std::string>;
    }
    template <typename T>
    static std::string TypeLabel() {
        if constexpr (std::is_same_v<T, bool>)
            return "Bool";
        else if constexpr (std::is_same_v<T, int>)
            return "Int";
        else if constexpr (std::is_same_v<T, float>)
            return "Float";
        else if constexpr (std::is_same_v<T, std::string>)
            return "String";
        else {
            std::string full = Core::TypeNames::FullName<T>();
            size_t dot = full.rfind('.');
            return dot == std::string::npos ? full : full.substr(dot + 1);
        }
    }
    template <typename T>
    static std::optional<T> Parse(const std::string& text) {
        if constexpr (std::is_same_v<T, bool>)
            return ParseBool(text);
        else if constexpr (std::is_same_v<T, int>)
            return ParseInt(text);
        else if constexpr (std::is_same_v<T, float>)
            return ParseFloat(text);
        else
            return text;
    }
};

}  // namespace PellmarkTools::EasyRemoteConfigs
