/*
 * Turns image data into RGBA bytes and back, and loads raw files, using the stb libraries compiled
 * into this translation unit. ReadFile supplies bytes that Decode can take; WritePng goes the
 * other way, from pixels to disk. Failures come back as false.
 */
#include "engine/render/ImageIO.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

// The implementations are static so no other part of the program can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_PSD
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_GIF
#define STBIW_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

bool ImageIO::Decode(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width,
                     int& height, std::string& error) {
    // stb takes the length as an int, so anything above 0x7fffffff would not survive the cast
    // below.
    if (!data || size == 0 || size > 0x7fffffff) {
        error = "empty or oversized data";
        return false;
    }
    int channels = 0;
    // The final 4 forces four channels whatever the image holds; channels receives the source's
    // own count.
    stbi_uc* pixels =
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unknown format";
        return false;
    }
    // Casting width first makes the whole product size_t, so large images do not overflow int. The
    // copy must come before the free.
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool ImageIO::WritePng(const std::string& path, int width, int height,
                       const std::vector<uint8_t>& rgba) {
    // A larger buffer is accepted; a 2 by 3 image needs at least 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("ImageIO: no pixels to write to " + path);
        return false;
    }
    std::error_code ec;
    std::filesystem::path p(path);
    // With ec this call does not throw on a file system error; a directory that could not be made
    // shows up as a failed write below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("ImageIO: cannot write " + path);
        return false;
    }
    return true;
}

bool ImageIO::ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // An empty file still returns true with no bytes, which Decode then rejects.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
