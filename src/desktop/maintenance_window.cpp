#include "desktop/maintenance_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "base/text.h"
#include "desktop/boxes.h"
#include "desktop/frame.h"
#include "desktop/list_window.h"
#include "desktop/qt_text.h"
#include "desktop/screen.h"
#include "refdata/company.h"
#include "screens/branches/branch_screen.h"
#include "screens/screen_header.h"
#include "screens/workstations/workstation_screen.h"

namespace demonio {
namespace {

constexpr std::size_t key_field = MaintenanceScreen::key_field;

/// Opens a list panel on a code, and gives the code that it hands back.
using Chooser = std::string (*)(Desktop desktop, const std::string& code);

std::string choose_branch(Desktop desktop, const std::string& code) {
    return std::to_string(wselsucu(desktop, static_cast<int>(leading_integer(code))));
}

struct MaintenanceLook {
    ScreenLook screen;
    Chooser choose_key;
    Chooser choose_reference = nullptr;
};

constexpr MaintenanceLook workstation_look{
    {"CT139", "Puestos", "TLogin", "trn.ico", "trnchica.bmp", 139, QSize(560, 270)}, wselpues, choose_branch};
constexpr MaintenanceLook branch_look{
    {"CT54", "Sucursal", "TSucurs", "trn.ico", "trns.bmp", 54, QSize(799, 539)}, choose_branch};

/// Shows a MaintenanceScreen, which alone decides where the focus goes: no box takes it by itself.
class MaintenanceWindow final : public Screen {
public:
    MaintenanceWindow(Desktop desktop, const MaintenanceLook& look, MaintenanceDefinition definition,
                      Mode mode = Mode::UPD, int preset_key = 0)
        : Screen(desktop, look.screen),
          look_(look),
          state_(desktop.context, std::move(definition), mode, preset_key, [this] { show_state(); }) {
        add_fields();
        add_commands();
        keep_disabled_boxes_legible();
    }

    /// Puts who works where, and the date, on the banner.
    void add_header(const ScreenHeader& header) {
        auto* panel = new QWidget;
        panel->setObjectName("header");
        panel->setStyleSheet(
            "#header { background: rgba(26, 54, 93, 190); border-radius: 4px } #header QLabel { color: white "
            "}");
        auto* grid = new QGridLayout(panel);
        const auto add = [grid](const char* label, std::string_view text, const char* tooltip) {
            const int place = grid->count();
            auto* value = new QLabel(qt(trim_right(text)));
            value->setObjectName(label);
            value->setTextFormat(Qt::PlainText);
            value->setToolTip(tooltip);
            value->setStyleSheet("QLabel { font-weight: bold; padding-right: 6px }");
            grid->addWidget(new QLabel(label), place / 4, place % 4);
            grid->addWidget(value, place / 4, place % 4 + 1);
            return value;
        };
        add("Usuario", header.UsuaNom, "Nombre de Usuario para ORV");
        add("Sucursal", left(header.SucuNom, 15), "Sucursal Activa");
        add("Puesto", header.workstation, "Nombre de la Estación de Trabajo");
        date_ = add("Fecha", "", "Fecha del Puesto");
        add_to_banner(panel, 90);
    }

    Mode edit(std::string_view title) {
        set_title(title);
        desktop_.frame.set_message("");
        show_state();
        // Opening may have something to say about the row, which must be on the screen by then.
        QTimer::singleShot(0, this, [this] { change([this] { state_.open(); }); });
        run();
        desktop_.frame.set_mode("");
        return state_.mode();
    }

private:
    struct Box {
        QWidget* widget;
        std::function<void(const std::string&)> show;
    };

    void add_fields() {
        constexpr std::size_t longest_label_in_column = 12;
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(14);
        QBoxLayout* row = nullptr;
        for (const Field& field : state_.fields()) {
            if (!field.heading.empty()) {
                auto* heading = new QLabel(qt(field.heading));
                heading->setStyleSheet("text-decoration: underline");
                grid->addWidget(heading, grid->rowCount(), 0, 1, 2);
            }
            if (row == nullptr || !field.label.empty()) {
                row = new QHBoxLayout;
                row->setSpacing(6);
                const int line = grid->rowCount();
                if (demonio::width(field.label) > longest_label_in_column) {
                    row->addWidget(new QLabel(qt(field.label)), 1);
                    grid->addLayout(row, line, 0, 1, 2);
                } else {
                    grid->addWidget(new QLabel(qt(field.label)), line, 0);
                    grid->addLayout(row, line, 1, Qt::AlignLeft);
                }
            }
            add_box(*row, field);
        }
        auto* layout = new QGridLayout(body());
        layout->setContentsMargins({});
        layout->setSpacing(16);
        layout->addLayout(new_move_bar(), 0, 0, Qt::AlignLeft);
        layout->addLayout(grid, 1, 0, Qt::AlignTop);
        layout->setRowStretch(1, 1);
        layout->setColumnStretch(1, 1);
        if (state_.has_picture()) {
            layout->addWidget(new_picture_box(), 1, 1, Qt::AlignTop | Qt::AlignHCenter);
        }
    }

