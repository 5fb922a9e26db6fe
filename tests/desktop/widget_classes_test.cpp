/*
 * Drives the progress window and the tree view with made-up mouse, key and drop events and
 * compares what they show and report. WatchedTree overrides the tree's hooks to note their calls
 * as text; the Treeview fixture puts one inside a KeyCounter window, fills it with five nodes and
 * empties the notes before a test begins. The tests act on nodes by number and look at the shape
 * through outline(), the marks through marked() and the hooks through take_calls(). That last one
 * also empties the list, so a check covers only the calls since the one before.
 */
#include <QApplication>
#include <QDrag>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QTreeWidget>

#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <gmock/gmock.h>

#include "desktop/barra_de_progreso.h"
#include "desktop/treeview.h"

namespace demonio {
namespace {

using Calls = std::vector<std::string>;

TEST(ProgressWindow, ShowsAValueFromOneToItsMaximum) {
    barra_de_progreso window;
    window.set_max(250);
    window.show();
    // With a maximum of 250, 0 is raised to 1, 200 is kept and 251 is cut to 250.
    for (const auto& [given, shown] : {std::pair{0, 1}, {200, 200}, {251, 250}}) {
        window.set_progress(given);
        EXPECT_EQ(window.findChild<QProgressBar*>("barra")->value(), shown);
    }
}

/// Notes the hooks that are called, each with the node that it concerns.
class WatchedTree : public treeview {
public:
    using treeview::treeview;
    Calls take_calls() { return std::exchange(calls_, {}); }

private:
    void note(const std::string& hook, int index) { calls_.push_back(hook + ' ' + std::to_string(index)); }
    void nodeclick() override { note("click", selected()); }
    void noderightclick() override { note("right", selected()); }
    void nodedblclick() override { note("double", lastclicked()); }
    void nodecheck() override { note("check", lastclicked()); }
    void open() override { note("open", expanded()); }
    void drop() override { note("drop " + dropdata().toStdString(), dropnode()); }
    // Takes the place of the base class's message box, which is modal and would hold up a test
    // until it was answered.
    void Error(const QString& method, const QString&) override { calls_.push_back(method.toStdString()); }

