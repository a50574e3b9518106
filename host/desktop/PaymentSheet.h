#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

namespace host {

// The simulator's payment sheet: a panel along the bottom of the window with the merchant, the goods,
// the amount and the card of a signed order, a password field, the buttons to pay or cancel and, for
// developers, the outcomes "pending" and "fail". It ends once, with the outcome chosen; the back key
// cancels. One at a time, as on a phone. The password is only required, never kept or passed on.
class PaymentSheet {
  public:
    struct Order {
        std::string merchant;
        std::string goods;
        std::string amount;
        std::string cardNo;
    };
    // "success", "pending", "fail" or "cancel", on the main thread.
    using Chosen = std::function<void(const std::string& outcome)>;

    static PaymentSheet& shared();

    // Replaces any open sheet without answering it; shown over the running scene.
    void open(const Order& order, Chosen chosen);
    // The person's choice: "" when the sheet took it, else why not (nothing open, an unknown outcome,
    // a payment without a password).
    std::string choose(const std::string& outcome);
    // What a script's `pay` does: types a password where the outcome needs one, then chooses.
    std::string answer(const std::string& outcome);
    // The password field's text, as the text-entry dialog confirms it.
    void setPassword(const std::string& password);
    bool isOpen() const { return open_; }

    // The panel drawn over the app; null while closed.
    engine::Node* panel() const { return panel_.get(); }
    // The line that tells what is missing; "" while nothing is.
    std::string hint() const { return hint_ != nullptr ? hint_->getString() : std::string(); }

  private:
    PaymentSheet() = default;
    void build();
    void close();
    void passwordTouched();
    void touchEnded(engine::Vec2 at);

    Order order_;
    Chosen chosen_;
    std::string password_;
    bool open_ = false;
    engine::Retained<engine::ColorLayer> overlay_;
    engine::Retained<engine::ColorLayer> panel_;
    engine::ColorLayer* passwordBox_ = nullptr;
    engine::Label* passwordLabel_ = nullptr;
    engine::Label* hint_ = nullptr;
    // Each button's area and the outcome it chooses.
    std::vector<std::pair<engine::Node*, std::string>> buttons_;
};

}  // namespace host
