// What the web and mail clients share of libcurl. Only their source files include it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <curl/curl.h>

namespace demonio {

/// A list of header lines or recipients, which must outlive the transfer that is given it.
class CurlList {
public:
    void add(const std::string& line);
    [[nodiscard]] curl_slist* get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> list_{nullptr, curl_slist_free_all};
};

/// Bytes a second below which a transfer with a stall limit is too slow to go on.
inline constexpr long slowest_transfer = 1 << 10;

/// Makes one transfer at a time, and keeps its connections open from one to the next.
class CurlHandle {
public:
    struct Transfer {
        std::string url;
        const char* protocols;            // the only ones allowed: "http,https"
        std::chrono::seconds time_limit;  // for the whole transfer; 0: none
        /// For connecting, for a pause once data flows, and for data that moves less than
        /// `slowest_transfer` bytes a second for this long; 0: none.
        std::chrono::seconds stall_limit;
        std::string ca_file;  // empty: the authorities that the system trusts
        std::size_t largest_answer;
    };

    /// `while_waiting` is called about every 50 ms of a transfer, and `stop_requested` as often: once it is
    /// true, a transfer under way ends, and every other fails at once. Cut short so, a transfer's connection
    /// closes without a word more, and the server takes nothing of the request. But once the last byte of
    /// an upload has been handed over, the transfer is let finish: an SMTP server takes the mail at the
    /// end-of-data line that follows, and a stop then could have it sent twice.
    explicit CurlHandle(std::function<void()> while_waiting = {}, std::function<bool()> stop_requested = {});
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    /// False when libcurl could not be started; every transfer then fails.
    [[nodiscard]] bool usable() const { return easy_ != nullptr && multi_ != nullptr; }
    [[nodiscard]] CURL* get() const { return easy_; }

    /// Forgets the options of the last transfer and sets up the next. The server's certificate and name are
    /// verified, no redirect is followed, and a server on this computer is never reached through a proxy.
    void prepare(const Transfer& transfer);
    template <typename Value>
    void set(CURLoption option, Value value) {
        curl_easy_setopt(easy_, option, value);
    }
    /// Lets the transfer use only the connection that the last one left open.
    void reuse_only();
    /// Makes the transfer send `body`, which must outlive it.
    void upload(std::string_view body);
    /// Runs the transfer to its end. An answer larger than allowed fails it with CURLE_WRITE_ERROR, and a
    /// stop request with CURLE_ABORTED_BY_CALLBACK.
    [[nodiscard]] CURLcode perform();
    /// Runs the transfer as the farewell (a QUIT) on the connection that the last one left open, if any.
    /// Left to libcurl, the farewell would be said as the handle ends, in a wait for its answer that hears no
    /// stop; here a stop ends that wait, and once a stop was requested, the connection closes without it.
    void say_goodbye();

    /// What the last transfer received.
    [[nodiscard]] std::string take_answer() { return std::move(answer_); }
    /// The server's last status code; 0 when it gave none.
    [[nodiscard]] int status() const;

private:
    [[nodiscard]] bool stopping() const { return stop_requested_ && stop_requested_(); }
    [[nodiscard]] CURLcode run();
    static std::size_t receive(char* bytes, std::size_t size, std::size_t count, void* handle);
    static std::size_t send_part(char* buffer, std::size_t size, std::size_t count, void* handle);
    static int check_progress(void* handle, curl_off_t /*download_size*/, curl_off_t downloaded,
                              curl_off_t /*upload_size*/, curl_off_t uploaded);

    std::function<void()> while_waiting_;
    std::function<bool()> stop_requested_;
    bool started_;
    CURL* easy_;
    CURLM* multi_;
    std::string answer_;
    std::size_t largest_answer_ = 0;
    std::chrono::seconds stall_limit_{};
    curl_off_t moved_ = 0;  // bytes of data, either way
    std::chrono::steady_clock::time_point last_moved_;
    std::string_view unsent_;
    bool uploaded_ = false;  // every byte of the upload has been handed to libcurl
};

}  // namespace demonio
