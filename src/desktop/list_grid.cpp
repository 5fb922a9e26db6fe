#include "desktop/list_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "base/text.h"
#include "desktop/qt_text.h"

namespace demonio {
namespace {

/// Lines the cells up with the headers, whose texts stand between blanks.
class PaddedCells final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& /*locale*/) const override {
        return " " + value.toString() + "  ";
    }
};

/// The strip on the left of the rows. It marks the current row, and is the grip for the rows' height, which
/// they all share. It draws no sections: an empty box beside every row would pass for a check box.
class RowMarks final : public QHeaderView {
public:
    RowMarks() : QHeaderView(Qt::Vertical) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int row) const override {
        painter->fillRect(rect, palette().window());
        if (selectionModel() == nullptr || selectionModel()->currentIndex().row() != row) {
            return;
        }
        const double width = std::min(rect.width() - 5, rect.height() / 2);
        const double half_height = width * 0.7;
        const QPointF tip(rect.right() - 1.5, rect.center().y() + 0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().highlight());
        painter->drawPolygon(
            QPolygonF({tip, tip - QPointF(width, half_height), tip - QPointF(width, -half_height)}));
        painter->restore();
    }
};

}  // namespace

class ListGrid::Model final : public QAbstractTableModel {
public:
    explicit Model(ListGrid& grid)
        : QAbstractTableModel(&grid), panel_(grid.panel_), definition_(grid.definition_) {}

    /// Never a reset, which would lose the widths and the scroll position.
    void follow_panel() {
        if (panel_.size() > rows_) {
            beginInsertRows({}, rows_, panel_.size() - 1);
            rows_ = panel_.size();
            endInsertRows();
        } else if (panel_.size() < rows_) {
            beginRemoveRows({}, panel_.size(), rows_ - 1);
            rows_ = panel_.size();
            endRemoveRows();
        }
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& cell, int role) const override {
        if (role == Qt::DisplayRole && cell.row() < panel_.size()) {
            return qt(trim_right(panel_.rows()[cell.row()][static_cast<ListField>(cell.column())]));
        }
        if (role == Qt::TextAlignmentRole &&
            definition_.columns[cell.column()].kind == ListColumn::Kind::number) {
            return (Qt::AlignRight | Qt::AlignVCenter).toInt();
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const bool titled = role == Qt::DisplayRole && orientation == Qt::Horizontal;
        return titled ? qt(definition_.columns[section].header) : QVariant();
    }

private:
    const ListPanel& panel_;
    const ListDefinition& definition_;
    int rows_ = 0;
};

ListGrid::ListGrid(ListPanel& panel, const ListDefinition& definition, Changer change)
    : panel_(panel), definition_(definition), change_(std::move(change)), model_(new Model(*this)) {
    setObjectName("list");
    setModel(model_);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(definition.scrolls_sideways ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    setItemDelegate(new PaddedCells(this));
    set_up_headers();
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &ListGrid::load_if_near_end);
}

void ListGrid::set_up_headers() {
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->viewport()->installEventFilter(this);
    for (int section = 0; section < 2; ++section) {
        const ListColumn& column = definition_.columns[section];
        setColumnWidth(section, fontMetrics().horizontalAdvance(QString(column.width, 'X')) + 40);
    }
    // A click on a header sorts; it does not select the column.
    disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { change_([&] { panel_.sort_by(static_cast<ListField>(section)); }); });

    setVerticalHeader(new RowMarks);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height());
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int /*row*/, int /*before*/, int height) { set_row_height(height); });
}

void ListGrid::refresh() {
    const QScopedValueRollback guard(refreshing_, true);
    model_->follow_panel();
    if (const auto& order = panel_.order()) {
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(static_cast<int>(order->field),
                                             order->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    const QModelIndex current = model_->index(panel_.current(), std::max(currentIndex().column(), 0));
    selectionModel()->setCurrentIndex(current,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!scrolling_) {
        scrollTo(current);
    }
    viewport()->update();
    verticalHeader()->viewport()->update();  // the mark follows the current row
}

void ListGrid::set_row_height(int height) {
    if (height != verticalHeader()->defaultSectionSize()) {
        verticalHeader()->setDefaultSectionSize(height);
        load_if_near_end();
    }
}

void ListGrid::load_if_near_end() {
    const int rows_in_view = viewport()->height() / verticalHeader()->defaultSectionSize();
    const int last_in_view = verticalScrollBar()->sliderPosition() + rows_in_view;
    if (!panel_.all_loaded() && last_in_view + 1 >= panel_.size()) {
        const QScopedValueRollback guard(scrolling_, true);
        setAutoScroll(false);  // the view stays where the operator is taking it
        change_([this] { panel_.load_more(); });
        setAutoScroll(true);
    }
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!refreshing_ && current.isValid() && current.row() != panel_.current()) {
        change_([this, row = current.row()] { panel_.go_to(row); });
    }
}

QItemSelectionModel::SelectionFlags ListGrid::selectionCommand(const QModelIndex& /*cell*/,
                                                               const QEvent* /*event*/) const {
    // Only `refresh` selects, so the row marked is the row that Confirm takes, even when a load has moved it.
    return QItemSelectionModel::NoUpdate;
}

void ListGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown) {
        // The grid alone would stop at the last row loaded.
        const int step = event->key() == Qt::Key_Down ? 1 : definition_.screenful - 1;
        change_([&] { panel_.go_to(panel_.current() + step); });
    } else {
        QTableView::keyPressEvent(event);
    }
}

void ListGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (!event->spontaneous()) {
        // A screenful ends in a partly visible row, so that there is always something to scroll to.
        const QSignalBlocker quiet(verticalHeader());
        updateGeometries();
        verticalHeader()->setDefaultSectionSize(viewport()->height() / definition_.screenful + 1);
        updateGeometries();
    }
}

bool ListGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->isSinglePointEvent()) {
        if (const auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
            return drag_header_height(*mouse);
        }
    }
    return QTableView::eventFilter(watched, event);
}

bool ListGrid::drag_header_height(const QMouseEvent& event) {
    constexpr int grip = 4;
    QHeaderView* header = horizontalHeader();
    const int y = event.position().toPoint().y();
    const bool on_grip = y >= header->height() - grip;
    const bool was_dragging = dragging_header_;
    if (event.type() != QEvent::MouseMove) {
        dragging_header_ =
            on_grip && event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton;
    } else if (dragging_header_) {
        header->setFixedHeight(std::clamp(y, fontMetrics().height(), height() / 2));
        updateGeometries();
    } else if (on_grip) {
        header->viewport()->setCursor(Qt::SplitVCursor);
    } else {
        header->viewport()->unsetCursor();
    }
    return was_dragging || dragging_header_;
}

}  // namespace demonio
