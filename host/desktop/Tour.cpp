/*
 * Takes the pages in a fixed order: the app's screens, the two galleries, then the contact sheets.
 * Each page goes through one local step that prepares a driver, takes the screenshot, notes the
 * file and adds an index row. The first failure ends the tour with its message, so PNGs rendered
 * before it stay in the folder while index.tsv is not written by that run.
 */
#include "host/desktop/Tour.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/Files.h"
#include "host/desktop/AppEntry.h"
#include "host/desktop/ContactSheet.h"
#include "host/desktop/PictureManifest.h"
#include "host/desktop/SceneGallery.h"
#include "host/desktop/WidgetGallery.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing_support::AppDriver;
using testing_support::DriverSettings;
using testing_support::Outcome;

constexpr const char* kManifest = "img/manifest.tsv";

// Each page gets a driver of its own: a fresh runner, data folder and network.
Outcome renderPage(const engine::Size& size, const fs::path& file,
                   const std::function<Outcome(AppDriver&)>& prepare) {
    DriverSettings settings;
    settings.windowSize = size;
    AppDriver driver(settings);
    // The file name goes in front of the message, since the same preparation text could come from
    // several pages.
    if (Outcome ready = prepare(driver); !ready)
        return Outcome::failure(file.filename().string() + ": " + ready.message());
    // One frame runs after the preparation, so its last changes are drawn before the screenshot.
    driver.pumpFrames(1);
    return driver.screenshot(file.string());
}

}  // namespace

Outcome renderTour(AppEntry& entry, const std::string& folder, const engine::Size& windowSize,
                   std::vector<std::string>& written) {
    std::error_code error;
    // With an error code given, failures come back in it instead of as a filesystem exception, and
    // a folder that already exists is no error.
    fs::create_directories(folder, error);
    if (error) return Outcome::failure("tour: cannot create " + folder + ": " + error.message());
    const fs::path out(folder);
    // One line a page: the screen identifier (empty for pages that are not screens), the class name
    // and the PNG's file name.
    std::string index;
    // Path and row are added only after the screenshot succeeded, so both list finished pages. A
    // screenId of 0 leaves the first column empty: the widgets page gives a row that starts with a
    // tab, then WidgetGallery, a tab and widgets.png.
    const auto render = [&](const std::string& name, int screenId, const std::string& className,
                            const engine::Size& size, const std::function<Outcome(AppDriver&)>& prepare) {
        const fs::path file = out / (name + ".png");
        Outcome done = renderPage(size, file, prepare);
        if (!done) return done;
        written.push_back(file.string());
        index += (screenId > 0 ? std::to_string(screenId) : std::string()) + "\t" + className + "\t" +
                 file.filename().string() + "\n";
        return done;
    };

    for (const TourScreen& screen : entry.tourScreens()) {
        // A width above zero wins over the tour's size: a screen listed with {720, 1280} is drawn
        // at that size whatever windowSize is.
        const engine::Size size = screen.windowSize.width > 0 ? screen.windowSize : windowSize;
        const Outcome done =
            render(screen.name, screen.screenId, screen.className, size, [&](AppDriver& driver) {
                // The app must be booted first, as the reach steps act on a running app.
                if (Outcome booted = driver.boot(entry.createDelegate()); !booted) return booted;
                return screen.reach(driver);
            });
        if (!done) return done;
    }

    const Outcome widgets = render("widgets", 0, "WidgetGallery", windowSize, [&](AppDriver& driver) {
        return driver.show(buildWidgetGallery(windowSize));
    });
    if (!widgets) return widgets;
    const Outcome elements =
        render("drawing-elements", 0, "SceneGallery", windowSize,
               [&](AppDriver& driver) { return driver.show(buildSceneGallery(windowSize)); });
    if (!elements) return elements;

    const auto manifestText = engine::Files::shared().readString(engine::resolveAssetPath(kManifest));
    if (!manifestText)
        return Outcome::failure(std::string("tour: cannot read ") + engine::resolveAssetPath(kManifest));
    const PictureManifest manifest = parsePictureManifest(*manifestText);
    // Problems in the manifest are logged without ending the tour; the pictures that were parsed
    // still get their sheets.
    for (const std::string& problem : manifest.problems)
        engine::logLine("tour: %s %s", kManifest, problem.c_str());
    const ContactSheet sheet(manifest.pictures);
    for (std::size_t page = 0; page < sheet.pageCount(); ++page) {
        char name[32];
        // Page 0 becomes pictures-01, and the zero padding keeps names in order up to 99. The
        // longest name, 9 letters and 20 digits, fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "pictures-%02zu", page + 1);
        const Outcome done = render(name, 0, "ContactSheet", ContactSheet::kPageSize,
                                    [&](AppDriver& driver) { return driver.show(sheet.buildPage(page)); });
        if (!done) return done;
    }
    // Written last, so the index covers the whole tour and its own path ends the list.
    const fs::path indexFile = out / "index.tsv";
    if (!engine::Files::shared().writeString(indexFile.string(), index))
        return Outcome::failure("tour: cannot write " + indexFile.string());
    written.push_back(indexFile.string());
    return Outcome::success();
}

}  // namespace host
