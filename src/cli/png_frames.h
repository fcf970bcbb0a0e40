// PNG pictures of a lattice for duello-cli spatial --frames: libpng is loaded when the first frame is
// written (dlopen), so that the commands that write no picture start without it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/world.h"

namespace duello::cli {

/// Writes lattices as indexed PNG pictures, one square of cellSize pixels per cell in its participant's colour.
class PngFrames {
public:
    /// Loads libpng; null, with why in error, when it cannot be loaded.
    static std::unique_ptr<PngFrames> Load(std::string& error);
    ~PngFrames();
    PngFrames(const PngFrames&) = delete;
    PngFrames& operator=(const PngFrames&) = delete;

    /// Writes cells (height rows of width 0-based participant indexes, each below colours.size() <= 256) to
    /// path; false, with why in error, when the file cannot be written.
    bool Write(const std::string& path, std::span<const uint8_t> cells, int width, int height, int cellSize,
               std::span<const Colour> colours, std::string& error);

    struct Library;

private:
    explicit PngFrames(std::unique_ptr<Library> library);
    std::unique_ptr<Library> library_;
    std::vector<uint8_t> row_;
};

}  // namespace duello::cli
