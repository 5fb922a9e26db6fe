// What the web and mail clients tell the operator of a failure at TLS, which their callers count as any
// failure. Only their source files include it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <curl/curl.h>

namespace demonio {

/// A server as the operator's messages name it ("DGI", "el servidor de correo"), and the setting that names
/// the authorities trusted to vouch for it.
struct TlsPeer {
    std::string_view name;
    std::string_view setting;  // "dgi.ca_file"
    const std::string& ca_file;
};

/// Warns of each transfer that fails at TLS: a certificate that no trusted authority vouches for or that is
/// another server's, a file of authorities that holds none, or no secure connection at all. The warning is
/// not repeated for the transfers to the same server that follow it and fail the same way.
class TlsWarnings {
public:
    explicit TlsWarnings(std::function<void(std::string_view)> warn) : warn_(std::move(warn)) {}

    /// To be given the result of every transfer.
    void note(CURLcode result, const TlsPeer& peer);

private:
    std::function<void(std::string_view)> warn_;
    std::map<std::string, std::string, std::less<>> last_;  // the latest warning for each server; empty: none
};

}  // namespace demonio
