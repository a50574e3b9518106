/*
 * Chooses and creates the surface that frames are drawn on. Off-screen the caller names the
 * backend or takes the process-wide one; in a window the SDL surface is tried first unless the CPU
 * is asked for. Created surfaces pass through announced, which logs each distinct description
 * once.
 */
#include "engine/render/RenderSurface.h"

#include <mutex>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/CpuSurface.h"
#include "engine/render/SdlSurface.h"

namespace engine {
namespace {

RenderSurface::Backend& chosenHeadlessBackend() {
    // Starts as the CPU compositor; a change affects only surfaces created afterwards.
    static RenderSurface::Backend backend = RenderSurface::Backend::Cpu;
    return backend;
}

// Tools make many surfaces (one per page of the tour); each kind is named once.
template <typename Surface>
std::unique_ptr<RenderSurface> announced(std::unique_ptr<Surface> surface, const char* where) {
    // A failed creation passes through as null, so callers need not test before announcing.
    if (!surface) return nullptr;
    static std::mutex mutex;
    static std::set<std::string> named;
    const std::string line = std::string(where) + " backend " + surface->description();
    std::lock_guard<std::mutex> lock(mutex);
    if (named.insert(line).second) logLine("render: %s", line.c_str());
    return surface;
}

}  // namespace

RenderSurface::Backend RenderSurface::headlessBackend() {
    return chosenHeadlessBackend();
}

void RenderSurface::setHeadlessBackend(Backend backend) {
    chosenHeadlessBackend() = backend;
}

std::unique_ptr<RenderSurface> RenderSurface::createHeadless(const Size& size, Backend backend) {
    if (backend == Backend::Cpu) return announced(CpuSurface::createHeadless(size), "headless");
    return announced(SdlSurface::createHeadless(size, backend == Backend::Accelerated), "headless");
}

std::unique_ptr<RenderSurface> RenderSurface::createWindowed(SDL_Window* window, RendererChoice choice) {
    if (window == nullptr) return nullptr;
    if (choice == RendererChoice::Cpu) return announced(CpuSurface::createWindowed(window, true), "windowed");
    std::unique_ptr<SdlSurface> sdl = SdlSurface::createWindowed(window);
    // An explicit Gl returns whatever came of it, null included, with no fallback. Automatic goes
    // on to the CPU both when SDL failed and when its GL is not hardware.
    if (choice == RendererChoice::Gl || (sdl && sdl->hasHardwareGl()))
        return announced(std::move(sdl), "windowed");
    // A software rasteriser behind GL: the CPU compositor draws faster, shown without GL.
    sdl.reset();
    return announced(CpuSurface::createWindowed(window, false), "windowed");
}

}  // namespace engine
