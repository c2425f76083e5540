#pragma once

#include <map>
#include <string>
#include <vector>

// Writes the generated data files: prop templates (every kind in the default scheme, plus the
// scheme and important variants the levels use), room templates, level scenes and the level
// design. Paths are relative to the content folder ("templates/props/Chair.json").
class ContentGenerator {
public:
    // Every generated file and its text, by relative path (sorted).
    static std::map<std::string, std::string> Files();
    // Writes every file under the folder (created as needed); false with a log line when one
    // cannot be written.
    static bool Write(const std::string& contentDir);
    // The relative paths where the folder differs from what would be generated: missing or
    // changed files, and stale files in the generated template folders.
    static std::vector<std::string> Differences(const std::string& contentDir);
    // Layout problems of every level (empty when all are sound).
    static std::vector<std::string> Problems();
};
