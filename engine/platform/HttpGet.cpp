/*
 * Checks a web address with libcurl's multi interface, which lets a transfer advance a little on
 * each call. The constructor sets up the request and makes the first Poll; later Polls move it on
 * until it is done or failed, and both states are final.
 */
#include "engine/platform/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
// Claims the full size, because curl treats a smaller count as a write error and ends the
// transfer.
size_t DropBody(char*, size_t size, size_t count, void*) { return size * count; }

// Curl's global setup must run before any handle is made; the once flag keeps it to one run per
// process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

struct HttpGet::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
};

HttpGet::HttpGet(const std::string& url) : handles_(std::make_unique<Handles>()) {
    GlobalInit();
    // The address comes from scene data: only web schemes, and redirects may not switch to others.
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        GT_LOG_WARNING("page check: not an http(s) address, skipped: '" << url << "'");
        failed_ = true;
        return;
    }
    handles_->easy = curl_easy_init();
    handles_->multi = curl_multi_init();
    if (!handles_->easy || !handles_->multi) {
        GT_LOG_ERROR("page check: could not create a request for '" << url << "'");
        failed_ = true;
        return;
    }
    CURL* e = handles_->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    // Keeps curl from using signals, which affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, DropBody);
    curl_multi_add_handle(handles_->multi, e);
    Poll();
}

// The easy handle has to leave the multi handle before either is cleaned up.
HttpGet::~HttpGet() {
    if (handles_->multi && handles_->easy) curl_multi_remove_handle(handles_->multi, handles_->easy);
    if (handles_->easy) curl_easy_cleanup(handles_->easy);
    if (handles_->multi) curl_multi_cleanup(handles_->multi);
}

void HttpGet::Poll() {
    if (done_ || failed_ || !handles_->multi) return;
    int running = 0;
    if (curl_multi_perform(handles_->multi, &running) != CURLM_OK) {
        failed_ = true;
        return;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(handles_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Any complete HTTP answer counts as done, a 404 included; only transfer errors count as
        // failed.
        if (msg->data.result == CURLE_OK) {
            curl_easy_getinfo(handles_->easy, CURLINFO_RESPONSE_CODE, &code_);
            done_ = true;
        } else {
            failed_ = true;
        }
    }
}

void HttpGet::Abort() {
    if (done_ || failed_) return;
    if (handles_->multi && handles_->easy) curl_multi_remove_handle(handles_->multi, handles_->easy);
    if (handles_->easy) curl_easy_cleanup(handles_->easy);
    // Cleared so that the destructor does not free it again.
    handles_->easy = nullptr;
    failed_ = true;
}

}  // namespace engine::sdk
