// The real program on an X server of its own, with real key presses.
#include <fmt/core.h>

#include "base/text.h"
#include "refdata/identity.h"
#include "sandbox/schema.h"
#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::HasSubstr;

/// A key that comes too early is eaten by a lookup, as an operator's would be, so keys are pressed until they
/// work.
constexpr char prelude[] = R"sh(
    trap 'kill $(jobs -p) 2>/dev/null; wait' EXIT
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    echo leak:libdbus-1 >leaks  # it loses a buffer when Qt finds no session bus
    export LSAN_OPTIONS=suppressions=$PWD/leaks
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>display 2>/dev/null &
    wait_until() { until "$@" 2>/dev/null; do sleep 0.05; done; }
    wait_until test -s display
    export DISPLAY=:$(<display)

    start() { "$udemorv" </dev/null & daemon=$!; }
    ended() { ! kill -0 $daemon; }
    box_is_open() { (($(xdotool search --onlyvisible --name '^Demonio$' | wc -l) == 2)); }
    has_keyboard() { [[ $(xdotool getwindowfocus getwindowname) == "$1" ]]; }
    press_until() { until "${@:2}" 2>/dev/null; do xdotool key $1; sleep 0.1; done; }
    end_by_keys() { press_until '6 6 6' box_is_open; press_until n ended; wait $daemon; }
)sh";

/// Nobody listens at the services' addresses, so the daemon soon settles into its two-minute wait.
class DesktopProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(
            in_folder(PROGRAM_DIR "/sandbox init . && sed -i -E 's/1:[0-9]+/1:1/' udemorv.toml").exit_code,
            0);
        store_.connect();
    }

    // Writes the prelude and the test's own lines as one script for bash. The exit code is that of
    // the script's last command, here `wait $daemon`, which passes on the daemon's own. The
    // prelude's waiting loops have no limit, so `timeout` ends a stuck run after 200 seconds, with
    // code 124.
    CommandResult on_display(const std::string& script) {
        folder.put("script", prelude + script);
        return in_folder("udemorv=" PROGRAM_DIR "/udemorv timeout 200 bash script");
    }

    /// The person who runs the tests becomes a Windows user without a workstation.
    void switch_to_windows_users() {
        // All three workstations start with user 9 in WkstUsua. A 0 found there later was
        // therefore written by the program, and a 9 means that the row was left alone.
        sandbox::run_script(store_, fmt::format("INSERT INTO EMPRES (Cod_empres) VALUES (7);"
                                                "INSERT INTO USUARI (UsuaCod, UsuaWNom) VALUES (5, '{}');"
                                                "INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) "
                                                "VALUES ('CAJA1', 9, 1), ('CAJA2', 9, 1), ('{}', 9, 1)",
                                                windows_login(host_), computer_code(host_)));
    }

    // The -1 tells a workstation that has no row from one whose row holds 0, which is what a
    // log-out leaves.
    int user_at(const std::string& workstation) {
        const auto row = store_.first("SELECT WkstUsua FROM LOGIN WHERE LogiWkSt = ?"_sql, {workstation});
        return row ? row->integer("WkstUsua") : -1;
    }
    int user_here() { return user_at(computer_code(host_)); }
    std::string stored_workstation() {
        return trim(
            store_.first("SELECT UsuaWkSt FROM USUARI WHERE UsuaCod = 5"_sql).value().text("UsuaWkSt"));
    }
    std::vector<std::string> first_row(Sql select) { return store_.first(select).value().values(); }

    // Stands before store_, whose connection string needs its path. Members are destroyed in
    // reverse order, so the store is gone before the folder.
    TempFolder folder;

private:
    CommandResult in_folder(const std::string& command) {
        return run_command("cd " + folder.path().string() + " && " + command);
    }

    Host host_ = Host::this_computer();
    OdbcDataStore store_{
        {.connection = "Driver=SQLite3;Database=" + (folder.path() / "sandbox.db").string()}};
};

