// The real program in a real sandbox, on the terminal.
#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

/// Nobody listens at the services' addresses, so the daemon finds DGI silent and settles into its two-minute
/// wait.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(shell(PROGRAM_DIR "/sandbox init . && sed -i -E 's/1:[0-9]+/1:1/' udemorv.toml").exit_code,
                  0);
    }

    // Each script can use $daemon and shown, which polls the file out every 50 ms until the text
    // turns up. grep -s stays quiet while that file does not exist yet. shown has no time limit,
    // so wait just for text that is sure to come.
    CommandResult shell(const std::string& script) {
        return run_command("cd " + folder.path().string() +
                           "; unset DISPLAY WAYLAND_DISPLAY; daemon=" PROGRAM_DIR
                           "/udemorv; shown() { until grep -qs \"$1\" out; do sleep 0.05; done; }; " +
                           script);
    }

    TempFolder folder;
};

TEST_F(Program, TakesItsKeysFromStandardInput) {
    // Each key is held back until the text before it is in out. The pipeline's status is the
    // daemon's, so cat runs after exit code 0 alone.
    const auto run =
        shell("{ shown 'no puede trabajar'; echo 666; shown Continuar; echo n; } | $daemon >out && cat out");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.output, HasSubstr("Demonio de ALMACÉN DEL PUERTO S.A.\nEl Demonio es Convocado...\n"));
    EXPECT_THAT(run.output,
                EndsWith("Este Programa no debe ser Detenido Continuar ?\nEl Demonio es Expulsado...\n"));
}

// A file of authorities is found from the working folder.
TEST_F(Program, ShutsDownOnASignalWithoutAsking) {
    // /dev/null offers no keys, so kill has to end the run; wait hands on the exit status.
    const auto run = shell(
        "sed -i \"/^tls = /a ca_file = 'empresa.pem'\" udemorv.toml && $daemon </dev/null >out & "
        "shown 'no puede trabajar'; kill $!; wait $! && cat out");
    EXPECT_EQ(run.exit_code, 0);
    // The two lines are adjacent, so no "Continuar ?" came between them.
    EXPECT_THAT(run.output, EndsWith("no hay respuesta de DGI\nEl Demonio es Expulsado...\n"));
}

TEST_F(Program, EndsWithAMessageWhenItCannotStart) {
    // Each pair is a whole settings file and a regular expression for the output.
    const std::pair<const char*, const char*> cases[] = {
        {"[dgi]\nurl = 'x'", "dgi.url"},
        {"[database]\nconnection = 'DSN=none;PWD=secreto'", "not found.* Aborting.\n$"},
        {"[dgi]\nca_file = 'dgi.pem'", "no se puede leer el archivo dgi.pem de dgi.ca_file: no existe"},
        {"[central_bank]\nca_file = 'bcu.pem'", "el archivo bcu.pem de central_bank.ca_file: no existe"},
        {"[provider]\nca_file = 'p.pem'", "el archivo p.pem de provider.ca_file: no existe"},
        {"[mail]\nca_file = 'correo.pem'", "el archivo correo.pem de mail.ca_file: no existe"},
        {"[mail]\nca_file = 'EFACTUR'", "el archivo EFACTUR de mail.ca_file: es una carpeta"}};
    for (const auto& [settings, message] : cases) {
        folder.put(settings_file_name, settings);
        const auto run = shell("$daemon </dev/null");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_THAT(run.output, ContainsRegex(message));
        // The second case carries this password in its connection string.
        EXPECT_THAT(run.output, Not(HasSubstr("secreto")));
        EXPECT_THAT(run.output, Not(HasSubstr("Convocado"))) << "before any pass";
    }
}

}  // namespace
}  // namespace demonio
