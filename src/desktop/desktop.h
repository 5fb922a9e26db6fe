#pragma once

#include "platform/context.h"

namespace demonio {

class Frame;

/// What a screen works with.
struct Desktop {
    Context& context;
    Frame& frame;
};

}  // namespace demonio
