#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

struct DataFolderState {
    fs::path override;
    // The last folder that could not be created, so a missing folder is reported once.
    fs::path lastFailure;
};

// The running engine owns the folder choice; engine-less use (tools, and a program choosing
// its folder before it makes its engine) has one for the process, which engines fall back to.
DataFolderState& ProcessState() {
    static DataFolderState state;
    return state;
}

DataFolderState& CurrentDataFolder() {
    return Engine::HasCurrent() ? Engine::Current().Owned<DataFolderState>() : ProcessState();
}

// An environment variable's value when it holds an absolute path (the XDG rule), else empty.
fs::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    fs::path p(value);
    return p.is_absolute() ? p : fs::path();
}

fs::path ChooseFolder() {
    if (const fs::path& mine = CurrentDataFolder().override; !mine.empty()) return mine;
    if (Engine::HasCurrent() && !Engine::Current().Config().dataDir.empty()) {
        std::error_code ec;
        fs::path configured(Engine::Current().Config().dataDir);
        fs::path absolute = fs::absolute(configured, ec);
        return (ec ? configured : absolute).lexically_normal();
    }
    if (const fs::path& process = ProcessState().override; !process.empty()) return process;
    if (fs::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty())
        return xdg / "rubble";
    if (fs::path home = AbsoluteFromEnvironment("HOME"); !home.empty())
        return home / ".local" / "share" / "rubble";
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return (ec ? fs::path(".") : cwd) / "rubble-data";
}

// Why the name may not be used inside the folder, or null when it may.
const char* RejectReason(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "the name contains a NUL character";
    if (name.find('\\') != std::string_view::npos) return "the name contains a backslash";
    fs::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_path()) return "the name is an absolute path";
    for (const fs::path& part : p)
        if (part == "..") return "the name has a \"..\" part that leaves the data folder";
    fs::path file = p.lexically_normal().filename();
    if (file.empty() || file == ".") return "the name is a folder, not a file";
    return nullptr;
}

}  // namespace

void DataFolder::SetOverride(const fs::path& dir) {
    if (dir.empty()) {
        CurrentDataFolder().override.clear();
        return;
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    CurrentDataFolder().override = (ec ? dir : absolute).lexically_normal();
}

fs::path DataFolder::Path() {
    fs::path folder = ChooseFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        DataFolderState& s = CurrentDataFolder();
        if (s.lastFailure != folder) {
            s.lastFailure = folder;
            Log::Error("DataFolder: cannot create the data folder \"" + folder.string() +
                       "\": " + (ec ? ec.message() : std::string("a file is in the way")));
        }
    }
    return folder;
}

fs::path DataFolder::Resolve(std::string_view name) {
    if (const char* reason = RejectReason(name)) {
        Log::Error("DataFolder: rejected the file name \"" + std::string(name) + "\": " + reason);
        return {};
    }
    fs::path file = (Path() / fs::path(std::string(name))).lexically_normal();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return file;
}
