/*
 * Compares a drawn frame with a stored PNG channel by channel, or overwrites that PNG with the
 * frame when recording is switched on. Either way the earlier actual and difference pictures of
 * that name are removed first, so a leftover cannot be taken for this run's result. Frames are
 * handled as packed RGBA, four bytes a pixel with no padding between rows, which lets one offset
 * address the same pixel in both.
 */
#include "GoldenImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace testing_support {

namespace fs = std::filesystem;

std::optional<engine::FrameImage> loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return std::nullopt;
    // PNGs may decode to palette, grey or RGB surfaces; this brings them all to R, G, B, A byte
    // order in memory. The result is a separate surface, so the loaded one can go even when the
    // conversion fails.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return std::nullopt;
    engine::FrameImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row, because a surface's pitch may be larger than width * 4. In a 540
        // pixel wide image, row 2 starts at byte 4320 of the target.
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

bool recordingGoldens() {
    const char* write = std::getenv(kWriteGoldenVariable);
    // Set but empty counts as off; any other text, even "0", turns recording on.
    return write != nullptr && *write != '\0';
}

std::string recordGoldenCommand() {
    std::error_code ignored;
    // With the error code overload a failed lookup gives an empty path instead of throwing.
    const fs::path binary = fs::read_symlink("/proc/self/exe", ignored);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string command = std::string(kWriteGoldenVariable) + "=1 " + binary.string();
    if (test != nullptr)
        command += std::string(" --gtest_filter='") + test->test_suite_name() + "." + test->name() + "'";
    return command;
}

std::string goldenFolder() {
    return TOLVAR_GOLDEN_DIR;
}

// Slashes become underscores so that each test gets one flat folder: "Sizes/Draw.Frame/0" turns
// into "Sizes_Draw.Frame_0".
std::string goldenOutputFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        test == nullptr ? "outside-tests" : std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised names carry slashes.
    for (char& c : name)
        if (c == '/') c = '_';
    return (fs::path(TOLVAR_GOLDEN_OUT_DIR) / name).string();
}

Outcome matchesGolden(const engine::FrameImage& actual, const std::string& name, int tolerance) {
    // Refused ahead of the recording branch, so an empty frame cannot replace a good reference.
    if (actual.empty()) return Outcome::failure("golden " + name + ": nothing was drawn");
    const fs::path folder(goldenFolder());
    const fs::path reference = folder / (name + ".png");
    const fs::path output(goldenOutputFolder());
    const fs::path actualFile = output / (name + ".actual.png");
    const fs::path diffFile = output / (name + ".diff.png");
    std::error_code ignored;
    fs::remove(actualFile, ignored);
    fs::remove(diffFile, ignored);
    fs::create_directories(actualFile.parent_path(), ignored);
    const std::optional<engine::FrameImage> expected = loadPng(reference.string());
    if (recordingGoldens()) {
        fs::create_directories(reference.parent_path(), ignored);
        if (!actual.savePng(reference.string()))
            return Outcome::failure("golden " + name + ": cannot write " + reference.string());
        return Outcome::success();
    }
    if (!expected) {
        actual.savePng(actualFile.string());
        return Outcome::failure("golden " + name + ": no reference " + reference.string() +
                                " (this frame is in " + actualFile.string() +
                                "); look at it, then write it with: " + recordGoldenCommand());
    }
    // The loop below reads both buffers at the same offsets, so it relies on equal sizes.
    if (expected->width != actual.width || expected->height != actual.height) {
        actual.savePng(actualFile.string());
        return Outcome::failure("golden " + name + ": size " + std::to_string(actual.width) + "x" +
                                std::to_string(actual.height) + ", the reference is " +
                                std::to_string(expected->width) + "x" + std::to_string(expected->height) +
                                "; actual written to " + actualFile.string());
    }
    engine::FrameImage diff = actual;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
        bool same = true;
        // The bytes widen to int before the subtraction, so it can go negative. With tolerance 12,
        // 200 against 188 is equal and 200 against 187 is not.
        for (std::size_t c = 0; c < 4; ++c)
            same = same && std::abs(actual.rgba[i + c] - expected->rgba[i + c]) <= tolerance;
        // Equal pixels faded to a quarter, differing ones solid red.
        for (std::size_t c = 0; c < 3; ++c)
            diff.rgba[i + c] = same ? static_cast<std::uint8_t>(actual.rgba[i + c] / 4) : (c == 0 ? 255 : 0);
        // Opaque throughout, so a pixel that differs only in alpha still shows red.
        diff.rgba[i + 3] = 255;
        // Counts pixels, not channels; a single one is enough to fail.
        differing += same ? 0 : 1;
    }
    if (differing == 0) return Outcome::success();
    actual.savePng(actualFile.string());
    diff.savePng(diffFile.string());
    return Outcome::failure("golden " + name + ": " + std::to_string(differing) + " pixels differ from " +
                            reference.string() + "; see " + actualFile.string() + " and " +
                            diffFile.string() +
                            "; if the change is intended, write it with: " + recordGoldenCommand());
}

}  // namespace testing_support
