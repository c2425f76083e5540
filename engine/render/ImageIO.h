#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Image files through stb_image / stb_image_write (compiled privately into the engine).
class ImageIO {
public:
    // Decodes an image in memory to RGBA bytes, top row first; false when malformed.
    static bool Decode(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width,
                       int& height, std::string& error);
    // Writes RGBA bytes (top row first) to a PNG file; false (and a log line) on failure.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& rgba);
    // Reads a whole file; false when it cannot be opened.
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes);
};
