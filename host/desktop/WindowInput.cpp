/*
 * Turns the window's SDL events into calls on the engine's Runner and the text-entry dialog. The
 * left button becomes a single touch; a key press goes to the dialog while that is open and to the
 * Runner otherwise. Two sets of held keys remember who took a press, and they decide where its
 * release goes.
 */
#include "host/desktop/WindowInput.h"

#include <SDL2/SDL.h>

#include "engine/app/Runner.h"
#include "host/desktop/TextEntryDialog.h"

namespace host {
namespace {

// The mouse is a single finger, so began, moved and ended all carry this id.
constexpr int kMouseTouchId = 0;

// Several SDL keys can share one code, as Esc and AC_BACK both give Back, so key() records held
// keys by their SDL code.
engine::KeyCode keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::KeyCode::Back;
        case SDLK_MENU:
            return engine::KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::KeyCode::Enter;
        case SDLK_BACKSPACE:
            return engine::KeyCode::Backspace;
        case SDLK_TAB:
            return engine::KeyCode::Tab;
        case SDLK_SPACE:
            return engine::KeyCode::Space;
        case SDLK_LEFT:
            return engine::KeyCode::Left;
        case SDLK_RIGHT:
            return engine::KeyCode::Right;
        case SDLK_UP:
            return engine::KeyCode::Up;
        case SDLK_DOWN:
            return engine::KeyCode::Down;
        default:
            return engine::KeyCode::None;
    }
}

}  // namespace

WindowInput::Request WindowInput::handle(const SDL_Event& event) {
    engine::Runner& runner = engine::Runner::shared();
    engine::Vec2 p;
    switch (event.type) {
        case SDL_QUIT:
            runner.end();
            break;
        case SDL_KEYDOWN:
            // Taken from the next drawn window, notices included, whoever has the keyboard.
            if (event.key.keysym.sym == SDLK_F12)
                return event.key.repeat == 0 ? Request::Screenshot : Request::None;
            key(event);
            break;
        case SDL_KEYUP:
            key(event);
            break;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            TextEntryDialog::shared().handleEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The notice strip is not part of the phone.
            if (event.button.button == SDL_BUTTON_LEFT && toPhone_(event.button.x, event.button.y, p)) {
                mouseDown_ = true;
                runner.touchBegan(kMouseTouchId, p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Hovering, or a drag begun on the strip, sends nothing. The result of toPhone_ is
            // ignored, so a finger that slid off the phone keeps moving.
            if (mouseDown_) {
                toPhone_(event.motion.x, event.motion.y, p);
                runner.touchMoved(kMouseTouchId, p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                toPhone_(event.button.x, event.button.y, p);
                mouseDown_ = false;
                runner.touchEnded(kMouseTouchId, p.x, p.y);
            }
            break;
        case SDL_WINDOWEVENT:
            // The flag pairs the two calls: SDL also reports SHOWN for a window that was never
            // minimised, which must not count as a return to the foreground.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                minimised_ = true;
                runner.enterBackground();
            } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                        event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                       minimised_) {
                minimised_ = false;
                runner.enterForeground();
            }
            break;
        default:
            break;
    }
    return Request::None;
}

void WindowInput::key(const SDL_Event& event) {
    const SDL_Keycode sym = event.key.keysym.sym;
    TextEntryDialog& dialog = TextEntryDialog::shared();
    if (event.type == SDL_KEYUP) {
        // The dialog's set is looked at first, whether or not it is still open, so the release of
        // a key that closed it stops here.
        if (dialogKeys_.erase(sym) != 0) return;
        if (appKeys_.erase(sym) != 0) engine::Runner::shared().keyReleased(keyFor(sym));
        return;
    }
    // Asked before the event is handed on, since Enter or Esc may close the dialog while handling
    // it.
    if (dialog.isOpen()) {
        dialog.handleEvent(event);
        dialogKeys_.insert(sym);
        return;
    }
    const engine::KeyCode code = keyFor(sym);
    // Auto-repeats are dropped here, though the dialog above gets them: a held Backspace is one
    // press to the app.
    if (event.key.repeat != 0 || code == engine::KeyCode::None) return;
    appKeys_.insert(sym);
    engine::Runner::shared().keyPressed(code);
}

}  // namespace host
