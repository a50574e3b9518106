/*
 * Divides the simulator's window between the phone screen and the notice strip, and converts
 * points and rectangles between window pixels and the phone's frames. A desktop's usable area
 * gives a phone size, that gives a window size, and fit() then lays out whatever size the window
 * has.
 */
#include "host/desktop/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Both the upper limit and the proportion used by phoneFor(); fit() takes its proportion from the
// frames it is given.
constexpr engine::Size kLargestPhone{540, 960};
// The strip's width against the phone screen's, when there is room for it.
constexpr float kStripShare = 0.6f;
// Narrower than this, the strip folds under the phone; under it, it keeps at least this height.
constexpr float kLeastStripWidth = 200;
constexpr float kLeastStripHeight = 160;
// What a desktop's window frame and title bar take around the window's own area.
constexpr float kFrameWidth = 16;
constexpr float kFrameHeight = 48;

// Rounds down to an even number, 382.5 to 382, and never below 2, so a tiny or negative room still
// gives a usable size.
float even(float pixels) {
    return std::max(2.0f, 2 * std::floor(pixels / 2));
}

}  // namespace

WindowLayout WindowLayout::fit(engine::Size phoneFrames, engine::Size window) {
    const float aspect = phoneFrames.width / std::max(phoneFrames.height, 1.0f);
    // The phone's height under each arrangement; the larger wins, and beside wins a tie. For
    // 540x960 frames in a 500x800 window, beside gives 533.3 and under gives 640, so the strip
    // folds: phone {70, 0, 360, 640}, strip {0, 640, 500, 160}.
    const float besideHeight = std::min(window.height, (window.width - kLeastStripWidth) / aspect);
    const float underHeight = std::min(window.height - kLeastStripHeight, window.width / aspect);
    WindowLayout layout;
    if (besideHeight <= 0 && underHeight <= 0) {
        // Too small for both: the phone alone, as large as it fits.
        const float height = std::max(1.0f, std::min(window.height, window.width / aspect));
        layout.phone = {0, 0, std::floor(height * aspect), std::floor(height)};
        return layout;
    }
    if (besideHeight >= underHeight) {
        const float width = std::floor(besideHeight * aspect);
        layout.phone = {0, 0, width, std::floor(besideHeight)};
        layout.strip = {width, 0, window.width - width, window.height};
        return layout;
    }
    const float height = std::floor(underHeight);
    const float width = std::floor(underHeight * aspect);
    layout.phone = {std::floor((window.width - width) / 2), 0, width, height};
    layout.strip = {0, height, window.width, window.height - height};
    layout.stripUnder = true;
    return layout;
}

engine::Size WindowLayout::phoneFor(engine::Size usableArea) {
    const float aspect = kLargestPhone.width / kLargestPhone.height;
    float height = std::min(kLargestPhone.height, usableArea.height - kFrameHeight);
    // The window is 1.6 phone widths across, so the room is divided by that to get the phone's
    // share.
    const float widthRoom = (usableArea.width - kFrameWidth) / (1 + kStripShare);
    if (height * aspect > widthRoom) height = widthRoom / aspect;
    height = even(height);
    return {even(height * aspect), height};
}

engine::Size WindowLayout::windowFor(engine::Size phone) {
    return {phone.width + std::floor(phone.width * kStripShare), phone.height};
}

bool WindowLayout::toPhone(engine::Vec2 windowPoint, engine::Size phoneFrames, engine::Vec2& onPhone) const {
    // An empty phone would divide by zero below. Whenever the answer is false, onPhone is left as
    // it was.
    if (phone.size.width <= 0 || phone.size.height <= 0) return false;
    const float x = (windowPoint.x - phone.minX()) * phoneFrames.width / phone.size.width;
    const float y = (windowPoint.y - phone.minY()) * phoneFrames.height / phone.size.height;
    // The right and bottom edges are outside: with frames 540 wide, x = 540 is already off the
    // phone.
    if (x < 0 || y < 0 || x >= phoneFrames.width || y >= phoneFrames.height) return false;
    onPhone = {x, y};
    return true;
}

// The reverse of toPhone(), without clipping. With the phone at {70, 0, 360, 640} and 540x960
// frames, {90, 300, 360, 60} becomes {130, 200, 240, 40}.
engine::Rect WindowLayout::toWindow(const engine::Rect& onPhone, engine::Size phoneFrames) const {
    const float sx = phone.size.width / std::max(phoneFrames.width, 1.0f);
    const float sy = phone.size.height / std::max(phoneFrames.height, 1.0f);
    return {phone.minX() + onPhone.minX() * sx, phone.minY() + onPhone.minY() * sy, onPhone.size.width * sx,
            onPhone.size.height * sy};
}

}  // namespace host
