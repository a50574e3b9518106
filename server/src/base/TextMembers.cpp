#include "TextMembers.h"

#include <rapidjson/reader.h>

namespace tolvar::server {
namespace {

class TextMemberCollector : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TextMemberCollector> {
  public:
    explicit TextMemberCollector(TextMembers& result) : result_(result) {}

    bool tooDeep() const { return tooDeep_; }
    bool rootIsObject() const { return rootIsObject_; }

    // A lone number, string or literal is no object of fields.
    bool Default() { return depth_ > 0; }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (depth_ == 0) return false;
        if (depth_ == 1) result_.fields[key_] = std::string(text, length);
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (depth_ == 1) key_.assign(text, length);
        return true;
    }
    bool StartObject() {
        if (depth_ == 0) rootIsObject_ = true;
        return enter();
    }
    bool StartArray() { return enter(); }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        return true;
    }

  private:
    bool enter() {
        if (++depth_ > kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }

    TextMembers& result_;
    std::string key_;
    int depth_ = 0;
    bool rootIsObject_ = false;
    bool tooDeep_ = false;
};

}  // namespace

TextMembers readTextMembers(std::string_view json) {
    TextMembers result;
    TextMemberCollector collector(result);
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(json.data(), json.size());
    const bool read = !reader.Parse<rapidjson::kParseIterativeFlag>(stream, collector).IsError();
    if (read && collector.rootIsObject()) {
        result.outcome = TextMembers::Outcome::Read;
    } else {
        result.outcome =
            collector.tooDeep() ? TextMembers::Outcome::TooDeep : TextMembers::Outcome::Malformed;
        result.fields.clear();
    }
    return result;
}

}  // namespace tolvar::server
