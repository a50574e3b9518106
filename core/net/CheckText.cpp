#include "CheckText.h"

#include <cstdio>

namespace tolvar {
namespace {

void appendString(const char* text, rapidjson::SizeType length, std::string& out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += '"';
    for (rapidjson::SizeType i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case 0x08:
                out += "\\b";
                break;
            case 0x09:
                out += "\\t";
                break;
            case 0x0a:
                out += "\\n";
                break;
            case 0x0c:
                out += "\\f";
                break;
            case 0x0d:
                out += "\\r";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kDigits[byte >> 4];
                    out += kDigits[byte & 0x0f];
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    out += '"';
}

void appendNumber(const rapidjson::Value& value, std::string& out) {
    if (value.IsInt64()) {
        out += std::to_string(value.GetInt64());
    } else if (value.IsUint64()) {
        out += std::to_string(value.GetUint64());
    } else {
        char text[64];
        const int written = std::snprintf(text, sizeof text, "%g", value.GetDouble());
        if (written > 0) out.append(text, static_cast<std::size_t>(written));
    }
}

}  // namespace

void appendCheckText(const rapidjson::Value& value, std::string& out) {
    switch (value.GetType()) {
        case rapidjson::kNullType:
            out += "null";
            break;
        case rapidjson::kFalseType:
            out += "false";
            break;
        case rapidjson::kTrueType:
            out += "true";
            break;
        case rapidjson::kStringType:
            appendString(value.GetString(), value.GetStringLength(), out);
            break;
        case rapidjson::kNumberType:
            appendNumber(value, out);
            break;
        case rapidjson::kArrayType: {
            out += '[';
            bool first = true;
            for (const auto& element : value.GetArray()) {
                if (!first) out += ',';
                first = false;
                appendCheckText(element, out);
            }
            out += ']';
            break;
        }
        case rapidjson::kObjectType: {
            out += '{';
            bool first = true;
            for (const auto& member : value.GetObject()) {
                if (!first) out += ',';
                first = false;
                appendString(member.name.GetString(), member.name.GetStringLength(), out);
                out += ':';
                appendCheckText(member.value, out);
            }
            out += '}';
            break;
        }
    }
}

std::string writeCheckText(const rapidjson::Value& value) {
    std::string out;
    appendCheckText(value, out);
    return out;
}

}  // namespace tolvar
