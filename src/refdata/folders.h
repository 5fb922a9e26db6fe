#pragma once

#include "platform/context.h"

namespace demonio {

/// This computer's folder for "FOTOPER", "FOTOPRO" or "EFACTUR", ending in "\". Its base is the
/// workstation's, else the branch's, else the root of the current drive.
[[nodiscard]] std::string ppathimag(Context& context, std::string_view key);

/// The e-invoice folder, which is the queue between the steps, and its subfolders. Each ends in "\".
struct InvoiceFolders {
    std::string waiting;
    std::string accepted = waiting + "ACEPTADS\\";
    std::string rejected = waiting + "RECHAZDS\\";
    std::string mailed = waiting + "ENVIADS\\";
    std::string received = waiting + "RECIBIDS\\";
};

[[nodiscard]] InvoiceFolders invoice_folders(Context& context);

}  // namespace demonio
