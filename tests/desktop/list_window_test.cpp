/*
 * Tests the selection lists for workstations (CW441) and branches (CW34), with the export window,
 * print dialog, calculator and grid menu that open from them. A selection call blocks until its
 * panel closes, so the work inside is queued first with in_window or in_box, in the order in which
 * the windows open. A step that opens another window pauses while the next queued step handles it,
 * then goes on. The value that the selection call returns is the final check: the chosen key, or
 * the value passed in when the panel was closed without a choice.
 */
#include "desktop/list_window.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTableView>
#include <set>

#include <QtTest/qtestmouse.h>

#include "base/text.h"
#include "desktop/export_window.h"
#include "platform/fatal_error.h"
#include "window_fixture.h"

namespace demonio {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Gt;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class ListWindowTest : public WindowTest {
protected:
    ListWindowTest() {
        // Three workstations fit in one load of the list, while 60 branches take several, which
        // the scrolling and export tests need. '=Depósito' looks like a formula, to show that an
        // export keeps it as text.
        sql("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, 'ACME');"
            "INSERT INTO LOGIN (LogiWkSt, WkStDesc) VALUES ('CAJA1', 'Salón'), ('CAJA2', '=Depósito'), "
            "('OFICINA', 'Gerencia');"
            "INSERT INTO SUCU (SucuCod, SucuNom) WITH RECURSIVE n(i) AS "
            "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) SELECT i, 'Peñarol ' || i FROM n");
    }

    static QTableView& list() { return part<QTableView>("list"); }
    static int rows_shown() { return list().model()->rowCount(); }
    // Reads the first column of the current row, wherever in the row the current cell is.
    static std::string current_key() {
        return list().currentIndex().siblingAtColumn(0).data().toString().toStdString();
    }
    static QPoint cell(int row, int column) {
        return list().visualRect(list().model()->index(row, column)).center();
    }

    /// Chooses an entry of the header's menu, and leaves the list once that entry has done its work.
    void from_grid_menu(const char* list_name, int entry) {
        in_window(list_name, [] {
            // The panel is held by reference before the menu opens, because right_click returns
            // after the menu's step has run and close() must still reach the list.
            QWidget& panel = window();
            right_click(*list().horizontalHeader()->viewport());
            panel.close();
        });
        in_window("gridmenu", [entry] {
            auto& menu = dynamic_cast<QMenu&>(window());
            // Entry counts from 0: the tests use 0 to print, 1 to export to a file and 2 to open a
            // spreadsheet.
            menu.setActiveAction(menu.actions().at(entry));
            press(Qt::Key_Return);
        });
    }
};

TEST_F(ListWindowTest, EveryWayOfConfirmingGivesTheCurrentRowAndEveryWayOfClosingWhatWasPassed) {
    // A confirmed code comes back padded to the width of 10, while a cancelled call gives back
    // "OFI" just as it was passed, without padding.
    const std::string chosen = fit("CAJA2", 10);
    const std::pair<std::function<void()>, std::string> ways[] = {
        {[] { press(Qt::Key_Return); }, chosen},
        {[] { press(Qt::Key_Enter, Qt::KeypadModifier); }, chosen},
        {[] { press(Qt::Key_C, Qt::AltModifier); }, chosen},
        {[] { click(part("confirm")); }, chosen},
        {[] { part<QAction>("Confirmar").trigger(); }, chosen},
        {[] {
             // Down has already moved to CAJA2, so getting OFICINA shows that the mouse picks the
             // row under it and not the one that was current.
             click(*list().viewport(), cell(2, 1));
             QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, cell(2, 1));
         },
         fit("OFICINA", 10)},
        {[] { press(Qt::Key_Escape); }, "OFI"},
        {[] { click(part("close")); }, "OFI"},
        {[] { part<QAction>("Cerrar").trigger(); }, "OFI"},
        {[] { window().close(); }, "OFI"}};
    for (const auto& way : ways) {
        in_window("CW441", [&way] {
            press(Qt::Key_Down);
            way.first();
        });
        // The pointer difference is the index of the way in the table, which names the failing
        // one.
        EXPECT_EQ(wselpues(desktop, "OFI"), way.second) << "way " << &way - ways;
    }
}

