/*
 * Picks the surface class that draws the frames: off-screen by backend, in a window by the
 * renderer choice, where Automatic has to make an SDL surface before it can ask about its GL.
 */
#include "engine/render/RenderSurface.h"

#include "engine/render/CpuSurface.h"
#include "engine/render/SdlSurface.h"

namespace engine {
namespace {

RenderSurface::Backend& chosenHeadlessBackend() {
    // Built on first call and shared by getter and setter through the reference.
    static RenderSurface::Backend backend = RenderSurface::Backend::Cpu;
    return backend;
}

}  // namespace

RenderSurface::Backend RenderSurface::headlessBackend() {
    return chosenHeadlessBackend();
}

void RenderSurface::setHeadlessBackend(Backend backend) {
    chosenHeadlessBackend() = backend;
}

std::unique_ptr<RenderSurface> RenderSurface::createHeadless(const Size& size, Backend backend) {
    if (backend == Backend::Cpu) return CpuSurface::createHeadless(size);
    return SdlSurface::createHeadless(size, backend == Backend::Accelerated);
}

std::unique_ptr<RenderSurface> RenderSurface::createWindowed(SDL_Window* window, RendererChoice choice) {
    if (window == nullptr) return nullptr;
    if (choice == RendererChoice::Cpu) return CpuSurface::createWindowed(window, true);
    std::unique_ptr<SdlSurface> sdl = SdlSurface::createWindowed(window);
    // Gl returns even a null surface, with no fallback; Automatic goes on to the CPU when `sdl` is
    // null.
    if (choice == RendererChoice::Gl || (sdl && sdl->hasHardwareGl())) return sdl;
    // A software rasteriser behind GL: the CPU compositor draws faster, shown without GL.
    sdl.reset();
    // The SDL surface must be gone by now: a window takes one SDL renderer at a time.
    return CpuSurface::createWindowed(window, false);
}

}  // namespace engine
