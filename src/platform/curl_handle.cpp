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

int refuse_connection(void* /*unused*/, curl_socket_t /*socket*/, curlsocktype /*purpose*/) {
    return CURL_SOCKOPT_ERROR;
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
    unsent_ = {};
    uploaded_ = false;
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
    }
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &CurlHandle::check_progress);
    set(CURLOPT_XFERINFODATA, this);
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

void CurlHandle::reuse_only() {
    set(CURLOPT_SOCKOPTFUNCTION, refuse_connection);
}

void CurlHandle::upload(std::string_view body) {
    unsent_ = body;
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_READFUNCTION, &CurlHandle::send_part);
    set(CURLOPT_READDATA, this);
}

CURLcode CurlHandle::perform() {
    return stopping() ? CURLE_ABORTED_BY_CALLBACK : run();
}

void CurlHandle::say_goodbye() {
    reuse_only();
    set(CURLOPT_NOBODY, 1L);
    // After a stop request the transfer ends at its first step, before it has said anything.
    (void)run();
}

CURLcode CurlHandle::run() {
    answer_.clear();
    moved_ = 0;
    if (!usable() || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    // A stop ends the transfer from check_progress, as a failure: taken away from libcurl while it still
    // looked fine, a mail's text would be closed with its end-of-data line, and the server would take it.
    auto last_call = std::chrono::steady_clock::now();
    int running = 0;
    while (curl_multi_perform(multi_, &running) == CURLM_OK && running > 0 &&
           curl_multi_poll(multi_, nullptr, 0, waiting_step.count(), nullptr) == CURLM_OK) {
        if (const auto now = std::chrono::steady_clock::now();
            while_waiting_ && now - last_call >= waiting_step) {
            last_call = now;
            while_waiting_();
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

/// libcurl calls it at every step of a transfer, and every second while it waits for a reply outside one.
/// It ends a transfer once a stop is requested, and one whose data has paused for longer than the stall
/// limit; until data flows, the limits of connecting and of the server's replies hold. A transfer ended so
/// closes its connection without the protocol's farewell.
int CurlHandle::check_progress(void* handle, curl_off_t /*download_size*/, curl_off_t downloaded,
                               curl_off_t /*upload_size*/, curl_off_t uploaded) {
    auto& self = *static_cast<CurlHandle*>(handle);
    if (self.stopping() && !self.uploaded_) {
        return 1;
    }
    if (self.stall_limit_.count() == 0) {
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (downloaded + uploaded != self.moved_) {
        self.moved_ = downloaded + uploaded;
        self.last_moved_ = now;
    }
    return self.moved_ > 0 && now - self.last_moved_ > self.stall_limit_ ? 1 : 0;
}

/// libcurl asks for more only once it has sent all that it was given, and an SMTP server's end-of-data line
/// follows the end at once.
std::size_t CurlHandle::send_part(char* buffer, std::size_t size, std::size_t count, void* handle) {
    auto& self = *static_cast<CurlHandle*>(handle);
    const std::size_t copied = self.unsent_.copy(buffer, size * count);
    self.unsent_.remove_prefix(copied);
    self.uploaded_ = copied == 0;
    return copied;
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
