#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/analytics/AnalyticsEvent.h"

struct sqlite3;
struct sqlite3_stmt;

// The SQLite file the analytics stand-in appends its events to ("analytics.db" in the data
// folder), one row per event in a table `events` (id, session, time, wall_clock, kind, name,
// value, labels). Every statement binds its values; each append is its own transaction with
// synchronous=FULL, so an event is durable when Append returns. A file that cannot be opened
// or is not a database is moved aside (`<file>.corrupt-<n>`) and a fresh one made; when no
// file can be made at all the events live in memory for the run.
class AnalyticsDatabase {
public:
    AnalyticsDatabase() = default;
    ~AnalyticsDatabase();
    AnalyticsDatabase(const AnalyticsDatabase&) = delete;
    AnalyticsDatabase& operator=(const AnalyticsDatabase&) = delete;

    // Opens (creating if needed) the database at path; false when it fell back to memory.
    bool Open(const std::filesystem::path& path);
    // Opens an existing database without writing to it (the report tool); false when it cannot.
    bool OpenReadOnly(const std::filesystem::path& path);
    // Closes the file.
    void Close();
    bool IsOpen() const { return _db != nullptr; }
    // True when the events are kept in memory only.
    bool IsInMemory() const { return _inMemory; }
    const std::filesystem::path& Path() const { return _path; }

    // A new session number: one more than the highest in the file.
    int64_t NextSession() const;
    // Appends one event (its id is assigned); true once it is durable.
    bool Append(const AnalyticsEvent& event);
    // Every event, oldest first.
    std::vector<AnalyticsEvent> All() const;
    // The last count events, oldest first.
    std::vector<AnalyticsEvent> Last(int count) const;
    // The events of one session, oldest first.
    std::vector<AnalyticsEvent> Session(int64_t session) const;
    // Number of events.
    int64_t Count() const;
    // Event counts by kind and name, most frequent first (ties by kind, then name), of every
    // session or of one (session > 0).
    struct Tally {
        std::string kind;
        std::string name;
        int64_t count = 0;
    };
    std::vector<Tally> CountsByKindAndName(int64_t session = 0) const;

    // The labels as stored (a JSON array of texts) and back.
    static std::string EncodeLabels(const std::vector<std::string>& labels);
    static std::vector<std::string> DecodeLabels(std::string_view text);
    // The current UTC time in the stored form.
    static std::string WallClockNow();

private:
    bool OpenFile(const std::filesystem::path& path, int flags, std::string& why);
    bool Prepare(std::string& why);
    void OpenMemory();
    std::vector<AnalyticsEvent> Query(const char* sql, std::optional<int64_t> parameter) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
    std::filesystem::path _path;
    bool _inMemory = false;
    bool _readOnly = false;
};
