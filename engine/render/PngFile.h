#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels (rows from the top down) as a PNG file, atomically: a crash leaves the old
// file or the new one. False, with `error` set, when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);
// Reads a PNG as RGBA (rows from the top down); false when the file is not one.
bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace engine
