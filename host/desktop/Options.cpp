/*
 * Turns the command line into ParsedOptions and holds the help text. parseOptions() walks the
 * arguments from left to right, takes the following argument as the value where a flag needs one,
 * and checks it with parseSize(), parseSeconds() or the engine's renderer parser. The first bad
 * argument ends the walk with a message; the options read up to then stay in the result, so a
 * caller has to look at the error first. When a flag is repeated, the later value wins.
 */
#include "host/desktop/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace host {
namespace {

// A phone window is never smaller than this on a side; below it the design's 1080 px scale to nothing.
constexpr int kSmallestSide = 240;
constexpr int kLargestSide = 8192;

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height and is refused. `size` is written only on success, so a refused text leaves the default
// in place.
bool parseSize(std::string_view text, engine::Size& size) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    int width = 0, height = 0;
    const std::string_view w = text.substr(0, x), h = text.substr(x + 1);
    const auto wr = std::from_chars(w.data(), w.data() + w.size(), width);
    const auto hr = std::from_chars(h.data(), h.data() + h.size(), height);
    // from_chars stops quietly at the first character that isn't part of the number, so the end
    // pointer must be checked too; that is what refuses "540x960px". A number too large for int is
    // reported through ec.
    if (wr.ec != std::errc() || wr.ptr != w.data() + w.size()) return false;
    if (hr.ec != std::errc() || hr.ptr != h.data() + h.size()) return false;
    // Checking the smaller and the larger side covers both orientations: 240x8192 and 8192x240
    // pass, 239x960 doesn't. Negative numbers parse as int and fail here.
    if (std::min(width, height) < kSmallestSide || std::max(width, height) > kLargestSide) return false;
    size = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

bool parseSeconds(std::string_view text, double& seconds) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars also reads "inf" and "nan" as numbers, hence the finite test. Zero is accepted.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(seconds) &&
           seconds >= 0;
}

}  // namespace

const char* usageText() {
    return "usage: tolvar [options]\n"
           "  --size WxH       the phone screen's size in pixels, 240 to 8192 on a side (default:\n"
           "                   headless 540x960; a window as large as the display allows, at most\n"
           "                   540x960, resizable)\n"
           "  --data DIR       writable folder (default: the per-user data folder)\n"
           "  --assets DIR     content folder with img/ and font/ (default: found beside the binary)\n"
           "  --headless       no window\n"
           "  --seconds N      run N seconds of frames, then end\n"
           "  --tour DIR       render one PNG per screen into DIR, headless, and end\n"
           "  --script FILE    drive the app with the actions in FILE, one per line: wait S, tap TEXT,\n"
           "                   tap X Y, drag X1 Y1 X2 Y2 [X3 Y3 ...] S, type TEXT, back, background,\n"
           "                   foreground, shot FILE, expect TEXT, wait-for TEXT, notice TEXT, pay OUTCOME;\n"
           "                   tap TEXT waits up to 30 s for TEXT to show uncovered, wait-for TEXT for it\n"
           "                   to show, notice TEXT for a notice beside the phone screen that contains it\n"
           "  --renderer R     auto, gl or cpu (default: the renderer setting, else auto; auto picks cpu\n"
           "                   headless and where the window has no hardware GL, else gl)\n"
           "  --help           this text\n";
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Moves i past the value, so the loop doesn't read it again as a flag. Null means the flag
        // was the last argument.
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            // Doesn't end the walk: a bad argument after --help still produces an error.
            o.help = true;
        } else if (flag == "--size" || flag == "--data" || flag == "--assets" || flag == "--seconds" ||
                   flag == "--tour" || flag == "--script" || flag == "--renderer") {
            const char* text = value();
            // An empty value is refused because empty strings in Options mean that the option was
            // not given.
            if (text == nullptr || *text == '\0') {
                parsed.error = std::string(flag) + " needs a value";
                return parsed;
            }
            if (flag == "--size" && !parseSize(text, o.windowSize)) {
                parsed.error = "--size wants WIDTHxHEIGHT in pixels, 240 to 8192 on a side, not '" +
                               std::string(text) + "'";
                return parsed;
            }
            // Tells an explicit 540x960 apart from the default of the same size.
            if (flag == "--size") o.sizeGiven = true;
            double seconds = 0;
            if (flag == "--seconds") {
                if (!parseSeconds(text, seconds)) {
                    parsed.error = "--seconds wants a number of seconds, not '" + std::string(text) + "'";
                    return parsed;
                }
                // Assigned only after the check, so an unset value keeps meaning that no running
                // time was asked for.
                o.seconds = seconds;
            }
            if (flag == "--data") o.dataFolder = text;
            if (flag == "--assets") o.assetFolder = text;
            if (flag == "--tour") o.tourFolder = text;
            if (flag == "--script") o.scriptFile = text;
            if (flag == "--renderer") {
                o.renderer = engine::parseRendererChoice(text);
                // An unknown name leaves the optional empty, which would otherwise read as a
                // choice left to the setting.
                if (!o.renderer) {
                    parsed.error = "--renderer wants gl, cpu or auto, not '" + std::string(text) + "'";
                    return parsed;
                }
            }
        } else {
            parsed.error = "unknown argument '" + std::string(flag) + "'";
            return parsed;
        }
    }
    return parsed;
}

}  // namespace host
