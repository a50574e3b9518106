#pragma once

#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The tests' own reading of the wire rules, apart from the code under test: what the fixtures sign
// their answers and requests with. It is checked against the table tools/wire-table writes
// (wire_table.json), as the app's and the service's code are, so a fault in either shows up as a
// disagreement with the fixtures too.
namespace wire {

inline std::string md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0f];
    }
    return hex;
}

// md5hex(md5hex(text) + "." + key): request signatures and answer check values alike.
inline std::string keyedDigest(std::string_view text, std::string_view key) {
    return md5Hex(md5Hex(text) + "." + std::string(key));
}

inline void appendQuoted(std::string_view text, std::string& out) {
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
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
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// The compact text a parsed body is written back as.
inline void appendCheckText(const rapidjson::Value& value, std::string& out) {
    if (value.IsObject()) {
        out += '{';
        for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
            if (m != value.MemberBegin()) out += ',';
            appendQuoted({m->name.GetString(), m->name.GetStringLength()}, out);
            out += ':';
            appendCheckText(m->value, out);
        }
        out += '}';
    } else if (value.IsArray()) {
        out += '[';
        for (auto e = value.Begin(); e != value.End(); ++e) {
            if (e != value.Begin()) out += ',';
            appendCheckText(*e, out);
        }
        out += ']';
    } else if (value.IsString()) {
        appendQuoted({value.GetString(), value.GetStringLength()}, out);
    } else if (value.IsInt64()) {
        out += std::to_string(value.GetInt64());
    } else if (value.IsUint64()) {
        out += std::to_string(value.GetUint64());
    } else if (value.IsNumber()) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", value.GetDouble());
        out += text;
    } else if (value.IsBool()) {
        out += value.GetBool() ? "true" : "false";
    } else {
        out += "null";
    }
}

inline std::string checkText(const rapidjson::Value& value) {
    std::string out;
    appendCheckText(value, out);
    return out;
}

// {"code":N,"cVal":"...","body":<body as given>}, signed over the check text of the parsed body.
inline std::string envelope(const std::string& body, int code, std::string_view key) {
    rapidjson::Document parsed;
    parsed.Parse(body.c_str(), body.size());
    return "{\"code\":" + std::to_string(code) + ",\"cVal\":\"" + keyedDigest(checkText(parsed), key) +
           "\",\"body\":" + body + "}";
}

inline std::string encodeValue(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool letterOrDigit =
            (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (letterOrDigit || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            out += ch;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0f];
        }
    }
    return out;
}

// The signature of a parameter map (its "baseUrl" entry is the path) with rn and ts.
inline std::string requestSignature(const std::map<std::string, std::string>& params, const std::string& rn,
                                    const std::string& ts, std::string_view key) {
    std::vector<std::string> values{rn, ts};
    for (const auto& [name, value] : params)
        if (name != "baseUrl") values.push_back(value);
    std::sort(values.begin(), values.end());
    std::string joined;
    for (const auto& value : values)
        joined += value;
    return keyedDigest(joined, key);
}

// The local calendar time "%Y%m%d%H%M%S" followed by the epoch seconds modulo 1000.
inline std::string timestamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char calendar[32];
    std::strftime(calendar, sizeof calendar, "%Y%m%d%H%M%S", &local);
    return calendar + std::to_string(t % 1000);
}

// Path and query of the signed request, as it goes after the API base.
inline std::string requestTarget(const std::map<std::string, std::string>& params, const std::string& rn,
                                 const std::string& ts, std::string_view key) {
    std::string target = params.at("baseUrl");
    char separator = '?';
    for (const auto& [name, value] : params) {
        if (name == "baseUrl") continue;
        target += separator + name + "=" + encodeValue(value);
        separator = '&';
    }
    return target + separator + "rn=" + rn + "&ts=" + ts + "&cVal=" + requestSignature(params, rn, ts, key);
}

}  // namespace wire
