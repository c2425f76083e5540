/*
 * Passes each line to standard error and then to every sink, in the order they were added. The
 * console switch, the quiet flag and the mute count affect only the echo, so sinks also see lines
 * the console hides. LogCapture is itself a sink: it registers on construction, stores copies of
 * what it hears, and unregisters when destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    bool quiet = false;
    // A count, not a flag, so that quiet captures can nest: two make it 2, and when the inner one
    // ends it is 1 and the echo stays off.
    int muted = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.console && s.muted == 0 && !(s.quiet && level == LogLevel::Info)) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // A sink may add or remove sinks while it runs, so walk a copy.
    std::map<int, Sink> sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

void Log::SetConsole(bool on) {
    State().console = on;
}

void Log::SetConsoleQuiet(bool quiet) {
    State().quiet = quiet;
}

LogCapture::LogCapture(bool quiet) : _quiet(quiet) {
    // The sink holds this object's address, so the destructor must remove it before the entries go
    // away.
    _sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        _entries.push_back({level, std::string(text)});
    });
    if (_quiet) ++State().muted;
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sinkId);
    if (_quiet) --State().muted;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    for (const Entry& e : _entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (const Entry& e : _entries)
        if (e.level == level) ++n;
    return n;
}
