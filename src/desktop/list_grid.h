#pragma once

#include <QTableView>
#include <functional>

#include "screens/list_panel.h"

namespace demonio {

/// The grid of a list panel. It shows the panel's rows, and moves, sorts and loads through the panel.
class ListGrid final : public QTableView {
public:
    /// Runs a change of the panel on the window's behalf, and then calls `refresh`.
    using Changer = std::function<void(const std::function<void()>&)>;

    ListGrid(ListPanel& panel, const ListDefinition& definition, Changer change);

    /// Shows the panel as it is now.
    void refresh();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& cell,
                                                         const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;

    void set_up_headers();
    void set_row_height(int height);
    void load_if_near_end();
    bool drag_header_height(const QMouseEvent& event);

    ListPanel& panel_;
    const ListDefinition& definition_;
    Changer change_;
    Model* model_;
    bool refreshing_ = false;
    bool scrolling_ = false;
    bool dragging_header_ = false;
};

}  // namespace demonio
