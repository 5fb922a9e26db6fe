#include "desktop/list_window.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>

#include "base/text.h"
#include "desktop/boxes.h"
#include "desktop/frame.h"
#include "desktop/grid_menu.h"
#include "desktop/list_grid.h"
#include "desktop/maintenance_window.h"
#include "desktop/qt_text.h"
#include "desktop/screen.h"
#include "refdata/company.h"
#include "screens/branches/branch_list.h"
#include "screens/workstations/workstation_list.h"

namespace demonio {
namespace {

class ListWindow final : public Screen {
public:
    /// `add_target` is the maintenance screen that "Agregar" opens.
    ListWindow(Desktop desktop, const char* form_class, const ListDefinition& definition, Action add_target)
        : Screen(desktop, {form_class, definition.caption, definition.program_name, "lapiz.ico",
                           "sellist.bmp", definition.help_topic, QSize(640, 349)}),
          definition_(definition),
          add_target_(std::move(add_target)),
          panel_(desktop.context, definition, [desktop] { return desktop.frame.message(); }),
          grid_(new ListGrid(panel_, definition, [this](const Action& action) { change(action); })) {
        add_body();
        add_commands();
    }
    // The grid looks at the panel for as long as it lives.
    ~ListWindow() override { delete grid_; }

    /// The key confirmed, if any.
    std::optional<std::string> choose() {
        set_title(pgetnemp(desktop_.context));
        desktop_.frame.set_mode("");
        change([this] { panel_.reload(); });
        grid_->setFocus();
        run();
        return chosen_;
    }

private:
    void add_body() {
        auto* filters = new QHBoxLayout;
        add_filter(*filters, ListField::key, "code_filter");
        filters->addSpacing(10);
        add_filter(*filters, ListField::description, "name_filter");
        filters->addStretch();
        auto* layout = new QVBoxLayout(body());
        layout->setContentsMargins({});
        layout->setSpacing(8);
        layout->addLayout(filters);
        layout->addWidget(grid_);
        setTabOrder(filters_[0], filters_[1]);
        setTabOrder(filters_[1], grid_);
        connect(grid_, &ListGrid::doubleClicked, this, &ListWindow::confirm);

        QHeaderView* header = grid_->horizontalHeader();
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
            const GridRows rows{definition_.caption, [this] { return whole_list(); }};
            guarded([&] { gridmenu(desktop_, rows, header->mapToGlobal(at)); });
        });
    }

    void add_filter(QBoxLayout& row, ListField field, const char* name) {
        const ListColumn& column = definition_.column(field);
        const auto letters = column.kind == ListColumn::Kind::capitals ? TextBox::Letters::capitals
                                                                       : TextBox::Letters::as_typed;
        TextBox* box = column.kind == ListColumn::Kind::number
                           ? new NumberBox(desktop_.frame, name, column.width)
                           : new TextBox(name, column.width, letters);
        connect(box, &TextBox::textChanged, this,
                [this, field, box] { panel_.type_filter(field, box->value()); });
        row.addWidget(new QLabel(qt(column.filter_label)));
        row.addWidget(box);
        filters_[static_cast<int>(field)] = box;
    }

    void add_commands() {
        const auto changing = [this](Action action) {
            return [this, action = std::move(action)] { change(action); };
        };
        const Action confirm = [this] { this->confirm(); };
        const Action close = [this] { reject(); };
        const Action reload = changing([this] { panel_.reload(); });
        const Action add = changing([this] {
            add_target_();
            desktop_.frame.set_mode("");
            panel_.reload();
        });
        add_menus({{"Confirmar", confirm, {Qt::ALT | Qt::Key_C}},
                   {"Cerrar", close},
                   {"Renovar", reload, {Qt::Key_F5}},
                   program_name_command(),
                   {"Agregar", add, {Qt::Key_F6}}},
                  {.first = changing([this] { panel_.go_to(0); }),
                   .previous = changing([this] { panel_.go_to(panel_.current() - 1); }),
                   .next = changing([this] { panel_.go_to(panel_.current() + 1); }),
                   .last = changing([this] { panel_.go_to_last(); })});
        bind(Qt::Key_Return, [this] { grid_->hasFocus() ? this->confirm() : void(focusNextChild()); });
        add_side_button("add", "Agregar.bmp", "Ingresar Datos", add);
        add_side_button("confirm", "Confirma.bmp", "Confirmar el Item Seleccionado", confirm);
        add_side_button("close", "Cerrar.bmp", "Vuelve al Dialogo Anterior", close);
        add_side_button("reload", "Renovar.bmp", "Refrescar Pantalla", reload);
        add_help_button("Ayuda sobre este Dialogo");
    }

    void change(const Action& action) {
        guarded(action);
        grid_->refresh();
    }

    /// What leaves the program is the whole list, however little of it has been scrolled through.
    ExportTable whole_list() {
        panel_.load_all();
        grid_->refresh();
        ExportTable table;
        for (const ListColumn& column : definition_.columns) {
            table.columns.push_back({trim(column.header), column.kind == ListColumn::Kind::number,
                                     static_cast<std::size_t>(column.width)});
        }
        for (const ListRow& row : panel_.rows()) {
            table.rows.push_back({row.key, row.description});
        }
        return table;
    }

    void confirm() {
        chosen_ = panel_.current_key();
        accept();
    }

    void toggle_program_name() override {
        Screen::toggle_program_name();
        change([this] { panel_.reload_if_pending(); });
    }

    [[nodiscard]] int help_topic_in_focus() const override {
        const QModelIndex cell = grid_->currentIndex();
        return focusWidget() == grid_ && cell.isValid() ? definition_.columns[cell.column()].help_topic
                                                        : definition_.help_topic;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A menu or another window borrows the focus; that is neither leaving nor entering.
        const auto* focus = dynamic_cast<QFocusEvent*>(event);
        if (focus != nullptr && focus->reason() != Qt::ActiveWindowFocusReason &&
            focus->reason() != Qt::PopupFocusReason && isVisible()) {
            if (focus->gotFocus() && watched == grid_) {
                change([this] { panel_.reload_if_pending(); });
            } else if (event->type() == QEvent::FocusOut &&
                       (watched == filters_[0] || watched == filters_[1])) {
                panel_.leave_filter(watched == filters_[0] ? ListField::key : ListField::description);
            }
        }
        return Screen::eventFilter(watched, event);
    }

    const ListDefinition& definition_;
    Action add_target_;
    ListPanel panel_;
    ListGrid* grid_;
    std::array<TextBox*, 2> filters_{};
    std::optional<std::string> chosen_;
};

}  // namespace

std::string wselpues(Desktop desktop, const std::string& workstation) {
    const auto add_target = [desktop] { tlogin(desktop); };
    return ListWindow(desktop, "CW441", workstation_list, add_target).choose().value_or(workstation);
}

int wselsucu(Desktop desktop, int branch) {
    const auto add_target = [desktop] { tsucurs(desktop, 0, Mode::INS); };
    const auto chosen = ListWindow(desktop, "CW34", branch_list, add_target).choose();
    return chosen ? static_cast<int>(leading_integer(*chosen)) : branch;
}

}  // namespace demonio
