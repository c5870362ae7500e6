#pragma once
#include <memory>
#include <string>

namespace engine::sdk {

// One plain HTTP(S) GET, advanced by Poll() from the main thread; nothing here blocks. The body is
// dropped: callers only want to know whether an endpoint answers.
class HttpGet {
public:
    explicit HttpGet(const std::string& url);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    void Poll();
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }
    // The status line's code once done, 0 before or on failure.
    long ResponseCode() const { return code_; }
    // Stops a transfer still under way; it then counts as failed.
    void Abort();

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    bool done_ = false;
    bool failed_ = false;
    long code_ = 0;
};

}  // namespace engine::sdk
