/*
 * Stores save text and reads it back as JSON documents, keeping no state between calls. A save
 * passes ResolvePath, which settles the mode and creates the folder, and then WriteText, which
 * replaces the target in one step. A load passes ReadDocument, which treats missing, unopenable
 * and damaged files differently. Damaged ones go through ReportUnreadable to KeepAside, which
 * takes its target name from NextFreeName.
 */
#include "toolkit/save/SerializationManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace PellmarkTools::Core::Save {

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
    // With an error code the check does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return fs::exists(path, ec);
}

// Writes every byte and flushes it to the disk; false on the first failure.
bool WriteAndSync(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take only part of the text: if 4096 of 10000 bytes go out, the next round
        // sends the other 5904.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

bool SerializationManager::ResolvePath(const std::string& path, ExistingFileResolveMode mode) {
    if (path.empty()) {
        Log::Error("[Save] Error, can not solve conflict with file path name " + path);
        return false;
    }
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    // A bare file name has no parent to create. A failure here is not reported at once; it shows
    // when WriteText cannot open its temporary file.
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (mode == ExistingFileResolveMode::Replace) return true;
    if (mode == ExistingFileResolveMode::Increment) {
        // The numbered name is worked out, but the write still goes to the path given.
        NextFreeName(path);
        return true;
    }
    Log::Error("[Save] Error, can not solve conflict with file path name " + path);
    return false;
}

std::string SerializationManager::NextFreeName(const std::string& path) {
    std::string candidate = path;
    const fs::path original(path);
    const std::string extension = original.extension().string();
    for (int tries = 0; Exists(candidate); ++tries) {
        if (tries >= 1000) {
            Log::Error("count OUT, more than 1000 file with same user name");
            break;
        }
        // For a taken "run.save" the first candidate is "run_0001.save"; if that is taken too, its
        // digits are read as 1 and the next is "run_0002.save".
        const std::string stem = fs::path(candidate).replace_extension().string();
        size_t underscore = stem.rfind('_');
        int n = -1;
        // Four characters must follow the last underscore, and all must be digits, or n stays -1
        // and numbering starts at _0001.
        if (underscore != std::string::npos && underscore + 5 <= stem.size()) {
            const std::string digits = stem.substr(underscore + 1, 4);
            bool numeric = digits.find_first_not_of("0123456789") == std::string::npos;
            if (numeric) n = std::stoi(digits);
        }
        char number[16];
        if (n >= 0) {
            std::snprintf(number, sizeof number, "%04d", n + 1);
            candidate = stem.substr(0, underscore + 1) + number + extension;
        } else {
            candidate = (original.parent_path() / original.stem()).string() + "_0001" + extension;
        }
    }
    return candidate;
}

bool SerializationManager::WriteText(const std::string& path, const std::string& text) {
    // The temporary file sits in the target's folder because a rename is atomic only within one
    // file system. Leftovers of an interrupted write are truncated by the open.
    const std::string temp = path + ".writing";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[Save] Error, can not write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool written = WriteAndSync(fd, text);
    // errno is copied now because close and unlink may change it before it is logged.
    int writeErrno = errno;
    // close can report a delayed write error. It counts only when the writing succeeded, so the
    // first error is the one logged.
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        Log::Error("[Save] Error, can not write " + path + ": " + std::strerror(writeErrno) +
                   "; the previous file is kept");
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        Log::Error("[Save] Error, can not write " + path + ": " + std::strerror(e) +
                   "; the previous file is kept");
        return false;
    }
    // The rename itself is made durable with the folder.
    std::string dir = fs::path(path).parent_path().string();
    // The new content is already in place, so a failure to open or flush the folder does not
    // change the result.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string SerializationManager::KeepAside(const std::string& path) {
    // For "mySave.save" this gives "mySave.save.unreadable", then "mySave.save_0001.unreadable"
    // when that is taken.
    std::string aside = NextFreeName(path + ".unreadable");
    std::error_code ec;
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

void SerializationManager::ReportUnreadable(const std::string& path, const std::string& fault) {
    // The move comes before the log line so that the line can say where the file went.
    std::string aside = KeepAside(path);
    Log::Error(
        "[Save] Error, can not read " + path + " (" + fault + "): " +
        (aside.empty() ? std::string("it could not be moved aside") : "kept aside as " + aside) +
        "; using the defaults");
}

std::optional<nlohmann::json> SerializationManager::ReadDocument(const std::string& path,
                                                                 bool overwriteForm) {
    if (path.empty() || !Exists(path)) {
        Log::Warning("[Save] Error, can not load from path " + path +
                     (overwriteForm ? ", file does not exist" : ""));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Unopenable is not damage: leave the file where it is.
        Log::Error("[Save] Error, can not open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions into a discarded value. Valid JSON of the wrong
    // shape passes here and is caught later by Convert.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        ReportUnreadable(path, text.str().empty() ? "empty file" : "malformed JSON");
        return std::nullopt;
    }
    return doc;
}

}  // namespace PellmarkTools::Core::Save