TEST_F(ListWindowTest, FiltersApplyOnEnteringTheListButNotOnConfirm) {
    in_window("CW441", [] {
        EXPECT_EQ(text_of("title"), "ACME");
        click(part("code_filter"));
        type("zz");
        press(Qt::Key_Return);
        // The first Enter just moves from the code box to the name box, so all 3 rows are still
        // there. The second enters the list and applies "zz", which leaves none.
        EXPECT_TRUE(part("name_filter").hasFocus());
        EXPECT_EQ(rows_shown(), 3);
        press(Qt::Key_Return);
        EXPECT_EQ(rows_shown(), 0);
        EXPECT_EQ(text_of("message_panel"), "No hay registros que cumplan la condición");

        click(part("code_filter"));
        type("OF");  // replaces the selected text
        press(Qt::Key_Tab);
        press(Qt::Key_F2);
        EXPECT_TRUE(part("program_name").isVisible());
        // By now the pending "OF" has been applied: OFICINA is the one row left, and the message
        // about the empty list is gone.
        EXPECT_EQ(rows_shown(), 1);
        EXPECT_EQ(text_of("message_panel"), "");

        click(part("code_filter"));
        // "CAJA" would match the other two rows, but confirming at once takes the current row of
        // the list as it stands, so OFICINA comes back.
        type("CAJA");
        click(part("confirm"));
    });
    EXPECT_EQ(desk.choose_workstation(), "OFICINA   ");
}

TEST_F(ListWindowTest, KeysScrollingAndHeadersMoveLoadAndSort) {
    in_window("CW34", [] {
        // Rows arrive 11 at a time. Scrolling to the bottom loads the next 11 and leaves the
        // current row at branch 1.
        EXPECT_EQ(rows_shown(), 11);
        ASSERT_GT(list().verticalScrollBar()->maximum(), 0);
        list().verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
        EXPECT_EQ(rows_shown(), 22);
        EXPECT_EQ(current_key(), "1");

        click(part("name_filter"));  // the keys act from the boxes too
        // Each move starts where the last one ended, so the order of the table matters. F4 leaves
        // the row at 3, and Ctrl+End goes to 60 although 22 rows were loaded before.
        const std::tuple<Qt::Key, Qt::KeyboardModifier, const char*> moves[] = {
            {Qt::Key_F8, Qt::NoModifier, "2"},       {Qt::Key_PageDown, Qt::ControlModifier, "3"},
            {Qt::Key_F4, Qt::NoModifier, "3"},       {Qt::Key_End, Qt::ControlModifier, "60"},
            {Qt::Key_F7, Qt::NoModifier, "59"},      {Qt::Key_PageUp, Qt::ControlModifier, "58"},
            {Qt::Key_Home, Qt::ControlModifier, "1"}};
        for (const auto& [key, modifier, expected] : moves) {
            press(key, modifier);
            EXPECT_EQ(current_key(), expected);
        }
        // The second click on the same header turns the order round. All 60 rows are loaded by
        // now, so 60 comes out on top.
        click(*list().horizontalHeader()->viewport(), {15, 8});
        click(*list().horizontalHeader()->viewport(), {15, 8});
        EXPECT_EQ(current_key(), "60");
        // F5 starts again with the first load, branches 1 to 11, and keeps the descending order,
        // so the top row is 11 and not 60.
        press(Qt::Key_F5);
        EXPECT_EQ(current_key(), "11");
        // Row 2 of 11, 10, 9 is branch 9. The newly loaded rows have higher codes and sort above
        // it, so the selection has to follow the branch and not the row number.
        click(*list().viewport(), cell(2, 1));  // the rows that this loads go in above it
        EXPECT_EQ(list().selectionModel()->selectedRows().value(0).data(), "9");
        press(Qt::Key_C, Qt::AltModifier);
    });
    EXPECT_EQ(wselsucu(desktop, 5), 9);
}

TEST_F(ListWindowTest, TheStripBesideTheRowsMarksTheCurrentRowAndSetsTheHeightOfAll) {
    // How many colours the strip shows beside each row: a plain strip has one.
    const auto colours_beside_rows = [] {
        QHeaderView& strip = *list().verticalHeader();
        const QImage image = strip.viewport()->grab().toImage();
        std::vector<int> counts;
        for (int row = 0; row < rows_shown(); ++row) {
            std::set<QRgb> colours;
            const int top = strip.sectionViewportPosition(row);
            for (int y = top; y < top + strip.sectionSize(row); ++y) {
                for (int x = 0; x < strip.width(); ++x) {
                    // The grabbed image is in device pixels, so the logical point is scaled by the
                    // pixel ratio; on a dense screen the loop would otherwise read the wrong rows.
                    colours.insert(image.pixel(QPoint(x, y) * image.devicePixelRatio()));
                }
            }
            counts.push_back(static_cast<int>(colours.size()));
        }
        return counts;
    };
    in_window("CW441", [&] {
        press(Qt::Key_Down);
        // Exact colours and the shape of the mark are left open: one colour means no mark, more
        // than one means a mark.
        EXPECT_THAT(colours_beside_rows(), ElementsAre(1, Gt(1), 1));
        press(Qt::Key_Down);
        EXPECT_THAT(colours_beside_rows(), ElementsAre(1, 1, Gt(1)));
        // Dragging the border of row 0 must change row 2 as well, as one height serves the whole
        // list.
        list().verticalHeader()->resizeSection(0, 40);
        EXPECT_EQ(list().rowHeight(2), 40);
        press(Qt::Key_Escape);
    });
    static_cast<void>(wselpues(desktop, "OFI"));
}

