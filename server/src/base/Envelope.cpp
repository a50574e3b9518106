#include "Envelope.h"

#include "net/CheckText.h"
#include "net/RequestSigning.h"

namespace tolvar::server {

Reply& Reply::set(const char* name, const std::string& value) {
    rapidjson::Value key(name, allocator());
    rapidjson::Value text(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator());
    body.RemoveMember(name);
    body.AddMember(key, text, allocator());
    return *this;
}

Reply& Reply::set(const char* name, int value) {
    rapidjson::Value key(name, allocator());
    body.RemoveMember(name);
    body.AddMember(key, rapidjson::Value(value), allocator());
    return *this;
}

Reply Reply::status(const std::string& statusCode, const std::string& statusMessage) {
    Reply reply;
    reply.statusWord = statusCode;
    reply.set("statusCode", statusCode).set("statusMessage", statusMessage);
    return reply;
}

Reply Reply::refused(const std::string& errorMsg) {
    Reply reply;
    reply.code = kCodeRefused;
    reply.statusWord = "refused";
    reply.set("errorMsg", errorMsg);
    return reply;
}

Reply Reply::array() {
    Reply reply;
    reply.body.SetArray();
    reply.statusWord = "list";
    return reply;
}

std::string writeEnvelope(const Reply& reply, const std::string& signingKey) {
    const std::string bodyText = writeCheckText(reply.body);
    std::string envelope = "{\"code\":" + std::to_string(reply.code) + ",\"cVal\":\"";
    envelope += answerCheckValue(bodyText, signingKey);
    envelope += "\",\"body\":";
    envelope += bodyText;
    envelope += '}';
    return envelope;
}

}  // namespace tolvar::server
