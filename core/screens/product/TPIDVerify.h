#pragma once

#include "core/app/ZKLayer.h"

namespace tolvar {

class JQEditBox;

// The reset path's second step: the ID number of the verified identity. A match replaces this screen
// by the new password.
class TPIDVerify : public ZKLayer {
  public:
    static TPIDVerify* createZK(const engine::Value& arg) { return createScreen<TPIDVerify>(arg); }
    ZKID getZKID() override { return ZKID_TP_ID_VERIFY; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;

    void nextTouched();

    JQEditBox* getIdField() const { return idField_; }

  private:
    JQEditBox* idField_ = nullptr;
};

}  // namespace tolvar
