/*
 * Gives network tests a local HTTP or HTTPS server, a loop that runs frames while an answer is
 * awaited, and a freshly made certificate. For HTTPS, makeSelfSignedCertificate() writes the PEM
 * files first, their paths go to the two-argument LoopbackServer constructor, routes are added,
 * and start() then binds the port that url() reports. Requests are served on other threads, so the
 * test's own thread is free to call pumpFramesUntil(), which runs work queued for the main thread.
 */
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/ReleasePool.h"
#include "engine/time/Scheduler.h"

namespace engine::testing {

// An HTTP or HTTPS server on 127.0.0.1 at a free port, serving on its own threads until destroyed.
class LoopbackServer {
  public:
    LoopbackServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}
    LoopbackServer(const std::string& certPath, const std::string& keyPath)
        : server_(std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str())),
          scheme_("https") {}
    // stop() ends the listen loop, so it has to come before join(), which would otherwise wait
    // forever. A server whose start() failed before line-up of the thread has nothing to join,
    // hence the joinable() test.
    ~LoopbackServer() {
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Add routes before start().
    httplib::Server& routes() { return *server_; }

    bool start() {
        // An SSL server is not valid when its certificate or key could not be loaded.
        if (!server_->is_valid()) return false;
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        // The port is bound before the thread starts, so port_ is already set when start() returns
        // and is not written from two threads.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The new thread needs a moment to enter its loop. Waiting for it, for at most 5 seconds,
        // means a true result promises a server that is already running.
        while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server_->is_running();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    int port_ = 0;
};

// Runs frames (the main-thread queue) until `done` holds or the deadline passes.
inline bool pumpFramesUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before any frame is run, so one that already holds returns true at
    // once, even with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Scheduler::shared().runMainThreadQueue();
        ReleasePool::shared().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A self-signed certificate with its key, as PEM files, and the pin of its public key.
struct TestCertificate {
    std::string certPath;
    std::string keyPath;
    std::string pin;  // "sha256//" + base64 of the SPKI digest
};

// `subjectAltName` is e.g. "IP:127.0.0.1" or "DNS:elsewhere.test".
inline bool makeSelfSignedCertificate(const std::string& folder, const std::string& name,
                                      const std::string& subjectAltName, TestCertificate& out) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key != nullptr && cert != nullptr;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from one minute ago, so a certificate used in the same second it was made is not
        // rejected as not yet valid.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* subject = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("tolvar test"), -1, -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate requires.
        X509_set_issuer_name(cert, subject);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, subjectAltName},
                                         std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
            // X509_add_ext stores a copy, so the extension is freed in each round whether or not
            // it was added.
            ok = ok && extension != nullptr && X509_add_ext(cert, extension, -1) == 1;
            X509_EXTENSION_free(extension);
        }
        // The signature covers the fields and extensions, so signing comes after they are set.
        ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
    }
    // The parts are joined without a separator, so the folder must end with one.
    out.certPath = folder + name + ".crt";
    out.keyPath = folder + name + ".key";
    if (ok) {
        FILE* certFile = std::fopen(out.certPath.c_str(), "wb");
        FILE* keyFile = std::fopen(out.keyPath.c_str(), "wb");
        ok = certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
             PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (certFile) std::fclose(certFile);
        if (keyFile) std::fclose(keyFile);
    }
    if (ok) {
        unsigned char* spki = nullptr;
        // Given a null pointer, i2d_PUBKEY allocates the buffer itself; OPENSSL_free releases it
        // below.
        const int length = i2d_PUBKEY(key, &spki);
        unsigned char digest[SHA256_DIGEST_LENGTH];
        // The 32 digest bytes become 44 base64 characters and a closing zero, which fit in 64.
        unsigned char encoded[64] = {};
        ok = length > 0 && SHA256(spki, static_cast<std::size_t>(length), digest) != nullptr;
        const int encodedLength = ok ? EVP_EncodeBlock(encoded, digest, sizeof digest) : 0;
        out.pin = "sha256//" +
                  std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(encodedLength));
        OPENSSL_free(spki);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace engine::testing
