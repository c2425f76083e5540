#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One row of the analytics database: what the game reported and when.
struct AnalyticsEvent {
    // Row number (1 for the first event ever written to the file).
    int64_t id = 0;
    // The run that wrote it (1 for the first run on this data folder).
    int64_t session = 0;
    // Game seconds since the engine started.
    double time = 0.0;
    // UTC wall clock, ISO 8601 with milliseconds ("2025-01-31T18:04:05.123Z").
    std::string wallClock;
    // "design", "progression", "session" or "sdk".
    std::string kind;
    // The design event's name, the progression status ("Start", "Complete", "Fail"), or the
    // session / SDK record's name.
    std::string name;
    // The design event's value; none for events without one.
    std::optional<double> value;
    // Progression labels (level, step) or the labels an SDK record carries (level number).
    std::vector<std::string> labels;
};
