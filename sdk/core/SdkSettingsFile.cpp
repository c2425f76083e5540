/*
 * Reads a JSON object of settings and hands out its values by key, falling back to the caller's
 * default instead of failing. Load fetches the text and passes it to Parse, which keeps the result
 * only when it is an object; otherwise the root stays empty and lookups find nothing. The typed
 * getters look values up through Find and report a mismatch through WrongType.
 */
#include "sdk/core/SdkSettingsFile.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

SdkSettingsFile SdkSettingsFile::Load(std::string_view fileName) {
    std::filesystem::path path = DataFolder::Resolve(fileName);
    std::error_code ec;
    // A missing file is a normal case and gives no log line, unlike an unreadable or malformed
    // one.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        SdkSettingsFile absent;
        absent._fileName = std::string(fileName);
        return absent;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened has its fail bit set without end-of-file and is caught here.
    // An empty file passes and is reported by Parse as malformed.
    if (!in.good() && !in.eof()) {
        Log::Error(Format("{0}: cannot be read; using the defaults", fileName));
        SdkSettingsFile unreadable;
        unreadable._fileName = std::string(fileName);
        return unreadable;
    }
    return Parse(fileName, text.str());
}

SdkSettingsFile SdkSettingsFile::Parse(std::string_view fileName, std::string_view text) {
    SdkSettingsFile file;
    file._fileName = std::string(fileName);
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error(Format("{0}: malformed JSON; using the defaults", fileName));
        return file;
    }
    if (!parsed.is_object()) {
        Log::Error(Format("{0}: expected a JSON object of settings; using the defaults", fileName));
        return file;
    }
    // Stored only after the object check, because the key lookups and the key iteration rely on
    // the root being an object.
    file._root = std::move(parsed);
    file._present = true;
    return file;
}

float SdkSettingsFile::Number(std::string_view key, float def, float min, float max) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (!v->is_number()) {
        WrongType(key, "a number");
        return def;
    }
    float value = v->get<float>();
    // With a range of 0 to 3600, a value of 5000 gives 3600 and a warning. The caller must pass
    // min no greater than max; the default itself is never clamped.
    float clamped = std::clamp(value, min, max);
    if (clamped != value)
        Log::Warning(Format("{0}: '{1}' = {2} is outside [{3}, {4}]; using {5}", _fileName, key,
                            value, min, max, clamped));
    return clamped;
}

bool SdkSettingsFile::Bool(std::string_view key, bool def) const {
    return OptionalBool(key).value_or(def);
}

std::optional<bool> SdkSettingsFile::OptionalBool(std::string_view key) const {
    const nlohmann::json* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        WrongType(key, "true or false");
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<uint32_t> SdkSettingsFile::OptionalUInt(std::string_view key) const {
    const nlohmann::json* v = Find(key);
    if (!v) return std::nullopt;
    // The type test comes first, so -1 and 2.0 are refused before the conversion; 4294967296 is
    // then refused as too large for 32 bits.
    if (!v->is_number_unsigned() || v->get<uint64_t>() > UINT32_MAX) {
        WrongType(key, "a whole number from 0 to 4294967295");
        return std::nullopt;
    }
    return static_cast<uint32_t>(v->get<uint64_t>());
}

std::string SdkSettingsFile::Text(std::string_view key, std::string_view def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return std::string(def);
    // An empty text counts as a wrong value, so it logs a warning and gives the default.
    if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
        WrongType(key, "a non-empty text");
        return std::string(def);
    }
    return v->get<std::string>();
}

void SdkSettingsFile::WarnUnknownKeys(std::initializer_list<std::string_view> known) const {
    for (auto it = _root.begin(); it != _root.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Log::Warning(Format("{0}: unknown key '{1}' is ignored", _fileName, it.key()));
}

const nlohmann::json* SdkSettingsFile::Find(std::string_view key) const {
    auto it = _root.find(key);
    // A null value is treated as absent, so it gives the default without a warning. The returned
    // pointer refers into the root and is valid only while this object keeps it.
    if (it == _root.end() || it->is_null()) return nullptr;
    return &*it;
}

void SdkSettingsFile::WrongType(std::string_view key, const char* wanted) const {
    Log::Warning(Format("{0}: '{1}' should be {2}; using the default", _fileName, key, wanted));
}
