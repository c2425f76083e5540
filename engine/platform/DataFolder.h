#pragma once

#include <filesystem>
#include <string_view>

// The folder where the game keeps what must outlive a run (the key-value store, analytics,
// saved files). Chosen in this order: the override (`--data DIR`), `$XDG_DATA_HOME/rubble`,
// `$HOME/.local/share/rubble`, `./rubble-data`. The override is, in this order: one set while
// the engine runs, the engine's `EngineConfig::dataDir`, one set without an engine.
class DataFolder {
public:
    // Makes every later Path() answer dir (made absolute now); an empty path clears it. Set
    // while an engine runs, the override is the engine's and ends with it; set without one, it
    // holds for the process (and for engines that set none).
    static void SetOverride(const std::filesystem::path& dir);
    // The data folder as an absolute path; created (with its parents) if missing. A folder that
    // cannot be created is logged once and still returned, so callers fail on their own opens.
    static std::filesystem::path Path();
    // The path of a file inside the data folder, e.g. "store.db" or "saves/slot1.json"; creates
    // the subfolders it names. Returns an empty path and logs an error for names that are empty,
    // absolute, have a ".." part, a backslash or a NUL, or name a folder rather than a file.
    static std::filesystem::path Resolve(std::string_view name);
};
