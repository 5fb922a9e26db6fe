#include "platform/curl_handle.h"

#include "base/text.h"

namespace demonio {
namespace {

constexpr std::chrono::milliseconds waiting_step(50);

bool is_loopback(const std::string& url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parts(curl_url(), curl_url_cleanup);
    char* text = nullptr;
    if (curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parts.get(), CURLUPART_HOST, &text, 0) != CURLUE_OK) {
        return false;
    }
    const std::string host = to_lower(text);
    curl_free(text);
    return host == "localhost" || host == "[::1]" ||
           (host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string::npos);
}

}  // namespace

void CurlList::add(const std::string& line) {
    curl_slist* const longer = curl_slist_append(list_.get(), line.c_str());
    if (longer == nullptr) {
        throw std::bad_alloc();
    }
    if (!list_) {
        list_.reset(longer);
    }
}

CurlHandle::CurlHandle(std::function<void()> while_waiting, std::function<bool()> stop_requested)
    : while_waiting_(std::move(while_waiting)),
      stop_requested_(std::move(stop_requested)),
      started_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK),
      easy_(started_ ? curl_easy_init() : nullptr),
      multi_(started_ ? curl_multi_init() : nullptr) {}

CurlHandle::~CurlHandle() {
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    if (started_) {
        curl_global_cleanup();
    }
}

void CurlHandle::prepare(const Transfer& transfer) {
    if (!usable()) {
        return;
    }
    curl_easy_reset(easy_);
    largest_answer_ = transfer.largest_answer;
    set(CURLOPT_URL, transfer.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, transfer.protocols);
    set(CURLOPT_TIMEOUT, static_cast<long>(transfer.time_limit.count()));
    stall_limit_ = transfer.stall_limit;
    if (stall_limit_.count() > 0) {
        set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(stall_limit_.count()));
        // A trickle that never pauses: libcurl averages the speed over a few seconds, so the pause of a
        // stalled transfer is caught sooner below.
        set(CURLOPT_LOW_SPEED_LIMIT, slowest_transfer);
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall_limit_.count()));
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &CurlHandle::check_progress);
        set(CURLOPT_XFERINFODATA, this);
    }
    set(CURLOPT_WRITEFUNCTION, &CurlHandle::receive);
    set(CURLOPT_WRITEDATA, this);
    if (transfer.ca_file.empty()) {
        set(CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));  // Windows keeps them in no file
    } else {
        set(CURLOPT_CAINFO, transfer.ca_file.c_str());
    }
    if (is_loopback(transfer.url)) {
        set(CURLOPT_PROXY, "");
    }
}

CURLcode CurlHandle::perform() {
    answer_.clear();
    moved_ = 0;
    if (stopping()) {
        return CURLE_ABORTED_BY_CALLBACK;
    }
    if (!usable() || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    auto last_call = std::chrono::steady_clock::now();
    int running = 0;
    while (curl_multi_perform(multi_, &running) == CURLM_OK && running > 0 &&
           curl_multi_poll(multi_, nullptr, 0, waiting_step.count(), nullptr) == CURLM_OK) {
        if (const auto now = std::chrono::steady_clock::now();
            while_waiting_ && now - last_call >= waiting_step) {
            last_call = now;
            while_waiting_();
        }
        if (stopping()) {
            // Taken away before its end, the transfer's connection is closed, not kept for the next.
            curl_multi_remove_handle(multi_, easy_);
            return CURLE_ABORTED_BY_CALLBACK;
        }
    }
    int queued = 0;
    const CURLMsg* const end = curl_multi_info_read(multi_, &queued);
    const CURLcode result = end != nullptr ? end->data.result : CURLE_RECV_ERROR;
    curl_multi_remove_handle(multi_, easy_);
    return result;
}

int CurlHandle::status() const {
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

/// Ends a transfer whose data has paused for longer than the stall limit. Until data flows, the limits of
/// connecting and of the server's replies hold.
int CurlHandle::check_progress(void* handle, curl_off_t /*download_size*/, curl_off_t downloaded,
                               curl_off_t /*upload_size*/, curl_off_t uploaded) {
    auto& self = *static_cast<CurlHandle*>(handle);
    const auto now = std::chrono::steady_clock::now();
    if (downloaded + uploaded != self.moved_) {
        self.moved_ = downloaded + uploaded;
        self.last_moved_ = now;
    }
    return self.moved_ > 0 && now - self.last_moved_ > self.stall_limit_ ? 1 : 0;
}

std::size_t CurlHandle::receive(char* bytes, std::size_t size, std::size_t count, void* handle) {
    auto& self = *static_cast<CurlHandle*>(handle);
    if (self.answer_.size() + size * count > self.largest_answer_) {
        return 0;
    }
    self.answer_.append(bytes, size * count);
    return size * count;
}

}  // namespace demonio
