#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// The engine's log: fixed texts at three levels, echoed to standard error and to any sinks.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Writes an information line.
    static void Info(std::string_view text);
    // Writes a warning line.
    static void Warning(std::string_view text);
    // Writes an error line.
    static void Error(std::string_view text);
    // Writes a line at the given level.
    static void Write(LogLevel level, std::string_view text);
    // Adds a sink that sees every later line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    // Removes the sink with that id; unknown ids are ignored.
    static void RemoveSink(int id);
    // Turns the echo to standard error on or off (on by default).
    static void SetConsole(bool on);
    // Hides information lines from the console (sinks still see them).
    static void SetConsoleQuiet(bool quiet);
};

// Collects every log line while it lives; tests read what was written.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    // Starts capturing; when quiet, the console echo is off while the capture lives (captures
    // may nest).
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when some captured line contains the text.
    bool Contains(std::string_view text) const;
    // Number of captured lines that contain the text.
    int Count(std::string_view text) const;
    // Number of captured lines at the level.
    int CountLevel(LogLevel level) const;
    // Every captured line, oldest first.
    const std::vector<Entry>& Entries() const { return _entries; }
    // Forgets what was captured so far.
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    int _sinkId = 0;
    bool _quiet = true;
};
