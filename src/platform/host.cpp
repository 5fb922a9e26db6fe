#include "platform/host.h"

#include "platform/system.h"

namespace demonio {

Host Host::this_computer() {
    return {os::computer_name(), os::login_name()};
}

}  // namespace demonio
