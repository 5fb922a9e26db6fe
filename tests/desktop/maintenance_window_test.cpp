/*
 * Tests the screens that edit workstations (CT139) and branches (CT54), by keys, buttons and
 * menus, against a small set of rows. As the screens block their caller, the work inside them is
 * queued before tlogin or tsucurs is called, and boxes or lists they open are queued after it in
 * order of appearance. Results are checked on the fields while the screen is open, and in the
 * tables and the returned mode afterwards.
 */
#include "desktop/maintenance_window.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>

#include "platform/fatal_error.h"
#include "window_fixture.h"

namespace demonio {
namespace {

class MaintenanceWindowTest : public WindowTest {
protected:
    MaintenanceWindowTest() {
        // Two branches and three workstations give each move a neighbour to land on. PC01 alone
        // has a user, and PC02 alone is marked remote.
        sql(R"(INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, 'EMPRESA');
               INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (667, 'DEMONIO');
               INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'CASA CENTRAL DEL PUERTO'), (2, 'Prado');
               INSERT INTO LOGIN (LogiWkSt, SucuCod, WkstUsua, WkStFProPa, WkstRemoto)
               VALUES ('PC01', 1, 667, '.', ''), ('PC02', 2, 0, '', 'S'), ('PC03', 2, 0, '', ''))");
    }

    /// The next step: `work` on the workstation screen, and then Esc.
    void on_workstations(const std::function<void()>& work) {
        in_window("CT139", [work] {
            work();
            press(Qt::Key_Escape);
        });
    }

    static std::string focus() { return window().focusWidget()->objectName().toStdString(); }

