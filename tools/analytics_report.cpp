// analytics_report: prints a summary of the analytics database the game writes
// ("analytics.db" in the data folder): the number of events and sessions, the counts by kind
// and name, and the last events.
//
//   analytics_report [--data DIR | --db FILE] [--last N] [--session N]
//
// --data picks the data folder (default: the game's), --db a database file directly; --last
// sets how many of the latest events to list (default 20); --session limits the listing and
// the counts to one run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/AnalyticsDatabase.h"

namespace {

struct Options {
    std::filesystem::path db;
    int last = 20;
    long long session = 0;  // 0: every session
};

void Usage() {
    std::fprintf(stderr,
                 "usage: analytics_report [--data DIR | --db FILE] [--last N] [--session N]\n");
}

bool ParseCount(const char* text, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    std::filesystem::path data;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        long long n = 0;
        if (arg == "--data" && hasValue) {
            data = argv[++i];
        } else if (arg == "--db" && hasValue) {
            o.db = argv[++i];
        } else if (arg == "--last" && hasValue && ParseCount(argv[i + 1], n)) {
            o.last = static_cast<int>(n);
            ++i;
        } else if (arg == "--session" && hasValue && ParseCount(argv[i + 1], n)) {
            o.session = n;
            ++i;
        } else {
            return false;
        }
    }
    if (o.db.empty()) {
        if (!data.empty()) DataFolder::SetOverride(data);
        o.db = DataFolder::Path() / "analytics.db";
    }
    return true;
}

std::string Describe(const AnalyticsEvent& e) {
    std::string line = e.name;
    if (e.value) {
        char v[48];
        std::snprintf(v, sizeof v, " = %g", *e.value);
        line += v;
    }
    if (!e.labels.empty()) line += "  " + AnalyticsDatabase::EncodeLabels(e.labels);
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    Log::SetConsoleQuiet(true);
    AnalyticsDatabase db;
    if (!db.OpenReadOnly(o.db)) {
        std::fprintf(stderr, "analytics_report: cannot read %s\n", o.db.string().c_str());
        return 1;
    }
    std::vector<AnalyticsEvent> events = o.session > 0 ? db.Session(o.session) : db.All();
    std::set<long long> sessions;
    for (const AnalyticsEvent& e : events) sessions.insert(e.session);

    std::printf("%s\n", o.db.string().c_str());
    std::printf("%zu events in %zu session(s)", events.size(), sessions.size());
    if (o.session > 0) std::printf(" (session %lld only)", o.session);
    std::printf("\n\nBy kind and name:\n");
    for (const AnalyticsDatabase::Tally& t : db.CountsByKindAndName(o.session))
        std::printf("  %6lld  %-12s %s\n", static_cast<long long>(t.count), t.kind.c_str(),
                    t.name.c_str());

    size_t from = events.size() > static_cast<size_t>(o.last) ? events.size() - o.last : 0;
    std::printf("\nLast %zu event(s):\n", events.size() - from);
    for (size_t i = from; i < events.size(); ++i) {
        const AnalyticsEvent& e = events[i];
        std::printf("  #%-6lld s%-3lld %9.3f s  %s  %-12s %s\n", static_cast<long long>(e.id),
                    static_cast<long long>(e.session), e.time, e.wallClock.c_str(), e.kind.c_str(),
                    Describe(e).c_str());
    }
    return 0;
}
