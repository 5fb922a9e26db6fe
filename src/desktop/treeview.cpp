#include "desktop/treeview.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

namespace demonio {
namespace {

/// The name under which `images` has, or now gets, an image for `icono`.
QString image_name(ImageList& images, const QString& icono) {
    if (images.contains(icono)) {
        return icono;
    }
    const auto below = images.find(icono.section('.', 0, 0));
    const auto above = images.find(icono.section('.', 1));
    if (below == images.end() || above == images.end()) {
        return "none";
    }
    constexpr int sharp_at_double_scale = 32;
    QPixmap picture = below->second.pixmap(sharp_at_double_scale);
    QPainter painter(&picture);
    above->second.paint(&painter, QRect(QPoint(), picture.deviceIndependentSize().toSize()));
    painter.end();
    images.emplace(icono, picture);
    return icono;
}

bool is_within(const QTreeWidgetItem* item, const QTreeWidgetItem* top) {
    while (item != nullptr && item != top) {
        item = item->parent();
    }
    return item != nullptr;
}

}  // namespace

struct treeview::Node : QTreeWidgetItem {
    int index = 0;
    QString image;
    QString tag;
    bool checked = false;
};

/// The control, which passes its keys, clicks and drops on to the container.
class treeview::Tree : public QTreeWidget {
public:
    explicit Tree(treeview& owner) : owner_(owner) {}

private:
    void keyPressEvent(QKeyEvent* event) override {
        owner_.lastbutton_ = Qt::LeftButton;
        const QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        if (currentItem() != before && currentItem() != nullptr) {
            owner_.on_clicked(currentItem());
        }
        // Qt itself would pass on only the keys that the tree has no use for.
        if (QWidget* parent = owner_.parentWidget()) {
            QCoreApplication::sendEvent(parent, event);
        }
        event->accept();
    }

    void mousePressEvent(QMouseEvent* event) override {
        owner_.pointed_.lastclick = itemAt(event->position().toPoint());
        owner_.lastbutton_ = event->button();
        QTreeWidget::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeWidget::mouseDoubleClickEvent(event);
        owner_.nodedblclick();
    }

    void startDrag(Qt::DropActions /*actions*/) override { owner_.start_drag(); }

