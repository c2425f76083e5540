#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The JSON settings file of one stand-in service, read from the data folder (e.g. "ads.json":
// one object of keys). A missing file means every default. A malformed file, a value of the
// wrong type or out of range, and an unknown key each give one log line naming the file and the
// key; the default (or the clamped value) is used and nothing else is lost.
class SdkSettingsFile {
public:
    // Reads the named file of the data folder; never fails.
    static SdkSettingsFile Load(std::string_view fileName);
    // Parses text as the content of the named file (what Load does after reading it).
    static SdkSettingsFile Parse(std::string_view fileName, std::string_view text);

    // The file name used in log lines.
    const std::string& FileName() const { return _fileName; }
    // True when the file existed and held a JSON object.
    bool Present() const { return _present; }
    // The parsed object (empty when absent or malformed).
    const nlohmann::json& Root() const { return _root; }

    // The number under key clamped to [min, max]; def when absent or not a number.
    float Number(std::string_view key, float def, float min, float max) const;
    // The boolean under key; def when absent or not a boolean.
    bool Bool(std::string_view key, bool def) const;
    // The boolean under key, or nothing when absent, null or not a boolean.
    std::optional<bool> OptionalBool(std::string_view key) const;
    // The non-negative integer under key, or nothing when absent, null or not such an integer.
    std::optional<uint32_t> OptionalUInt(std::string_view key) const;
    // The text under key; def when absent, not a text or empty.
    std::string Text(std::string_view key, std::string_view def) const;
    // Logs a warning for every key of the file that is not in the list (a typo loses nothing
    // silently).
    void WarnUnknownKeys(std::initializer_list<std::string_view> known) const;

private:
    // The value under key when it is present and not null, else null.
    const nlohmann::json* Find(std::string_view key) const;
    // Logs that the key holds the wrong kind of value.
    void WrongType(std::string_view key, const char* wanted) const;

    std::string _fileName;
    nlohmann::json _root = nlohmann::json::object();
    bool _present = false;
};
