#pragma once

#include <string>

#include "core/app/ZKLayer.h"
#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/scene/Label.h"

namespace tolvar {

class JQEditBox;
class TPPanel;

// The new trade password, typed twice on the six boxes; the same password both times is sent, and
// on success the flow ends back on the screen that started it.
class TPSetup : public ZKLayer, public JQEditBoxDelegate {
  public:
    // The entry is taken this long after its sixth digit.
    static constexpr float kEntryDelay = 0.2f;

    static TPSetup* createZK(const engine::Value& arg) { return createScreen<TPSetup>(arg); }
    ZKID getZKID() override { return ZKID_TP_SETUP; }
    bool initZKLayer(const engine::Value& arg) override;
    void onEnter() override;
    void httpReceived(engine::CustomEvent* ev) override;
    void editBoxTextChanged(JQEditBox* box, const std::string& text) override;

    // Takes the six digits the panel shows: the first entry, or its confirmation.
    void entryStep();
    // Back to the first entry.
    void restart();

    const std::string& getFirstEntry() const { return firstEntry_; }
    TPPanel* getPanel() const { return panel_; }
    engine::Label* getPrompt() const { return prompt_; }
    JQEditBox* getField() const { return field_; }

  private:
    void showProblem(const std::string& message);

    std::string firstEntry_;
    TPPanel* panel_ = nullptr;
    engine::Label* prompt_ = nullptr;
    JQEditBox* field_ = nullptr;
};

}  // namespace tolvar
