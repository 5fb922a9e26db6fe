#pragma once

#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <map>
#include <vector>

#include "base/stack.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace demonio {

/// The program's small icons, by name.
using ImageList = std::map<QString, QIcon>;

/// A tree of texts with images, tags and check marks. Nodes count from 1 to `count` in the order in which
/// they were added, so removing one renumbers the later ones; 0 is "no node". A call for a node that does not
/// exist is reported through `Error`, changes nothing, and gives 0, no, or an empty text.
class treeview : public QWidget {
public:
    /// `images` must outlive the tree. Without it, nodes keep their image names and show no image.
    explicit treeview(QWidget* parent = nullptr, ImageList* images = nullptr);
    /// Forgets what was selected and clicked and turns dragging, `autocheck` and the timer off. Nodes stay.
    void Init();

    /// Adds the last child of `padre`, or a top-level node for 0, and gives its index. `clave` is not used.
    /// An unknown `icono` "a.b" becomes a new image of the list, "b" drawn over "a"; any other becomes
    /// "none".
    int add(int padre, const QString& clave, const QString& texto, const QString& icono = {},
            const QString& extra = {}, bool bold = false);
    /// Copies what is below `origen` under `destino`, and with `raiz` "S" `origen` itself as well. Gives the
    /// top of the copy, which otherwise is `destino`. `ind` is not used.
    int replicate(int origen, int destino, const QString& raiz, int ind = 0);
    /// Removes the node with everything below it.
    void remove(int index);
    void clear();

    [[nodiscard]] int count() const { return static_cast<int>(nodes_.size()); }
    [[nodiscard]] int listcount() const { return count(); }
    [[nodiscard]] QTreeWidgetItem* node(int index);
    [[nodiscard]] int nparent(int index);
    [[nodiscard]] int children(int index);
    [[nodiscard]] int firstchild(int index);

    [[nodiscard]] QString getnodetext(int index);
    void setnodetext(int index, const QString& text);
    [[nodiscard]] QString getnodeimage(int index);
    /// The node's tag; empty for node 0.
    [[nodiscard]] QString extra(int index);
    void setextra(int index, const QString& value);

    void expand(int index);
    void collapse(int index);
    /// Opens the node's ancestors and scrolls to it.
    void go_to(int index);

    /// Marks are kept while the boxes are hidden.
    [[nodiscard]] bool checkboxes() const { return checkboxes_; }
    void set_checkboxes(bool shown);
    [[nodiscard]] bool ischecked(int index);
    /// Downwards, the whole subtree takes the mark. Upwards, only a cleared mark is carried.
    void check(int indice, bool checked, bool propagarabajo = false, bool propagararriba = false);

    /// Whether the mouse drags nodes out of the tree, and whether the tree accepts dropped text.
    void setdragdrop(bool origen, bool destino);
    [[nodiscard]] bool dndsource() const;
    [[nodiscard]] bool dnddest() const;
    /// Drags the tag of the node last clicked. A tree that is no source drags only through this call.
    void start_drag();

    void set_width(int width);
    void set_height(int height);
    void Refresh() { dummy = 0; }
    virtual void loadobj() {}
    virtual void initlevel(int /*level*/) {}

    [[nodiscard]] QTreeWidget& tree() const { return *tree_; }
    /// While it runs with an interval above 0, each tick scrolls one line towards `scrolldir`.
    [[nodiscard]] QTimer& timer1() { return timer1_; }
    [[nodiscard]] int replications() const { return replications_; }
    [[nodiscard]] int selected() const { return index_of(pointed_.selected); }
    [[nodiscard]] int lastclicked() const { return index_of(pointed_.lastclick); }
    [[nodiscard]] int expanded() const { return index_of(pointed_.expanded); }
    [[nodiscard]] int drophighlight() const { return index_of(pointed_.highlight); }
    [[nodiscard]] int dropnode() const { return index_of(pointed_.dropnode); }
    [[nodiscard]] const QString& dropdata() const { return dropdata_; }
    /// Left is 1 and right is 2. A key counts as the left button.
    [[nodiscard]] Qt::MouseButton lastbutton() const { return lastbutton_; }

    bool autocheck = false;  // a mark that the operator changes is carried down and up, as by `check`
    int scrolldir = 0;       // -1 is up, anything else down
    int dummy = 0;

protected:
    virtual void nodeclick() {}
    virtual void noderightclick() {}
    virtual void nodedblclick() {}
    virtual void nodecheck() {}
    virtual void open() {}
    virtual void drop() {}
    /// Shows a message box.
    virtual void Error(const QString& method, const QString& text);

private:
    struct Node;
    class Tree;

    /// The nodes that the last events pointed at.
    struct Pointed {
        QTreeWidgetItem* selected = nullptr;
        QTreeWidgetItem* lastclick = nullptr;
        QTreeWidgetItem* expanded = nullptr;
        QTreeWidgetItem* highlight = nullptr;
        QTreeWidgetItem* dropnode = nullptr;
    };

    [[nodiscard]] static int index_of(const QTreeWidgetItem* item);
    /// Null, after an `Error` in the name of `method`, when there is no such node.
    Node* find_node(int index, const char* method);
    int add_copy(int original, int padre);
    void set_mark(QTreeWidgetItem* item, bool checked);
    void highlight(QTreeWidgetItem* item);

    void on_clicked(QTreeWidgetItem* item);
    void on_collapsed(QTreeWidgetItem* item);
    void on_changed(QTreeWidgetItem* item);
    void on_tick();

    ImageList* images_;
    QTreeWidget* tree_;
    QTimer timer1_;
    std::vector<Node*> nodes_;  // owned by the tree
    stack<int> pila1_;
    stack<int> pila2_;
    Pointed pointed_;
    QString dropdata_;
    Qt::MouseButton lastbutton_ = Qt::LeftButton;
    int replications_ = 0;
    bool checkboxes_ = false;
};

}  // namespace demonio
