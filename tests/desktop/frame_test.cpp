
/*
 * Drives the main window through the desktop calls that the daemon uses, and checks what the
 * operator sees and what comes back. Calls that wait block the test, so the step that ends them is
 * queued with in_window or in_box beforehand. Keys typed ahead need no such step, as they are kept
 * until a wait asks for them.
 */
#include "desktop/pictures.h"
#include "window_fixture.h"

namespace demonio {
namespace {

using namespace std::chrono_literals;
using FrameTest = WindowTest;

TEST_F(FrameTest, ShowsCaptionStatusAndHelp) {
    desk.caption("Demonio de ACME    ");
    desk.status("El Demonio lee <b>a.xml</b>");
    EXPECT_EQ(window().windowTitle(), "Demonio");
    EXPECT_EQ(part("CW1375").windowTitle(), "Demonio de ACME");
    EXPECT_EQ(text_of("message_panel"), "El Demonio lee <b>a.xml</b>");
    EXPECT_EQ(help_title(), "El Demonio");
}

TEST_F(FrameTest, AWarningStaysInSightUntilATurnGoesByWithoutIt) {
    // One turn: the key is typed ahead, so the 60-second wait returns at once. The first turn
    // after the warning leaves it in sight, the second hides it.
    const auto rest = [this] {
        type("x");
        EXPECT_EQ(desk.wait_for_key(60s), 'x');
    };
    desk.warning("No se puede emitir");
    desk.status("El Demonio Descansa . . .");
    rest();
    EXPECT_EQ(text_of("warnings"), "No se puede emitir");
    EXPECT_TRUE(part("warnings").isVisible());
    rest();
    EXPECT_FALSE(part("warnings").isVisible());
}

TEST_F(FrameTest, KeysAreKeptUntilAskedForAndEndAWait) {
    EXPECT_EQ(desk.wait_for_key(5ms), std::nullopt);
    type("6a");
    // Shift alone adds no key: after 6, a and Esc the queue is empty.
    press(Qt::Key_Shift);
    press(Qt::Key_Escape);
    EXPECT_EQ(desk.wait_for_key(0ms), '6');
    EXPECT_EQ(desk.wait_for_key(1h), 'a');
    EXPECT_EQ(desk.wait_for_key(0ms), escape_key);
    EXPECT_EQ(desk.wait_for_key(0ms), std::nullopt);

    in_window("frame", [] { type("x"); });
    EXPECT_EQ(desk.wait_for_key(1h), 'x');
}

TEST_F(FrameTest, QuestionsTakeButtonsTheirDefaultAndEsc) {
    // The caller's \r shows up as a line break in the box.
    in_box("Uno\nDos ?", "Sí");
    EXPECT_EQ(desk.question("Uno\rDos ?", Answer::no), Answer::yes);
    for (const Answer by_default : {Answer::yes, Answer::no}) {
        in_window("message_box", [] { press(Qt::Key_Return); });
        EXPECT_EQ(desk.question("?", by_default), by_default);
    }
    // Esc means no even where Enter would mean yes.
    in_window("message_box", [] { press(Qt::Key_Escape); });
    EXPECT_EQ(desk.question("?", Answer::yes), Answer::no);
}

class ClosingTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosingTest, EndsTheWaitAndNothingWaitsAfterwards) {
    in_window("frame", [] { (window().objectName() == GetParam() ? window() : part(GetParam())).close(); });
    EXPECT_EQ(desk.wait_for_key(1h), std::nullopt);
    EXPECT_TRUE(desk.stop_requested());
    EXPECT_TRUE(part("CW1375").isVisible());
    // No step is queued for these three calls, so they must return by themselves: the question
    // with its default, the choice with ten blanks.
    desk.notice("nadie lo lee");
    EXPECT_EQ(desk.question("?", Answer::yes), Answer::yes);
    EXPECT_EQ(desk.choose_workstation(), std::string(10, ' '));
}

INSTANTIATE_TEST_SUITE_P(Window, ClosingTest, ::testing::Values("frame", "CW1375"));

TEST_F(FrameTest, PicturesComeFromTheWorkingFolderOrAreBuiltIn) {
    // The odd size of 7 by 5 tells this file from the built-in picture, and its name differs in
    // case from the one asked for.
    ASSERT_TRUE(QImage(7, 5, QImage::Format_Mono).save((folder.path() / "CERRAR.BMP").c_str()));
    folder.put("Ayuda.bmp", "no picture");
    EXPECT_EQ(picture(files, "Cerrar.bmp").size(), QSize(7, 5));
    EXPECT_FALSE(picture(files, "Ayuda.bmp").isNull());
    // Unequal images show that the fallback belongs to the name and is not one blank for all.
    EXPECT_NE(picture(files, "Ayuda.bmp").toImage(), picture(files, "Agregar.bmp").toImage());
}

}  // namespace
}  // namespace demonio