    void dragEnterEvent(QDragEnterEvent* event) override { follow(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { follow(*event); }
    void dragLeaveEvent(QDragLeaveEvent* /*event*/) override { owner_.highlight(currentItem()); }

    void dropEvent(QDropEvent* event) override {
        if (follow(*event)) {
            owner_.pointed_.dropnode = owner_.pointed_.highlight;
            owner_.timer1_.stop();
            owner_.dropdata_ = event->mimeData()->text();
            owner_.drop();
        }
    }

    /// Accepts a drag of text and highlights the node on which it would land.
    bool follow(QDropEvent& event) {
        event.setAccepted(owner_.dnddest() && event.mimeData()->hasText());
        if (event.isAccepted()) {
            event.setDropAction(Qt::CopyAction);
            QTreeWidgetItem* under_pointer = itemAt(event.position().toPoint());
            owner_.highlight(under_pointer != nullptr ? under_pointer : currentItem());
        }
        return event.isAccepted();
    }

    treeview& owner_;
};

treeview::treeview(QWidget* parent, ImageList* images)
    : QWidget(parent), images_(images), tree_(new Tree(*this)) {
    tree_->setObjectName("tree");
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(tree_);
    setFocusProxy(tree_);

    connect(tree_, &QTreeWidget::itemPressed, this, &treeview::on_clicked);
    connect(tree_, &QTreeWidget::itemCollapsed, this, &treeview::on_collapsed);
    connect(tree_, &QTreeWidget::itemChanged, this, &treeview::on_changed);
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        pointed_.expanded = item;
        open();
    });
    connect(&timer1_, &QTimer::timeout, this, &treeview::on_tick);
    Init();
}

void treeview::Init() {
    replications_ = 0;
    pointed_.selected = nullptr;
    pointed_.lastclick = nullptr;
    lastbutton_ = Qt::LeftButton;
    setdragdrop(false, false);
    timer1_.stop();
    autocheck = false;
}

int treeview::add(int padre, const QString& /*clave*/, const QString& texto, const QString& icono,
                  const QString& extra, bool bold) {
    QTreeWidgetItem* parent = padre == 0 ? tree_->invisibleRootItem() : find_node(padre, "add");
    if (parent == nullptr) {
        return 0;
    }
    Node* added = nodes_.emplace_back(new Node);
    added->index = count();
    added->tag = extra;
    added->image = images_ != nullptr ? image_name(*images_, icono) : icono;
    if (images_ != nullptr && images_->contains(added->image)) {
        added->setIcon(0, images_->at(added->image));
    }
    added->setText(0, texto);
    added->setFlags(added->flags() | Qt::ItemIsEditable);
    QFont font = tree_->font();
    font.setBold(bold);
    added->setFont(0, font);
    set_mark(added, false);
    parent->addChild(added);
    return added->index;
}

int treeview::replicate(int origen, int destino, const QString& raiz, int /*ind*/) {
    ++replications_;
    pila1_.empty();
    pila2_.empty();
    if (find_node(origen, "replicate") == nullptr ||
        (destino != 0 && find_node(destino, "replicate") == nullptr)) {
        return 0;
    }
    const int last_original = count();
    const int top = raiz == "S" ? add_copy(origen, destino) : destino;
    pila1_.push(origen);
    pila2_.push(top);
    while (!pila1_.isempty()) {
        const Node* source = nodes_[pila1_.pop() - 1];
        const int copy = pila2_.pop();
        for (int position = 0; position < source->childCount(); ++position) {
            // A copy made inside its own source must not be copied again, without end.
            if (const int child = index_of(source->child(position)); child <= last_original) {
                pila1_.push(child);
                pila2_.push(add_copy(child, copy));
            }
        }
    }
    return top;
}

void treeview::remove(int index) {
    const Node* removed = find_node(index, "remove");
    if (removed == nullptr) {
        return;
    }
    for (QTreeWidgetItem** pointer : {&pointed_.selected, &pointed_.lastclick, &pointed_.expanded,
                                      &pointed_.highlight, &pointed_.dropnode}) {
        if (is_within(*pointer, removed)) {
            *pointer = nullptr;
        }
    }
    std::erase_if(nodes_, [&](const Node* each) { return is_within(each, removed); });
    for (int position = 0; position < count(); ++position) {
        nodes_[position]->index = position + 1;
    }
    delete removed;
}

void treeview::clear() {
    pointed_ = {};
    nodes_.clear();
    tree_->clear();
    replications_ = 0;
}

QTreeWidgetItem* treeview::node(int index) {
    return find_node(index, "node");
}

int treeview::nparent(int index) {
    const Node* found = find_node(index, "nparent");
    return found != nullptr ? index_of(found->parent()) : 0;
}

int treeview::children(int index) {
    const Node* found = find_node(index, "children");
    return found != nullptr ? found->childCount() : 0;
}

int treeview::firstchild(int index) {
    const Node* found = find_node(index, "firstchild");
    return found != nullptr ? index_of(found->child(0)) : 0;
}

QString treeview::getnodetext(int index) {
    const Node* found = find_node(index, "getnodetext");
    return found != nullptr ? found->text(0) : QString();
}

void treeview::setnodetext(int index, const QString& text) {
    if (Node* found = find_node(index, "setnodetext")) {
        found->setText(0, text);
    }
}

QString treeview::getnodeimage(int index) {
    const Node* found = find_node(index, "getnodeimage");
    return found != nullptr ? found->image : QString();
}

QString treeview::extra(int index) {
    const Node* found = index == 0 ? nullptr : find_node(index, "extra");
    return found != nullptr ? found->tag : QString();
}

void treeview::setextra(int index, const QString& value) {
    if (Node* found = find_node(index, "setextra")) {
        found->tag = value;
    }
}

void treeview::expand(int index) {
    if (Node* found = find_node(index, "expand")) {
        found->setExpanded(true);
    }
}

void treeview::collapse(int index) {
    if (Node* found = find_node(index, "collapse")) {
        found->setExpanded(false);
    }
}

void treeview::go_to(int index) {
    if (const Node* found = find_node(index, "goto")) {
        tree_->scrollToItem(found);
    }
}

void treeview::set_checkboxes(bool shown) {
    checkboxes_ = shown;
    for (Node* each : nodes_) {
        set_mark(each, each->checked);
    }
}

bool treeview::ischecked(int index) {
    const Node* found = find_node(index, "ischecked");
    return found != nullptr && found->checked;
}

void treeview::check(int indice, bool checked, bool propagarabajo, bool propagararriba) {
    Node* found = find_node(indice, "check");
    if (found == nullptr) {
        return;
    }
    set_mark(found, checked);
    if (propagarabajo) {
        for (int position = 0; position < found->childCount(); ++position) {
            check(index_of(found->child(position)), checked, true, false);
        }
    }
    if (propagararriba && !checked) {
        for (QTreeWidgetItem* above = found->parent(); above != nullptr; above = above->parent()) {
            set_mark(above, false);
        }
    }
}

void treeview::setdragdrop(bool origen, bool destino) {
    tree_->setDragEnabled(origen);
    tree_->setAcceptDrops(destino);
}

bool treeview::dndsource() const {
    return tree_->dragEnabled();
}

bool treeview::dnddest() const {
    return tree_->acceptDrops();
}

void treeview::start_drag() {
    auto* text = new QMimeData;
    text->setText(extra(lastclicked()));
    auto* drag = new QDrag(tree_);
    drag->setMimeData(text);
    drag->exec(Qt::CopyAction);
    highlight(tree_->currentItem());
    timer1_.stop();
}

void treeview::set_width(int width) {
    resize(width, height());
    tree_->resize(size());
    Refresh();
}

void treeview::set_height(int height) {
    resize(width(), height);
    tree_->resize(size());
    Refresh();
}

void treeview::Error(const QString& method, const QString& text) {
    QMessageBox::warning(this, "ORV", "orv.treeview." + method + " -> " + text);
}

int treeview::index_of(const QTreeWidgetItem* item) {
    return item != nullptr ? static_cast<const Node*>(item)->index : 0;
}

treeview::Node* treeview::find_node(int index, const char* method) {
    if (index < 1 || index > count()) {
        Error(method, QString("No existe el nodo %1").arg(index));
        return nullptr;
    }
    return nodes_[index - 1];
}

int treeview::add_copy(int original, int padre) {
    return add(padre, {}, getnodetext(original), getnodeimage(original), extra(original));
}

void treeview::set_mark(QTreeWidgetItem* item, bool checked) {
    static_cast<Node*>(item)->checked = checked;
    const QVariant box = checked ? Qt::Checked : Qt::Unchecked;
    item->setData(0, Qt::CheckStateRole, checkboxes_ ? box : QVariant());
}

void treeview::highlight(QTreeWidgetItem* item) {
    if (pointed_.highlight != nullptr) {
        pointed_.highlight->setBackground(0, {});
    }
    pointed_.highlight = item;
    if (item != nullptr) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlphaF(0.3F);
        item->setBackground(0, tint);
    }
}

void treeview::on_clicked(QTreeWidgetItem* item) {
    highlight(item);
    pointed_.selected = item;
    if (lastbutton_ == Qt::LeftButton) {
        nodeclick();
    } else if (lastbutton_ == Qt::RightButton) {
        noderightclick();
    }
}

void treeview::on_collapsed(QTreeWidgetItem* item) {
    // A selection that would be hidden moves up to the node that hides it.
    if (is_within(tree_->currentItem(), item)) {
        tree_->setCurrentItem(item);
        highlight(item);
        pointed_.selected = item;
        nodeclick();
    }
}

void treeview::on_changed(QTreeWidgetItem* item) {
    // Only the operator can make the box differ from the mark.
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (checkboxes_ && ticked != ischecked(index_of(item))) {
        pointed_.lastclick = item;
        check(index_of(item), ticked, autocheck, autocheck);
        nodecheck();
    }
}

void treeview::on_tick() {
    if (timer1_.interval() > 0) {
        tree_->verticalScrollBar()->triggerAction(scrolldir == -1 ? QAbstractSlider::SliderSingleStepSub
                                                                  : QAbstractSlider::SliderSingleStepAdd);
    }
}

}  // namespace demonio