    void add_box(QBoxLayout& row, const Field& field) {
        const std::size_t index = boxes_.size();
        boxes_.push_back(new_box(field, [this, index](std::string_view text) { state_.type(index, text); }));
        QWidget* const box = boxes_.back().widget;
        box->setObjectName(qt(field.column));
        box->setAccessibleName(qt(field.label));
        box->setFocusPolicy(Qt::TabFocus);
        box->setEnabled(state_.takes_typing(index));
        set_help_topic(box, field.help_topic);
        row.addWidget(box);
        if (field.reference) {
            const Action enter_and_prompt = changing([this, index] {
                state_.enter(index);
                prompt();
            });
            referenced_name_ = new TextBox("referenced_name", 25);
            referenced_name_->setEnabled(false);
            row.addWidget(new_button("prompt", "prompt.bmp", "", enter_and_prompt));
            row.addWidget(referenced_name_);
        }
    }

    Box new_box(const Field& field, const std::function<void(std::string_view)>& type) {
        if (field.kind == Field::Kind::tick) {
            auto* box = new QCheckBox;
            connect(box, &QCheckBox::clicked, this, [type](bool ticked) { type(ticked ? "S" : ""); });
            return {box, [box](const std::string& value) { box->setChecked(value == "S"); }};
        }
        if (field.kind == Field::Kind::yes_no) {
            auto* box = new QComboBox;
            box->addItem("Si", "S");
            box->addItem("No", "N");
            connect(box, &QComboBox::activated, this,
                    [type, box] { type(box->currentData().toString().toStdString()); });
            return {box, [box](const std::string& value) { box->setCurrentIndex(box->findData(qt(value))); }};
        }
        const auto letters =
            field.kind == Field::Kind::capitals ? TextBox::Letters::capitals : TextBox::Letters::as_typed;
        TextBox* box = field.kind == Field::Kind::number ? new NumberBox(desktop_.frame, "", field.width)
                                                         : new TextBox("", field.width, letters);
        connect(box, &TextBox::textEdited, this, [type, box] { type(box->value()); });
        return {box, [box](const std::string& value) { box->set_value(value); }};
    }

    QLayout* new_move_bar() {
        auto* bar = new QHBoxLayout;
        bar->setSpacing(4);
        for (QToolButton* button : {
                 new_button("|<", nullptr, "Va al Primer Registro", moving(Move::first)),
                 new_button("<", nullptr, "Va al Registro Anterior", moving(Move::previous)),
                 new_button(">", nullptr, "Va al Siguiente Registro", moving(Move::next)),
                 new_button(">|", nullptr, "Va al Ultimo Registro", moving(Move::last)),
                 new_button("select", "Selecci1.BMP", "Panel de Selección", changing([this] { select(); })),
             }) {
            button->setFixedSize(36, 28);
            bar->addWidget(button);
        }
        return bar;
    }

    QWidget* new_picture_box() {
        picture_ = new QLabel;
        picture_->setObjectName("logo");
        picture_->setFrameShape(QFrame::StyledPanel);
        picture_->setScaledContents(true);
        picture_->setFixedSize(200, 140);
        return picture_;
    }

    void keep_disabled_boxes_legible() {
        QPalette colours = body()->palette();
        for (const auto role : {QPalette::Text, QPalette::ButtonText}) {
            colours.setColor(QPalette::Disabled, role, colours.color(QPalette::Active, role));
        }
        body()->setPalette(colours);
    }

