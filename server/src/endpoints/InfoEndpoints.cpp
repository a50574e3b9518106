/*
 * Answers the version check with the configured latest version and its download link, whose path
 * comes from the same appPackagePath() that names the package, so the two agree for equal
 * versions.
 */
#include "AppPackage.h"
#include "Endpoints.h"

namespace tolvar::server {
namespace {

Reply checkVersion(EndpointRequest& request) {
    if (request.param("platform") != "2") throw Refusal("请求参数错误");
    const ServerConfig& config = request.context.config();
    Reply reply;
    reply.statusWord = "version";
    reply.set("latestVersion", config.latestVersion)
        .set("downLink", config.publicWebBase + appPackagePath(config.latestVersion));
    return reply;
}

}  // namespace

EndpointList infoEndpoints() {
    return {
        {"/checkVersion.bl", {"platform"}, {}, checkVersion, Access::Reads},
    };
}

}  // namespace tolvar::server
