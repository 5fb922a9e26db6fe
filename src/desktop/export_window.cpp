#include "desktop/export_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>

#include "base/text.h"
#include "desktop/boxes.h"
#include "desktop/frame.h"
#include "desktop/qt_text.h"
#include "desktop/screen.h"
#include "screens/export_panel.h"

namespace demonio {
namespace {

constexpr int name_width = 40;

class ExportWindow final : public Screen {
public:
    ExportWindow(Desktop desktop, const std::string& format)
        : Screen(desktop, {"CW1127", "Exportación a un archivo", "WExpXLS", "adv.ico", "confgra.bmp", 263271,
                           QSize(520, 200)}),
          offer_(export_offer(format)),
          choice_{std::string(name_width, ' '), format} {
        add_body();
        add_commands();
        file_->setFocus();
    }

    [[nodiscard]] const ExportChoice& choice() const { return choice_; }

private:
    void add_body() {
        format_->setObjectName("format");
        for (const auto& [code, text] : offer_.formats) {
            format_->addItem(qt(text), qt(code));
        }
        format_->setCurrentIndex(format_->findData(qt(offer_.selected)));
        format_->setEnabled(!offer_.locked);

        file_->setMaximumWidth(QWIDGETSIZE_MAX);
        auto* file_row = new QHBoxLayout;
        file_row->addWidget(file_, 1);
        file_row->addWidget(new_button("select", "elegir.bmp", "Seleccionar", [this] { select_file(); }));
        auto* layout = new QVBoxLayout(body());
        layout->setContentsMargins({});
        layout->setSpacing(4);
        layout->addWidget(new QLabel("Ingrese el nombre completo del archivo"));
        layout->addLayout(file_row);
        layout->addSpacing(10);
        layout->addWidget(new QLabel("Formato de exportación"));
        layout->addWidget(format_);
        layout->addStretch();
        setTabOrder(file_, format_);
        connect(file_, &TextBox::textEdited, this,
                [this](const QString& text) { file_->setMaxLength(std::max<int>(name_width, text.size())); });
    }

    void add_commands() {
        const Action confirm = [this] { this->confirm(); };
        const Action close = [this] { reject(); };
        add_menus({{"Confirmar", confirm, {Qt::ALT | Qt::Key_C}},
                   {"Cerrar", close},
                   {"Renovar", [this] { update(); }, {Qt::Key_F5}},
                   program_name_command(),
                   {"Seleccionar", [this] { select_file(); }, {Qt::Key_F4}}},
                  {});
        add_side_button("confirm", "Confirma.bmp", "\\<Confirmar", confirm);
        add_side_button("close", "Cerrar.bmp", "Cerrar", close);
        add_help_button("Ayuda");
    }

    bool take_key(QKeyCombination key) override {
        if (focusWidget() == format_ &&
            (key == QKeyCombination(Qt::Key_Tab) || key == QKeyCombination(Qt::Key_Return))) {
            confirm();
            return true;
        }
        return Screen::take_key(key);
    }

    /// The box limits what is typed, but a name that was cut would be that of another file.
    void show_name(std::string_view name) {
        file_->setMaxLength(std::max<int>(name_width, qt(name).size()));
        file_->set_value(name);
    }

    void select_file() {
        if (focusWidget() == file_) {
            show_name(xgetfile(desktop_, offer_.filter_list));
        }
    }

    void confirm() {
        Files& files = desktop_.context.files;
        const std::string code = format_->currentData().toString().toStdString();
        const std::string name = xgetfullname(files, file_->value(), export_extension(code));
        show_name(name);
        if (!files.exists(name) ||
            desktop_.frame.ask("El archivo " + name + " ya existe, ¿ desea sobreescribirlo ?", Answer::yes,
                               "ORV", Frame::Sign::question) == Answer::yes) {
            choice_ = {name, code};
            accept();
        }
    }

    ExportOffer offer_;
    ExportChoice choice_;
    TextBox* file_ = new TextBox("file", name_width);
    QComboBox* format_ = new QComboBox;
};

}  // namespace

ExportChoice wexpxls(Desktop desktop, const std::string& format) {
    ExportWindow window(desktop, format);
    window.run();
    return window.choice();
}

std::string xgetfile(Desktop desktop, std::string_view filter_list) {
    QFileDialog dialog(desktop.frame.top_window(), "Seleccionar",
                       QString::fromStdU16String(desktop.context.files.host_path(".").u16string()));
    dialog.setObjectName("file_dialog");
    dialog.setFileMode(QFileDialog::AnyFile);  // the file need not exist yet
    if (const QStringList filter = qt(filter_list).split(':'); filter.size() == 2) {
        dialog.setNameFilter(QString("%1 (*.%2)").arg(filter[0], filter[1]));
    }
    return desktop.frame.run_modal(dialog)
               ? QDir::toNativeSeparators(dialog.selectedFiles().value(0)).toStdString()
               : "";
}

}  // namespace demonio
