#pragma once

namespace engine {

// Keys the app reacts to. Hosts map their own key codes onto these; the Android back key and the
// desktop's Escape both arrive as Back.
enum class KeyCode {
    None,
    Back,
    Menu,
    Enter,
    Backspace,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
};

}  // namespace engine
