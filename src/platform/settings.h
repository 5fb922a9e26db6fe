#pragma once

#include <filesystem>
#include <string>

namespace demonio {

inline constexpr char settings_file_name[] = "udemorv.toml";

enum class MailSecurity { starttls, implicit, none };

/// What the settings file can say, with the production defaults.
struct Settings {
    struct Database {
        std::string connection = "DSN=rezodu2;trusted_connection=yes";
        int lock_wait_ms = 2000;
    } database;

    struct Dgi {
        std::string production_url = "https://efactura.dgi.gub.uy/efactura/ws_efactura";
        std::string certification_url = "https://efactura.dgi.gub.uy:6443/efactura/ws_certificacion";
        std::string test_url = "https://efactura.dgi.gub.uy:6443/ePrueba/ws_eprueba";
        std::string query_url = "https://efactura.dgi.gub.uy:6440/efactura/ws_consultas";
        int timeout_s = 60;
        std::string ca_file;
    } dgi;

    struct CentralBank {
        std::string url = "https://cotizaciones.bcu.gub.uy/wscotizaciones/servlet/awsbcucotizaciones";
        std::string files_url = "http://www.bcu.gub.uy";
        std::string ca_file;  // empty: the authorities that the system trusts, as in every section
    } central_bank;

    struct MailServer {
        int smtp_port = 0;  // 0: the usual port for `tls`
        int pop3_port = 0;
        MailSecurity tls = MailSecurity::starttls;
        int timeout_s = 60;  // the longest wait without progress; a transfer that moves takes what it needs
        std::string ca_file;
    } mail;

    struct Exchange {
        std::string query_token;
    } exchange;

    struct Passwords {
        std::string key;
    } passwords;

    /// The inbox of a CFE service provider on the local network.
    struct Provider {
        std::string url;
        std::string consolidated_url;
        std::string soap_action = "http://tempuri.org/ICfeService/Invoke";
        std::string caller_rut = "218800520014";
        std::string ca_file;
    } provider;

    /// Triple-DES key and vector for a CFE's fiscal complement, in hexadecimal.
    struct Encryption {
        std::string key;
        std::string vector;
    } encryption;
};

/// The defaults when `file` does not exist. Throws FatalError, naming the key but never its value, for an
/// unknown key or a bad value; and naming the key and the file for a file of trusted authorities (`ca_file`)
/// that can't be opened for reading, where a relative path starts from the working folder. Whether the file
/// holds certificates is first seen at a call that meets TLS.
[[nodiscard]] Settings load_settings(const std::filesystem::path& file);

}  // namespace demonio