TEST_F(ListWindowTest, BranchBoxesTakeDigitsCapitalsAndTheCalculatorsResult) {
    in_window("CW34", [] {
        EXPECT_EQ(help_title(), "Código de sucursal");
        press(Qt::Key_Right);
        EXPECT_EQ(help_title(), "Seleccionar Sucursal");
        click(part("name_filter"));
        type("peñ");
        EXPECT_EQ(text_of("name_filter"), "PEÑ");
        click(part("code_filter"));
        // The x is refused, so the box holds 12 when the right click opens the calculator on it.
        type("1x2");
        right_click(part("code_filter"));
        EXPECT_EQ(text_of("code_filter"), "48");
        // Deleting the 8 of 48 and typing 9 makes 49, which shows that the calculator's result can
        // be edited like typed digits.
        press(Qt::Key_Backspace);
        type("9");
        click(part("name_filter"));
        type("pe");
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
    });
    in_window("calculator", [] {
        // 12 * 400 = 4800 does not fit the box, so the message queued below appears. The
        // calculator stays open with 4800, and dividing by 100 gives 48, which fits.
        type("*400");
        press(Qt::Key_Return);
        type("/100");
        press(Qt::Key_Return);
    });
    in_box("El resultado no cabe en el campo");
    EXPECT_EQ(wselsucu(desktop, 0), 49);
}

TEST_F(ListWindowTest, AgregarReloadsAndAPanelOverTheSamePanelHasAChoiceOfItsOwn) {
    in_window("CW441", [] {
        press(Qt::Key_Down);
        // F6 opens the workstation screen and returns when that closes. The row added there is the
        // fourth.
        press(Qt::Key_F6);
        EXPECT_EQ(rows_shown(), 4);
        EXPECT_EQ(text_of("mode_panel"), "");
        press(Qt::Key_Return);
    });
    // The select button opens a second CW441 over the first, handled by the last step. Its choice,
    // OFICINA, goes to this screen alone.
    in_window("CT139", [this] {
        click(part("select"));
        EXPECT_EQ(text_of("LogiWkSt"), "OFICINA");
        store.write("INSERT INTO LOGIN (LogiWkSt) VALUES ('ALTILLO')"_sql);
        press(Qt::Key_Escape);
    });
    in_window("CW441", [] {
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Return);
    });
    // ALTILLO sorts first and is the current row after the reload. Neither the inner choice nor
    // the earlier move to CAJA2 shows in the outer result.
    EXPECT_EQ(wselpues(desktop, "OFI"), "ALTILLO   ");
}

TEST_F(ListWindowTest, ADatabaseFailureClosesThePanelAndReachesItsCaller) {
    in_window("CW441", [this] {
        // Without its table the reload by F5 fails inside an event handler. The error has to close
        // the panel and come out of the call that opened it.
        sql("DROP TABLE LOGIN");
        press(Qt::Key_F5);
    });
    EXPECT_THROW(static_cast<void>(desk.choose_workstation()), FatalError);
}

TEST_F(ListWindowTest, AStopClosesEveryWindowAndOverwritesNothing) {
    folder.put("Listado.XLS", "mine");
    // The menu is worked by keys here and the panel is not closed by the step, because the stop
    // has to close it.
    in_window("CW441", [] { right_click(*list().horizontalHeader()->viewport()); });
    in_window("gridmenu", [] {
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    });
    // Confirming without typing accepts the proposed name, Listado.XLS. That file exists, so a
    // question opens, and the stop arrives while four windows are nested.
    in_window("CW1127", [] { click(part("confirm")); });
    in_window("message_box", [this] { desktop.frame.request_stop(); });
    EXPECT_EQ(wselpues(desktop, "OFI"), "OFI");
    EXPECT_EQ(files.read("Listado.XLS"), "mine");
}