    static void type_and_leave(std::initializer_list<const char*> texts) {
        // Enter leaves a field and so runs its check; an empty text passes over the field without
        // typing.
        for (const char* text : texts) {
            type(text);
            press(Qt::Key_Return);
        }
    }
};

TEST_F(MaintenanceWindowTest, KeysButtonsAndMenusMakeTheSameMoves) {
    const struct {
        Qt::Key key;
        const char* button;
        const char* menu_entry;
        const char* from;
        const char* to;
    } moves[] = {{Qt::Key_Home, "|<", "Primero", "PC03", "PC01"},
                 {Qt::Key_PageUp, "<", "Anterior", "PC03", "PC02"},
                 {Qt::Key_PageDown, ">", "Siguiente", "PC01", "PC02"},
                 {Qt::Key_End, ">|", "Ultimo", "PC01", "PC03"}};
    on_workstations([&moves] {
        EXPECT_EQ(text_of("title"), "EMPRESA");
        for (const auto& move : moves) {
            const std::function<void()> ways[] = {[&move] { press(move.key, Qt::ControlModifier); },
                                                  [&move] { click(part(move.button)); },
                                                  [&move] { part<QAction>(move.menu_entry).trigger(); }};
            for (const auto& way : ways) {
                // Typing the code brings up the starting row, so each way begins at the same place
                // whatever the last one did.
                type_and_leave({move.from});
                way();
                EXPECT_EQ(text_of("LogiWkSt"), move.to) << move.menu_entry;
                EXPECT_EQ(focus(), "LogiWkSt");
            }
        }
        // The last move ended on PC03, so F7 goes back to PC02, whose branch 2 and "S" give the
        // name and the tick checked here.
        press(Qt::Key_F7);
        EXPECT_EQ(text_of("referenced_name"), "PRADO");
        EXPECT_TRUE(part("WkstRemoto").property("checked").toBool());
    });
    tlogin(desktop);
}

TEST_F(MaintenanceWindowTest, LeavingTheLastFieldWritesAndClosingDoesNot) {
    on_workstations([] {
        // No row has the code "caja", so the screen switches to inserting.
        type_and_leave({"caja", "Salón"});
        EXPECT_EQ(text_of("mode_panel"), "Insertar");
        EXPECT_EQ(help_title(), "Código de sucursal");
        type("2");
        press(Qt::Key_Down);
        press(Qt::Key_Down);  // an arrow stops at the last field
        press(Qt::Key_Right);
        click(part("WkstRemoto"));
        // The step back lands on the branch, which shows that the two arrows went no further than
        // WkstRemoto. The two Tabs then leave that last field, which writes the row and returns to
        // the code.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focus(), "SucuCod");
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        EXPECT_EQ(focus(), "LogiWkSt");
        // This change is typed, but Esc comes before the last field is left.
        type_and_leave({"PC01", "Sin confirmar"});
        EXPECT_EQ(text_of("mode_panel"), "Modificar");
    });
    tlogin(desktop);
    // The commit comes first so that a write still pending would show. PC01 had no description, so
    // "Sin confirmar" would come out as a second row.
    store.commit();
    EXPECT_EQ(query("SELECT LogiWkSt, WkStDesc, SucuCod, WkstRemoto FROM LOGIN WHERE WkStDesc <> ''"),
              "caja|Salón|2|S");
}

TEST_F(MaintenanceWindowTest, AClickCannotPassAFieldThatFailsItsCheck) {
    on_workstations([] {
        type("NUEVO");
        // The click jumps over the empty branch field, whose check fails. Focus stops there, and
        // the click must not tick the box either.
        click(part("WkstRemoto"));
        EXPECT_EQ(focus(), "SucuCod");
        EXPECT_FALSE(part("WkstRemoto").property("checked").toBool());
    });
    in_box("No existe \"Sucursal\"..");
    tlogin(desktop);
}

TEST_F(MaintenanceWindowTest, SelectAndThePromptTakeWhatTheListHandsBack) {
    on_workstations([] {
        press(Qt::Key_F4);  // only the branch has a prompt
        click(part("prompt"));
        EXPECT_EQ(focus(), "SucuCod");
        EXPECT_EQ(text_of("SucuCod"), "2");
        click(part("select"));
        EXPECT_EQ(text_of("LogiWkSt"), "PC03");
        EXPECT_EQ(text_of("mode_panel"), "Modificar");
    });
    // The prompt opens the branch list first and the button the workstation list second, so the
    // steps are queued in that order. The last rows are 2 and PC03.
    for (const char* list : {"CW34", "CW441"}) {
        in_window(list, [] {
            press(Qt::Key_End, Qt::ControlModifier);
            press(Qt::Key_Return);
        });
    }
    tlogin(desktop);
}

TEST_F(MaintenanceWindowTest, TheButtonAndTheMenuDeleteTheRowOnShow) {
    on_workstations([] {
        // The screen opens on PC01. Deleting it brings up PC02, and deleting that brings up PC03;
        // the assertion stops the step before the wrong row is deleted.
        click(part("delete"));
        ASSERT_EQ(text_of("LogiWkSt"), "PC02");
        part<QAction>("Eliminar").trigger();
        EXPECT_EQ(text_of("LogiWkSt"), "PC03");
    });
    in_box("Realmente desea eliminar estos datos?", "Sí");
    in_box("Realmente desea eliminar estos datos?", "Sí");
    tlogin(desktop);
    EXPECT_EQ(query("SELECT LogiWkSt FROM LOGIN"), "PC03");
}

TEST_F(MaintenanceWindowTest, TheBranchScreenShowsWhoWorksWhereAndTheLogoOfTheTypedCode) {
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The 7 in the file name is the branch code: typing 7 shows the logo, and 8, which has no
    // file, clears it.
    ASSERT_TRUE(files.make_folder("FOTOPRO") && logo.save(files.host_path("FOTOPRO\\logo7.jpg").c_str()));
    in_window("CT54", [] {
        EXPECT_EQ(
            text_of("Usuario") + "|" + text_of("Puesto") + "|" + text_of("Sucursal") + "|" + text_of("Fecha"),
            "DEMONIO|PC01|CASA CENTRAL DE|12/03/25");
        type_and_leave({"7", "peñarol", "", "int. 2", "", "", "", "", "S"});
        EXPECT_FALSE(part<QLabel>("logo").pixmap().isNull());
        click(part("confirm"));
        // The code 8 is left by closing, so the query below must find branch 7 alone.
        type_and_leave({"8"});
        EXPECT_TRUE(part<QLabel>("logo").pixmap().isNull());
        click(part("close"));
    });
    EXPECT_EQ(tsucurs(desktop, 0, Mode::INS), Mode::INS);
    EXPECT_EQ(query("SELECT SucuCod, SucuNom, SucuTel, SucuCnfTMO FROM SUCU WHERE SucuCod > 2"),
              "7|PEÑAROL|int. 2|S");
}

TEST_F(MaintenanceWindowTest, OpenedToDisplayOnlyTheKeyAndTheMovesWork) {
    in_window("CT54", [] {
        for (const char* name : {"SucuNom", "SucuCnfTMO", "confirm", "delete", "help"}) {
            EXPECT_FALSE(part(name).isEnabled()) << name;
        }
        press(Qt::Key_F2);
        EXPECT_TRUE(part("program_name").isHidden());
        // A typed code still brings up its row, although the other fields cannot be entered.
        type_and_leave({"2"});
        EXPECT_EQ(text_of("SucuNom"), "PRADO");
        type_and_leave({"1"});
        EXPECT_EQ(text_of("SucuNom"), "CASA CENTRAL DEL PUERTO");
        press(Qt::Key_Escape);
    });
    EXPECT_EQ(tsucurs(desktop, 0, Mode::DSP), Mode::DSP);
}

TEST_F(MaintenanceWindowTest, OpenedToDeleteItShowsTheRowAndEnterDeclines) {
    sql("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (9, 'CERRADA')");
    in_window("message_box", [] {
        // The box is the active window, so the field is looked up through its parent, the screen,
        // which has to show the row before the question is answered.
        const auto* name = window().parent()->findChild<QWidget*>("SucuNom");
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->property("text").toString().toStdString(), "CERRADA");
        EXPECT_EQ(window().property("icon").toInt(), QMessageBox::Question);
        press(Qt::Key_Return);
    });
    // Declining comes back as UPD, and a deletion as DLT, so the caller can tell the two apart.
    EXPECT_EQ(tsucurs(desktop, 9, Mode::DLT), Mode::UPD);

    in_box("Realmente desea eliminar estos datos?", "Sí");
    EXPECT_EQ(tsucurs(desktop, 9, Mode::DLT), Mode::DLT);
    EXPECT_EQ(query("SELECT SucuCod FROM SUCU WHERE SucuCod = 9"), "");
}

TEST_F(MaintenanceWindowTest, AFatalErrorInAFieldCheckReachesTheCaller) {
    in_window("CT139", [this] {
        // Tab leaves the code field, whose check needs the database. No Esc follows, as the error
        // itself must close the screen.
        store.disconnect();
        press(Qt::Key_Tab);
    });
    EXPECT_THROW(tlogin(desktop), FatalError);
}

}  // namespace
}  // namespace demonio