    Calls calls_;
};

class KeyCounter : public QWidget {
public:
    int keys = 0;

private:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class Treeview : public testing::Test {
protected:
    /// a(b(c) e) d, numbered in alphabetical order, so that the children of "a" are not consecutive.
    Treeview() {
        // Each pair is the parent's number, 0 for the top level, and the text. The nodes become 1
        // a, 2 b, 3 c, 4 d and 5 e.
        for (const auto& [parent, text] : {std::pair{0, "a"}, {1, "b"}, {2, "c"}, {0, "d"}, {1, "e"}}) {
            view.add(parent, "", text, "", QString("tag ") + text);
        }
        view.set_width(300);
        view.set_height(200);
        window.show();
        // Tests click on c and e without expanding anything, so this has to open the branches
        // above node 3. Hooks called during the set-up are then dropped.
        view.go_to(3);
        view.take_calls();
    }

    static std::string outline(const QTreeWidgetItem* parent) {
        std::string text;
        for (int position = 0; position < parent->childCount(); ++position) {
            const QTreeWidgetItem* child = parent->child(position);
            text += (position > 0 ? " " : "") + child->text(0).toStdString();
            text += child->childCount() > 0 ? '(' + outline(child) + ')' : "";
        }
        return text;
    }
    std::string outline() { return outline(view.tree().invisibleRootItem()); }

    std::string marked() {
        std::string texts;
        for (int index = 1; index <= view.count(); ++index) {
            texts += view.ischecked(index) ? view.getnodetext(index).toStdString() : "";
        }
        return texts;
    }

    QRect place_of(int index) { return view.tree().visualItemRect(view.node(index)); }
    void click(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(view.tree().viewport(), button, {}, point);
    }

    // The viewport gets the enter event and then the drop, sent straight to it. Both point to the
    // same `text`, which must outlive them.
    void drop_text(QPoint point) {
        QMimeData text;
        text.setText("x");
        QDragEnterEvent enter(point, Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(view.tree().viewport(), &enter);
        QDropEvent drop(point, Qt::CopyAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(view.tree().viewport(), &drop);
    }

    // Declared before the view, which is its child widget: the view is destroyed first and leaves
    // its parent, so it is not deleted a second time.
    KeyCounter window;
    WatchedTree view{&window};
};

TEST_F(Treeview, ReplicatesTheRealChildrenEvenIntoTheirOwnSubtree) {
    // "S" copies node 1 itself, whose copy gets the next free number, 6. "N" copies only what is
    // below it and gives back the target, 3. That target lies inside the copied subtree, yet the
    // new c stays empty: the copying does not feed on what it has just added.
    EXPECT_EQ(view.replicate(1, 4, "S"), 6);
    EXPECT_EQ(outline(), "a(b(c) e) d(a(b(c) e))");
    EXPECT_EQ(view.extra(view.firstchild(6)), "tag b");

    EXPECT_EQ(view.replicate(1, 3, "N"), 3);
    EXPECT_EQ(outline(), "a(b(c(b(c) e)) e) d(a(b(c) e))");
    EXPECT_EQ(view.replications(), 2);
}

TEST_F(Treeview, RemovingASubtreeRenumbersTheRestAndForgetsWhatWasInIt) {
    click(place_of(3).center());
    // b goes and takes c with it, so d moves from 4 to 2 and e from 5 to 3.
    view.remove(2);
    EXPECT_EQ(outline(), "a(e) d");
    EXPECT_EQ(view.count(), 3);
    EXPECT_EQ(view.firstchild(1), 3);
    EXPECT_EQ(view.nparent(3), 1);
    EXPECT_EQ(view.selected() + view.lastclicked() + view.drophighlight(), 0);

    click(place_of(3).center());
    view.clear();
    EXPECT_EQ(view.selected(), 0);
    EXPECT_EQ(view.add(0, "", "z"), 1);
}

TEST_F(Treeview, CarriesMarksDownAndOnlyClearedOnesUp) {
    view.check(2, true, true, true);
    EXPECT_EQ(marked(), "bc");
    view.check(1, true, true);
    view.set_checkboxes(true);
    EXPECT_EQ(view.take_calls(), Calls{});

    const auto click_box = [&](int index) {
        click({place_of(index).left() + 8, place_of(index).center().y()});
    };
    // By now all but d are marked. Clearing e leaves its parent a marked while autocheck is off;
    // with it on, clearing b also clears c below and a above.
    click_box(5);
    EXPECT_EQ(marked(), "abc");
    view.autocheck = true;
    click_box(2);
    EXPECT_EQ(marked(), "");
    EXPECT_EQ(view.node(3)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(view.take_calls(), (Calls{"check 5", "check 2"}));
}

TEST_F(Treeview, CallsItsHooksForMouseAndKeys) {
    click(place_of(5).center(), Qt::MiddleButton);
    click(place_of(2).center(), Qt::RightButton);
    QTest::keyClick(&view.tree(), Qt::Key_Down);
    QTest::keyClick(&view.tree(), Qt::Key_F9);
    // The right button selects b, so Down moves on to c; the middle button and F9 call no hook.
    // Both keys reach the parent window, even Down, which the tree has used itself.
    EXPECT_EQ(view.take_calls(), (Calls{"right 2", "click 3"}));
    EXPECT_EQ(window.keys, 2);

    view.collapse(2);
    view.expand(2);
    click(place_of(4).center());
    view.collapse(1);
    QTest::mouseDClick(view.tree().viewport(), Qt::LeftButton, {}, place_of(4).center());
    // Collapsing b hides the selected c, so the selection moves to b and gives "click 2".
    // Collapsing a gives nothing, because the selected d is outside it, and the double click on d
    // adds no second "click 4".
    EXPECT_EQ(view.take_calls(), (Calls{"click 2", "open 2", "click 4", "double 4"}));
}

TEST_F(Treeview, DragsATagAndTakesDropsOnlyAsATarget) {
    click(place_of(4).center());
    drop_text(place_of(2).center());
    view.setdragdrop(true, true);
    drop_text(place_of(3).center());
    EXPECT_EQ(view.drophighlight(), 3);

    view.start_drag();
    EXPECT_EQ(view.findChild<QDrag*>()->mimeData()->text(), "tag d");
    EXPECT_EQ(view.drophighlight(), 4);

    view.timer1().start(1000);
    drop_text({150, 190});
    EXPECT_FALSE(view.timer1().isActive());
    // The first drop is missing, because it came before setdragdrop(). The last one, near the
    // bottom of the view, goes to node 4, still highlighted since start_drag().
    EXPECT_EQ(view.take_calls(), (Calls{"click 4", "drop x 3", "drop x 4"}));
}

TEST_F(Treeview, ScrollsALineForEachTick) {
    for (int line = 0; line < 50; ++line) {
        view.add(0, "", "more");
    }
    view.go_to(view.count());
    const int bottom = view.tree().verticalScrollBar()->value();
    view.timer1().setInterval(1000);
    // Only the sign of the direction counts: two lines up and one down from the bottom leave
    // bottom - 1, though the last direction is 5.
    for (const int direction : {-1, -1, 5}) {
        view.scrolldir = direction;
        QMetaObject::invokeMethod(&view.timer1(), "timeout");
    }
    EXPECT_EQ(view.tree().verticalScrollBar()->value(), bottom - 1);
}

TEST_F(Treeview, ReportsAMissingNodeAndGoesOn) {
    EXPECT_EQ(view.add(6, "", "orphan"), 0);
    EXPECT_EQ(view.replicate(1, 6, "S"), 0);
    view.remove(0);
    EXPECT_EQ(view.extra(0), "");
    // Number 6 is one past the last node. extra(0) gives an empty text without a report, unlike
    // the three calls noted here.
    EXPECT_EQ(view.take_calls(), (Calls{"add", "replicate", "remove"}));
    EXPECT_EQ(outline(), "a(b(c) e) d");

    std::string message;
    // Queued beforehand, because expand() does not return until its box is closed; the box's own
    // event loop runs this. The call is made on a plain treeview, since WatchedTree shows no box.
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        message = box->text().toStdString();
        box->accept();
    });
    treeview().expand(7);
    EXPECT_EQ(message, "orv.treeview.expand -> No existe el nodo 7");
}

TEST(TreeviewImages, OverlaysOrReplacesAMissingImage) {
    QPixmap folder(16, 16);
    folder.fill(Qt::blue);
    QImage lock(16, 16, QImage::Format_ARGB32);
    lock.fill(Qt::transparent);
    lock.setPixelColor(0, 0, Qt::red);
    ImageList images{{"folder", folder}, {"lock", QPixmap::fromImage(lock)}};
    treeview view(nullptr, &images);

    // A name with a dot asks for the second image laid over the first. If either part is missing,
    // the node gets "none".
    for (const auto& [asked, given] : {std::pair{"folder", "folder"},
                                       {"folder.lock", "folder.lock"},
                                       {"other", "none"},
                                       {"folder.other", "none"}}) {
        EXPECT_EQ(view.getnodeimage(view.add(0, "", "text", asked)).toStdString(), given);
    }
    const QImage overlaid = view.node(2)->icon(0).pixmap(16).toImage();
    // The lock's one red pixel covers the corner of the folder, and its transparent rest lets the
    // blue through.
    EXPECT_EQ(overlaid.pixelColor(0, 0), Qt::red);
    EXPECT_EQ(overlaid.pixelColor(8, 8), Qt::blue);
}

}  // namespace
}  // namespace demonio
