#pragma once

#include <optional>
#include <string_view>

namespace engine {

// What a host asks to draw with. Automatic: the CPU compositor for off-screen frames; in a window,
// GL where the GL is a hardware driver's, else the CPU compositor.
enum class RendererChoice { Automatic, Gl, Cpu };

// "auto", "gl" or "cpu"; null for anything else.
inline std::optional<RendererChoice> parseRendererChoice(std::string_view text) {
    if (text == "auto") return RendererChoice::Automatic;
    if (text == "gl") return RendererChoice::Gl;
    if (text == "cpu") return RendererChoice::Cpu;
    return std::nullopt;
}

}  // namespace engine
