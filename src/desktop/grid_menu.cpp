#include "desktop/grid_menu.h"

#include <QDesktopServices>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include "base/text.h"
#include "desktop/export_window.h"
#include "desktop/frame.h"
#include "desktop/qt_text.h"

namespace demonio {
namespace {

QString html_row(const ExportTable& table, const char* tag, const std::vector<std::string>& cells) {
    QString html = "<tr>";
    for (std::size_t column = 0; column < cells.size(); ++column) {
        html += QString("<%1 align='%2'>%3</%1>")
                    .arg(tag, table.columns[column].is_number ? "right" : "left",
                         qt(trim_right(cells[column])).toHtmlEscaped());
    }
    return html + "</tr>";
}

/// The header row is repeated on every page.
QString html_listing(std::string_view title, const ExportTable& table) {
    std::vector<std::string> titles;
    std::ranges::transform(table.columns, std::back_inserter(titles), &ExportColumn::title);
    QString html = "<h3>" + qt(title).toHtmlEscaped() + "</h3><table cellpadding='3'><thead>" +
                   html_row(table, "th", titles) + "</thead>";
    for (const auto& row : table.rows) {
        html += html_row(table, "td", row);
    }
    return html + "</table>";
}

void print(Desktop desktop, const GridRows& rows) {
    QPrinter printer;
    printer.setDocName(qt(rows.title));
    QPrintDialog dialog(&printer, desktop.frame.top_window());
    dialog.setObjectName("print_dialog");
    if (!desktop.frame.run_modal(dialog)) {
        return;
    }
    QTextDocument listing;
    listing.setHtml(html_listing(rows.title, rows.table()));
    listing.print(&printer);
    // A job that could not even begin leaves no error behind, only its file unwritten.
    const QString file = printer.outputFileName();
    if (printer.printerState() == QPrinter::Error || (!file.isEmpty() && !QFile::exists(file))) {
        desktop.frame.tell("No se pudo imprimir el listado");
    }
}

bool write_file(Desktop desktop, const GridRows& rows, const ExportChoice& choice) {
    const auto bytes = export_bytes(rows.table(), choice.format);
    if (!bytes) {
        desktop.frame.tell("La lista no cabe en un archivo de formato " + choice.format);
        return false;
    }
    if (!desktop.context.files.write(choice.file_name, *bytes)) {
        desktop.frame.tell(
            with_failure(desktop.context.files, "No se pudo escribir el archivo " + choice.file_name));
        return false;
    }
    return true;
}

void export_to_file(Desktop desktop, const GridRows& rows) {
    const ExportChoice choice = wexpxls(desktop);
    if (!is_blank(choice.file_name) && write_file(desktop, rows, choice)) {
        desktop.frame.set_message("Lista exportada a " + choice.file_name);
    }
}

void open_in_spreadsheet(Desktop desktop, const GridRows& rows) {
    QTemporaryDir folder;
    if (!folder.isValid()) {
        desktop.frame.tell("No se pudo crear una carpeta temporal");
        return;
    }
    const QString file = folder.filePath("Listado.xls");
    if (!write_file(desktop, rows, {file.toStdString(), "XLS"})) {
        return;
    }
    folder.setAutoRemove(false);  // the other program reads the file when it pleases
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
        desktop.frame.tell("No se pudo abrir la planilla " + file.toStdString());
    }
}

}  // namespace

void gridmenu(Desktop desktop, const GridRows& rows, const QPoint& at) {
    QMenu menu(desktop.frame.top_window());
    menu.setObjectName("gridmenu");
    menu.addAction("Listar por impresora")->setData("PRN");
    menu.addAction("Exportar a un archivo");
    menu.addAction("Abrir en Microsoft Excel")->setData("MSE");
    if (const QAction* chosen = menu.exec(at)) {
        xsubfile(desktop, rows, chosen->data().toString().toStdString());
    }
}

void xsubfile(Desktop desktop, const GridRows& rows, std::string_view mode) {
    if (mode == "PRN") {
        print(desktop, rows);
    } else if (mode == "MSE") {
        open_in_spreadsheet(desktop, rows);
    } else {
        export_to_file(desktop, rows);
    }
}

}  // namespace demonio
