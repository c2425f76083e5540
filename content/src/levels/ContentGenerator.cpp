/*
 * Builds the whole set of generated data files in memory and either writes it to disk or compares
 * it with what is there. Files() is the single source: it asks the prop catalogue, the room styles
 * and the level plans for documents and keys the text by relative path, and both Write() and
 * Differences() start from that map. Write() removes nothing, so a file that is no longer
 * generated stays until someone deletes it, and Differences() keeps listing it as stale.
 */
#include "content/src/levels/ContentGenerator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/src/levels/LevelLayouts.h"
#include "content/src/props/PropCatalog.h"
#include "content/src/props/PropStyle.h"
#include "content/src/rooms/RoomKit.h"
#include "content/src/rooms/RoomStyle.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

using Json = SceneJson::Json;

// The folders whose every file the generator owns (anything else there is stale).
const char* const kOwnedFolders[] = {"templates/props", "templates/rooms"};

// A name needs both a model and a style; without either it is logged and gets no file, while the
// remaining templates still go in. ModelForTemplate also fills important, so it has to run before
// the document is made.
void AddPropTemplate(std::map<std::string, std::string>& files, const std::string& name) {
    bool important = false;
    const PropModel* m = PropCatalog::ModelForTemplate(name, &important);
    const PropStyle* style = PropCatalog::StyleForTemplate(name);
    if (!m || !style) {
        Log::Error("ContentGenerator: no prop for template '" + name + "'");
        return;
    }
    files["templates/" + name + ".json"] =
        SceneJson::Dump(PropCatalog::TemplateDocument(*m, *style, important));
}

Json LevelDesignDocument() {
    Json shortLevels = Json::array(), longLevels = Json::array(), bonusLevels = Json::array();
    for (const LevelPlan& p : LevelLayouts::All()) {
        // The reference picks the list to append to, so each list keeps the order of
        // LevelLayouts::All(). Any kind other than Short or Long lands in the bonus list.
        Json& list = p.kind() == LevelKind::Short  ? shortLevels
                     : p.kind() == LevelKind::Long ? longLevels
                                                   : bonusLevels;
        list.push_back(p.name());
    }
    Json doc = Json::object();
    doc["shortLevels"] = shortLevels;
    doc["longLevels"] = longLevels;
    doc["bonusLevels"] = bonusLevels;
    // The name lists are what the game reads; they repeat the scene lists, as the authoring
    // step that fills them does.
    doc["shortLevelNames"] = shortLevels;
    doc["longLevelNames"] = longLevels;
    doc["bonusLevelNames"] = bonusLevels;
    return doc;
}

// Reads in binary so that the comparison in Differences() is byte for byte, with no line-end
// translation. A file that cannot be opened gives an empty string, which then counts as changed.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

}  // namespace

std::map<std::string, std::string> ContentGenerator::Files() {
    std::map<std::string, std::string> files;
    // A set, because many levels share the same templates and the default scheme's names turn up
    // again in the level lists.
    std::set<std::string> templates;
    for (const std::string& kind : PropCatalog::Kinds())
        templates.insert(PropStyle::Living().TemplateName(kind));
    for (const LevelPlan& level : LevelLayouts::All()) {
        for (const std::string& t : level.Templates())
            if (t.rfind("props/", 0) == 0) templates.insert(t);
        // The level name is the key, so names must be unique: a second level with the same name
        // would replace the first one's scene here.
        files["scenes/" + level.name() + ".json"] = SceneJson::Dump(level.SceneDocument());
    }
    for (const std::string& t : templates) AddPropTemplate(files, t);
    for (const RoomStyle* room : RoomStyle::All())
        files["templates/" + room->TemplateName() + ".json"] =
            SceneJson::Dump(RoomKit::TemplateDocument(*room));
    files["data/LevelDesign.json"] = SceneJson::Dump(LevelDesignDocument());
    return files;
}

bool ContentGenerator::Write(const std::string& contentDir) {
    bool ok = true;
    for (const auto& [relative, text] : Files()) {
        fs::path path = fs::path(contentDir) / relative;
        std::error_code ec;
        // The error code is not looked at: if the folder could not be made, opening the file below
        // fails and that failure is logged. One failed file does not stop the others.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            Log::Error("ContentGenerator: cannot write " + path.string());
            ok = false;
        }
    }
    return ok;
}

std::vector<std::string> ContentGenerator::Differences(const std::string& contentDir) {
    std::vector<std::string> out;
    std::map<std::string, std::string> files = Files();
    for (const auto& [relative, text] : files) {
        fs::path path = fs::path(contentDir) / relative;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec))
            out.push_back(relative + " (missing)");
        else if (ReadText(path) != text)
            out.push_back(relative + " (changed)");
    }
    for (const char* folder : kOwnedFolders) {
        fs::path dir = fs::path(contentDir) / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            // Forward slashes on every platform, because the keys of the map are written that way.
            std::string relative = fs::relative(entry.path(), contentDir).generic_string();
            if (!files.contains(relative)) out.push_back(relative + " (stale)");
        }
    }
    // Stale entries were appended after the missing and changed ones, so the list is sorted once
    // more as a whole.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ContentGenerator::Problems() {
    std::vector<std::string> out;
    for (const LevelPlan& level : LevelLayouts::All())
        for (std::string& p : level.Problems()) out.push_back(std::move(p));
    return out;
}
