#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/data_store.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/mail.h"
#include "platform/operator.h"
#include "platform/settings.h"
#include "platform/web_service.h"

namespace demonio {

class xCryptoUtils;

/// Everything outside the program that a step can reach. `main` fills it with the real things; a test wraps
/// them to inject faults.
struct Context {
    const Settings& settings;
    const Host& host;
    Clock& clock;
    Operator& person;
    DataStore& store;
    Files& files;
    WebService& web;
    Mail& mail;

    /// The company certificate while it is loaded. Only signing/ looks inside.
    std::shared_ptr<xCryptoUtils> _xCryptoPub;
};

}  // namespace demonio