TEST_F(DesktopProgram, ThreeSixesAndNoEndItAndLogTheWorkstationOut) {
    const auto run = on_display("start; end_by_keys");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(user_here(), 0);  // the log-in made the row
}

TEST_F(DesktopProgram, AWindowsUserWithoutAWorkstationPicksOne) {
    switch_to_windows_users();
    // CAJA is the beginning of both CAJA1 and CAJA2, so the Down before the last Return matters:
    // the checks below expect the second one.
    const auto run = on_display(R"(
        start
        press_until space has_keyboard 'Seleccionar Puesto'
        xdotool key Tab C A J A Return Return Down Return
        end_by_keys)");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.output, HasSubstr("Debe Seleccionar el nombre de su puesto Windows"));
    EXPECT_EQ(stored_workstation(), "CAJA2");
    EXPECT_EQ(user_at("CAJA2"), 0);
    EXPECT_EQ(user_at("CAJA1"), 9);
}

TEST_F(DesktopProgram, TheKeyboardAloneAddsABranchAndAWorkstationInIt) {
    switch_to_windows_users();
    // keys_for sends its keys only once the window with that title has the keyboard, so each line
    // also waits for the one before it to open or close its window. The path goes down from the
    // workstation chooser through Puestos to the new branch 7, and comes back up the same way.
    const auto run = on_display(R"(
        keys_for() { wait_until has_keyboard "$1"; xdotool key "${@:2}"; }
        start
        press_until space has_keyboard 'Seleccionar Puesto'
        keys_for 'Seleccionar Puesto'   F6
        keys_for 'Puestos'              N U E V O Return c a j a Return F4
        keys_for 'Seleccionar Sucursal' F6
        keys_for 'Sucursal'             7 Return p r a d o alt+c Escape
        keys_for 'Seleccionar Sucursal' ctrl+End Return
        keys_for 'Puestos'              Tab space Return Escape
        keys_for 'Seleccionar Puesto'   Tab N U E V O Return Return Return
        end_by_keys)");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(stored_workstation(), "NUEVO");
    // The branch name typed as prado is expected in capitals, the description caja just as it was
    // typed.
    EXPECT_THAT(
        first_row(R"(SELECT WkStDesc, WkstRemoto, SucuNom FROM LOGIN JOIN SUCU ON SUCU.SucuCod = LOGIN.SucuCod
                     WHERE LogiWkSt = 'NUEVO' AND SUCU.SucuCod = 7)"_sql),
        ::testing::ElementsAre(fit("caja", 30), "S", fit("PRADO", 25)));
}

TEST_F(DesktopProgram, ASignalClosesAnOpenQuestionAndGoesThroughTheShutdown) {
    // A plain `kill` sends SIGTERM. Had the signal ended the daemon outright, `wait` would give
    // 128 + 15 = 143 instead of 0.
    const auto run = on_display("start; press_until '6 6 6' box_is_open; kill $daemon; wait $daemon");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(user_here(), 0);
}

TEST_F(DesktopProgram, ABadSettingReachesAMessageBoxAndStandardError) {
    folder.put(settings_file_name, "[dgi]\nurl = 'x'");
    // The daemon's standard output is thrown away, so the dgi.url that is found in run.output came
    // by standard error.
    const auto run =
        on_display("start >/dev/null; wait_until box_is_open; press_until Return ended; wait $daemon");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.output, HasSubstr("dgi.url"));
}

TEST_F(DesktopProgram, ADisplayThatCannotBeOpenedLeavesTheTerminal) {
    // The assignment holds for this one `start`, so the daemon gets a display that is not the
    // Xvfb's. There is no window to press keys in: the script waits for the text in `out` and then
    // ends the daemon by a signal.
    const auto run = on_display(R"(
        DISPLAY=/no/display:0 start >out
        wait_until grep -q 'no puede trabajar' out
        kill $daemon; wait $daemon)");
    EXPECT_EQ(run.exit_code, 0) << run.output;
}

}  // namespace
}  // namespace demonio