TEST_F(ListWindowTest, ExportWritesTheWholeListOrSaysThatItCouldNot) {
    from_grid_menu("CW34", 1);
    in_window("CW1127", [] {
        // The name is typed without an ending and the file comes out as todas.XLS. Tab on the
        // format, the last field, confirms.
        type("todas");
        press(Qt::Key_Return);
        press(Qt::Key_Down);  // XL5
        press(Qt::Key_Tab);
    });
    // Exporting is no choice, so the branch passed in comes back.
    EXPECT_EQ(wselsucu(desktop, 5), 5);
    const auto sheet = run_command("ssconvert -T Gnumeric_stf:stf_csv " +
                                   (folder.path() / "todas.XLS").string() + " fd://1");
    EXPECT_THAT(sheet.output, HasSubstr("Cód.,\"Nombre Sucursal\"\n1,\"PEÑAROL 1\"\n"));
    // Branch 60 lies far beyond the 11 rows loaded on opening, so the export cannot have stopped
    // at what the window held.
    EXPECT_THAT(sheet.output, HasSubstr("60,\"PEÑAROL 60\"\n"));

    from_grid_menu("CW34", 1);
    in_window("CW1127", [] {
        // The folder "no" does not exist, so the file cannot be created and the reason has to end
        // the message.
        type("no/existe");
        click(part("confirm"));
    });
    in_box(AllOf(StartsWith("No se pudo escribir el archivo "), EndsWith(": no existe")));
    EXPECT_EQ(wselsucu(desktop, 5), 5);
}

TEST_F(ListWindowTest, PrintsThroughThePrintDialog) {
    for (const std::string file : {"lista.pdf", "no/existe.pdf"}) {
        from_grid_menu("CW441", 0);
        in_window("print_dialog", [this, file] {
            auto& dialog = dynamic_cast<QPrintDialog&>(window());
            // An output file name makes Qt print to a file, so no printer is needed. The second
            // round names a folder that does not exist and must end in the message.
            dialog.printer()->setOutputFileName((folder.path() / file).c_str());
            dialog.done(QDialog::Accepted);
        });
        if (file != "lista.pdf") {
            in_box("No se pudo imprimir el listado");
        }
        EXPECT_EQ(wselpues(desktop, "OFI"), "OFI");
    }
    EXPECT_THAT(readstringfromfile(files, "lista.pdf"), StartsWith("%PDF"));
}

TEST_F(ListWindowTest, WithoutASpreadsheetProgramTheOperatorLearnsWhereTheFileIs) {
    from_grid_menu("CW441", 2);
    in_window("message_box", [] {
        // What is left after removing the fixed words is the path of the file, which the test
        // needs to read it and clear it away.
        const QString file = window().property("text").toString().remove("No se pudo abrir la planilla ");
        EXPECT_THAT(run_command("ssconvert -T Gnumeric_stf:stf_csv " + file.toStdString() + " fd://1").output,
                    HasSubstr("CAJA2,=Depósito\n"));
        // rmdir removes nothing but an empty folder, so this also shows that the file had a folder
        // to itself.
        EXPECT_TRUE(QFile::remove(file) && QDir().rmdir(QFileInfo(file).path()));
        press(Qt::Key_Return);
    });
    EXPECT_EQ(wselpues(desktop, "OFI"), "OFI");
}

using ExportWindowTest = WindowTest;

TEST_F(ExportWindowTest, AnExistingFileNeedsConsentAndItsLongNameIsNotCut) {
    // With its ending the name alone has 42 characters, more than the 40 blanks that a cancelled
    // choice returns.
    const std::string name(38, 'n');
    const std::string full_name = folder.put(name + ".RTF", "old").string();
    in_window("CW1127", [&] {
        EXPECT_FALSE(part("format").isEnabled());
        type(name.c_str());
        // The first Alt+C is answered with "No", which leaves the window open with the full path
        // in the box. The second gets "Sí" and closes it.
        press(Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(text_of("file"), full_name);
        press(Qt::Key_C, Qt::AltModifier);
    });
    in_box("El archivo " + full_name + " ya existe, ¿ desea sobreescribirlo ?", "No");
    in_box(HasSubstr(full_name), "Sí");
    const ExportChoice choice = wexpxls(desktop, "RTF");
    EXPECT_EQ(choice.file_name, full_name);
    EXPECT_EQ(choice.format, "RTF");
}

TEST_F(ExportWindowTest, SeleccionarServesTheFileBoxOnlyAndClosingChoosesNothing) {
    in_window("CW1127", [this] {
        // F4 in the file box opens the file dialog, served by the step below. Once Tab has moved
        // to the format, neither F4 nor the button may open it again, as no second step is queued.
        press(Qt::Key_F4);
        EXPECT_EQ(text_of("file"), (folder.path() / "nuevo.txt").string());
        press(Qt::Key_Tab);
        press(Qt::Key_F4);
        click(part("select"));
        press(Qt::Key_Escape);
    });
    in_window("file_dialog", [] {
        part<QLineEdit>("fileNameEdit").setText("nuevo.txt");
        dynamic_cast<QDialog&>(window()).accept();
    });
    const ExportChoice choice = wexpxls(desktop);
    // Closing drops the path that was already in the box: the name comes back as 40 blanks and the
    // format empty.
    EXPECT_EQ(choice.file_name, std::string(40, ' '));
    EXPECT_EQ(choice.format, "");
}

}  // namespace
}  // namespace demonio
