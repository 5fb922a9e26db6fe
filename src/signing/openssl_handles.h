// What makes OpenSSL's C interface safe to hold. Only source files include it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <openssl/bio.h>

namespace demonio {

template <auto free>
struct FreedBy {
    void operator()(auto* object) const { free(object); }
};

template <typename Object, auto free>
using Owned = std::unique_ptr<Object, FreedBy<free>>;

using Bio = Owned<BIO, BIO_free>;

inline const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

inline unsigned char* bytes_of(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

/// Reads from `bytes`, which must outlive it.
inline Bio reader_of(std::string_view bytes) {
    return Bio(BIO_new_mem_buf(bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size())));
}

/// What `write` puts into the BIO that it is given; empty unless it returns more than 0.
std::string written_by(const auto& write) {
    const Bio memory(BIO_new(BIO_s_mem()));
    if (!memory || write(memory.get()) <= 0) {
        return {};
    }
    char* bytes = nullptr;
    const auto size = static_cast<std::size_t>(BIO_get_mem_data(memory.get(), &bytes));
    return {bytes, size};
}

}  // namespace demonio
