#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace PellmarkTools::Core::Save {

// Reads and writes save records as compact JSON files. Records are any type that nlohmann-json
// converts (to_json / from_json). A write goes to a file beside the target, is flushed to disk
// and then renamed over it, so a kill or a full disk leaves the last good file. A file that
// exists but cannot be read (empty, truncated, malformed) is moved aside as
// "<file>.unreadable" (numbered when taken) before the caller goes on with defaults, so the next
// save never overwrites it silently.
class SerializationManager {
public:
    // What a write does when a file already exists at the path.
    enum class ExistingFileResolveMode { Replace = 0, Increment = 1, Ignore = 2 };

    // Writes data to path (creating its folder). Replace writes over an existing file;
    // Increment works out the next free numbered name but still writes to path; Ignore (or any
    // other value) writes nothing and logs "[Save] Error, can not solve conflict with file path
    // name <path>". Returns whether the file was written.
    template <typename T>
    static bool SaveToJson(const T& data, const std::string& path, ExistingFileResolveMode mode) {
        if (!ResolvePath(path, mode)) return false;
        return WriteText(path, nlohmann::json(data).dump());
    }
    // A new record read from the file at path; none with the warning "[Save] Error, can not load
    // from path <path>" when it does not exist, or with an error line when it cannot be read.
    template <typename T>
    static std::optional<T> LoadFromJson(const std::string& path) {
        std::optional<nlohmann::json> doc = ReadDocument(path, false);
        if (!doc) return std::nullopt;
        T record{};
        if (!Convert(*doc, record, path)) return std::nullopt;
        return record;
    }
    // Overwrites record's fields from the file at path and returns true; false with the warning
    // "[Save] Error, can not load from path <path>, file does not exist" when it does not exist,
    // or with an error line when it cannot be read (record unchanged).
    template <typename T>
    static bool OverwriteFromJson(T& record, const std::string& path) {
        std::optional<nlohmann::json> doc = ReadDocument(path, true);
        if (!doc) return false;
        T parsed = record;
        if (!Convert(*doc, parsed, path)) return false;
        record = std::move(parsed);
        return true;
    }

    // The numbered name after path while files exist there: "..._0001.save", "..._0002.save"
    // and so on; at most 1000 tries, then "count OUT, more than 1000 file with same user name".
    static std::string NextFreeName(const std::string& path);
    // Writes text to path through a flushed temporary file renamed over it; false with a log line
    // when any step fails (the previous file is then unchanged).
    static bool WriteText(const std::string& path, const std::string& text);
    // Moves an unreadable file aside; returns the new name ("" when it could not be moved).
    static std::string KeepAside(const std::string& path);

private:
    static bool ResolvePath(const std::string& path, ExistingFileResolveMode mode);
    static std::optional<nlohmann::json> ReadDocument(const std::string& path, bool overwriteForm);
    static void ReportUnreadable(const std::string& path, const std::string& fault);

    template <typename T>
    static bool Convert(const nlohmann::json& doc, T& record, const std::string& path) {
        try {
            doc.get_to(record);
            return true;
        } catch (const nlohmann::json::exception& e) {
            ReportUnreadable(path, e.what());
            return false;
        }
    }
};

}  // namespace PellmarkTools::Core::Save