    void add_commands() {
        const Action confirm = changing([this] { state_.confirm(); });
        const Action remove = changing([this] { state_.remove(); });
        const Action close = [this] { reject(); };
        add_menus({{"Confirmar", confirm, {Qt::ALT | Qt::Key_C}},
                   {"Cerrar", close},
                   {"Eliminar", remove},
                   program_name_command()},
                  {moving(Move::first), moving(Move::previous), moving(Move::next), moving(Move::last)},
                  {{"Seleccionar", changing([this] { select(); })}});
        bind(Qt::Key_F4, changing([this] { prompt(); }));

        const bool edits = state_.mode() != Mode::DSP;
        add_side_button("confirm", "Confirma.bmp", "Confirma la Información Ingresada", confirm)
            ->setEnabled(edits);
        add_side_button("close", "Cerrar.bmp", "Vuelve al Dialogo Anterior", close);
        add_side_button("delete", "Eliminar.bmp", "Elimina Información", remove)->setEnabled(edits);
        add_help_button("Ayuda sobre este Dialogo")->setEnabled(edits);
    }

    void select() { state_.select(choose(look_.choose_key, key_field)); }

    void prompt() {
        const std::size_t field = state_.focus();
        if (state_.fields()[field].reference && state_.takes_typing(field)) {
            state_.type(field, choose(look_.choose_reference, field));
        }
    }

    std::string choose(Chooser chooser, std::size_t field) {
        show_state();
        std::string code = chooser(desktop_, state_.value(field));
        desktop_.frame.set_message("");
        return code;
    }

    Action moving(Move move) {
        return changing([this, move] { state_.browse(move); });
    }

    Action changing(Action action) {
        return [this, action = std::move(action)] { change(action); };
    }

    void change(const Action& action, Qt::FocusReason reason = Qt::OtherFocusReason) {
        guarded([&] {
            action();
            show_state();
            show_focus(reason);
            if (state_.closed()) {
                accept();
            }
        });
    }

    void show_state() {
        desktop_.frame.set_mode(mode_text(state_.mode()));
        for (std::size_t field = 0; field < boxes_.size(); ++field) {
            boxes_[field].show(state_.value(field));
        }
        if (referenced_name_ != nullptr) {
            referenced_name_->set_value(state_.referenced_name());
        }
        if (date_ != nullptr) {
            date_->setText(qt(short_date(desktop_.context.clock.today())));
        }
        if (state_.picture() != picture_file_) {
            picture_file_ = state_.picture();
            QPixmap image;  // stays empty when the file is missing or no picture
            image.loadFromData(
                QByteArray::fromStdString(readstringfromfile(desktop_.context.files, picture_file_)));
            picture_->setPixmap(image);
        }
    }

    void show_focus(Qt::FocusReason reason) {
        QWidget* const box = boxes_[state_.focus()].widget;
        box->setFocus(reason);
        if (auto* text = dynamic_cast<TextBox*>(box)) {
            text->selectAll();
        }
    }

    bool focusNextPrevChild(bool next) override {
        change([this, next] { next ? state_.advance() : state_.step_back(); });
        return true;
    }

    /// Arrows that a box has no use for move between the fields, but never confirm.
    bool take_key(QKeyCombination key) override {
        const Field::Kind kind = state_.fields()[state_.focus()].kind;
        const bool up = key.key() == Qt::Key_Up;
        const bool down =
            key.key() == Qt::Key_Down || (key.key() == Qt::Key_Right && kind == Field::Kind::tick);
        if (kind == Field::Kind::yes_no || (!up && !down)) {
            return Screen::take_key(key);
        }
        if (up || state_.focus() + 1 < boxes_.size()) {
            focusNextPrevChild(down);
        }
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const std::size_t field = std::ranges::find(boxes_, watched, &Box::widget) - boxes_.begin();
            if (field < boxes_.size() && field != state_.focus() && state_.takes_typing(field)) {
                change([this, field] { state_.enter(field); }, Qt::MouseFocusReason);
                return state_.focus() != field;
            }
        }
        return Screen::eventFilter(watched, event);
    }

    void toggle_program_name() override {
        if (state_.mode() != Mode::DSP) {
            Screen::toggle_program_name();
        }
    }

    const MaintenanceLook& look_;
    MaintenanceScreen state_;
    std::vector<Box> boxes_;  // one for each field
    TextBox* referenced_name_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* picture_ = nullptr;
    std::string picture_file_;
};

}  // namespace

void tlogin(Desktop desktop) {
    MaintenanceWindow(desktop, workstation_look, workstation_screen()).edit(pgetnemp(desktop.context));
}

Mode tsucurs(Desktop desktop, int branch, Mode mode) {
    const ScreenHeader header = puspusu(desktop.context);
    MaintenanceWindow window(desktop, branch_look, branch_screen(), mode, branch);
    window.add_header(header);
    return window.edit(header.title);
}

}  // namespace demonio
