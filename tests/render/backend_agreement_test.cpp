/*
 * Runs the app's page tour twice, once with the cpu renderer and once with the gl one, and
 * compares the resulting pictures page by page. The suite setup fills two temporary folders and
 * keeps both exit codes in static members, so a case just loads its page from both folders and
 * measures how far the colours lie apart. It stops at a failed tour, a missing picture or a size
 * mismatch before reading a pixel, since one index walks both buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "GoldenImage.h"
#include "host/driver/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The tour of the real app, once per backend; both stay for the whole suite.
class BackendAgreementTest : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        folders_ = new testing_support::TempFolder[2];
        for (int i = 0; i < 2; ++i) {
            const std::string command = std::string("'") + TOLVAR_APP_BINARY + "' --renderer " +
                                        kRenderers[i] + " --tour '" + folders_[i].path().string() +
                                        "' >/dev/null 2>&1";
            exitCodes_[i] = std::system(command.c_str());
        }
    }
    static void TearDownTestSuite() {
        delete[] folders_;
        folders_ = nullptr;
    }

    // The position here is also the index into folders_ and exitCodes_: 0 is cpu, 1 is gl.
    static constexpr const char* kRenderers[2] = {"cpu", "gl"};
    static testing_support::TempFolder* folders_;
    static int exitCodes_[2];
};
testing_support::TempFolder* BackendAgreementTest::folders_ = nullptr;
// Starting at -1 keeps a tour that was never run from passing as a successful one.
int BackendAgreementTest::exitCodes_[2] = {-1, -1};

// The backends round and filter differently at edges, and the CPU compositor puts scaled pictures
// on whole pixels, so a few edge pixels differ; a page drawn wrong differs in whole areas.
TEST_P(BackendAgreementTest, BothBackendsDrawThePageAlike) {
    ASSERT_EQ(exitCodes_[0], 0) << "the tour failed with the cpu renderer";
    ASSERT_EQ(exitCodes_[1], 0) << "the tour failed with the gl renderer";
    const std::string page = std::string(GetParam()) + ".png";
    const std::optional<engine::FrameImage> cpu =
        testing_support::loadPng((folders_[0].path() / page).string());
    const std::optional<engine::FrameImage> gl =
        testing_support::loadPng((folders_[1].path() / page).string());
    ASSERT_TRUE(cpu && gl) << "missing " << page;
    ASSERT_EQ(cpu->width, gl->width);
    ASSERT_EQ(cpu->height, gl->height);
    double total = 0;
    std::size_t farOff = 0, coloured = 0;
    const std::size_t pixels = cpu->rgba.size() / 4;
    for (std::size_t i = 0; i < cpu->rgba.size(); i += 4) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(cpu->rgba[i + c] - gl->rgba[i + c]);
            total += d;
            largest = std::max(largest, d);
        }
        // The worst channel decides: a difference of (41, 0, 0) counts, (40, 40, 40) does not.
        farOff += largest > 40 ? 1 : 0;
        // Grey pixels have equal red and blue and do not count, so two blank pages that agree
        // still fail the last check.
        coloured += cpu->rgba[i] != cpu->rgba[i + 2] ? 1 : 0;
    }
    // Alpha is left out, hence three channels per pixel.
    EXPECT_LT(total / static_cast<double>(pixels * 3), 1.0) << "mean difference per channel";
    EXPECT_LT(static_cast<double>(farOff) / static_cast<double>(pixels), 0.005)
        << farOff << " pixels far off";
    EXPECT_GT(coloured, pixels / 100) << "the page is not drawn";
}

INSTANTIATE_TEST_SUITE_P(TourPages, BackendAgreementTest,
                         ::testing::Values("widgets", "home-720x1280", "login", "sign-phone"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows no dash in a parameter name, so "home-720x1280"
                             // becomes "home_720x1280".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
