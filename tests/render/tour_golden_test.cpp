#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "host/driver/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::Outcome;

// The references keep a quarter of each page's pixels (each is the mean of a 2x2 block), which keeps
// the repository small; a caption moved by one window pixel still changes the blocks its edges cross.
constexpr int kReduction = 2;
constexpr const char* kFolder = "tour";

engine::FrameImage reduced(const engine::FrameImage& page) {
    engine::FrameImage small;
    small.width = page.width / kReduction;
    small.height = page.height / kReduction;
    small.rgba.resize(static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height) * 4);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (std::size_t c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kReduction; ++dy) {
                    for (int dx = 0; dx < kReduction; ++dx) {
                        const std::size_t at = (static_cast<std::size_t>(y * kReduction + dy) *
                                                    static_cast<std::size_t>(page.width) +
                                                static_cast<std::size_t>(x * kReduction + dx)) *
                                               4;
                        sum += page.rgba[at + c];
                    }
                }
                constexpr int kCount = kReduction * kReduction;
                small.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(small.width) +
                            static_cast<std::size_t>(x)) *
                               4 +
                           c] = static_cast<std::uint8_t>((sum + kCount / 2) / kCount);
            }
        }
    }
    return small;
}

// The page files the tour's index lists, in its order (the last column of each line).
std::vector<std::string> indexedPages(const fs::path& index) {
    std::vector<std::string> pages;
    std::ifstream in(index);
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.rfind('\t');
        if (tab != std::string::npos && tab + 1 < line.size()) pages.push_back(line.substr(tab + 1));
    }
    return pages;
}

// The settings a developer's shell may override (a hotline, a service address) would change what
// the pages show, so the tour runs with the shipped settings only.
void forgetSettingOverrides() {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name.rfind("TOLVAR_", 0) == 0 && name != testing_support::kWriteGoldenVariable)
            names.push_back(name);
    }
    for (const std::string& name : names)
        unsetenv(name.c_str());
}

class TourGoldenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        forgetSettingOverrides();
        folder_ = new testing_support::TempFolder;
        const std::string command = std::string("'") + TOLVAR_APP_BINARY + "' --renderer cpu --tour '" +
                                    folder_->path().string() + "' >'" +
                                    (folder_->path() / "tour.log").string() + "' 2>&1";
        exitCode_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static std::string tourLog() {
        std::ifstream in(folder_->path() / "tour.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static inline testing_support::TempFolder* folder_ = nullptr;
    static inline int exitCode_ = -1;
};

// Every page of the tour, each screen and the galleries, looks as its reviewed reference; a page
// whose look changes on purpose gets its reference rewritten (and looked at) in the same change.
TEST_F(TourGoldenTest, EveryPageLooksAsItsReference) {
    ASSERT_EQ(exitCode_, 0) << "the tour failed:\n" << tourLog();
    const std::vector<std::string> pages = indexedPages(folder_->path() / "index.tsv");
    ASSERT_FALSE(pages.empty()) << "the tour's index lists no page";
    std::set<std::string> names;
    for (const std::string& page : pages) {
        const std::string name = fs::path(page).stem().string();
        names.insert(name);
        const std::optional<engine::FrameImage> drawn =
            testing_support::loadPng((folder_->path() / page).string());
        if (!drawn) {
            ADD_FAILURE() << "the tour wrote no readable " << page;
            continue;
        }
        const Outcome match =
            testing_support::matchesGolden(reduced(*drawn), std::string(kFolder) + "/" + name);
        EXPECT_TRUE(match) << match.message();
    }
    // A reference whose page left the tour would never be looked at again.
    const fs::path references = fs::path(testing_support::goldenFolder()) / kFolder;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(references, ignored)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".png" || names.contains(name)) continue;
        if (testing_support::recordingGoldens()) {
            fs::remove(entry.path(), ignored);
        } else {
            ADD_FAILURE() << "the reference " << entry.path().string()
                          << " has no page in the tour; remove it with: "
                          << testing_support::recordGoldenCommand();
        }
    }
}

}  // namespace
