#pragma once

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "signing/certificate.h"
#include "support/business.h"

namespace demonio {

class SigningFixture : public ::testing::Test, public Business {
protected:
    /// Runs a command that must succeed in the working folder, and gives its output.
    std::string shell(const std::string& command) {
        const CommandResult result =
            run_command(fmt::format("(cd '{}' && {})", folder.path().string(), command));
        EXPECT_EQ(result.exit_code, 0) << command << '\n' << result.output;
        return result.output;
    }
};

class WithCertificate : public SigningFixture {
protected:
    void SetUp() override { ASSERT_NE(pgetcertemp(context), ""); }
};

}  // namespace demonio
