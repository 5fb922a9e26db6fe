/*
 * Checks a file layer that takes Windows paths, with backslashes and in whatever case, and finds
 * the matching files on a POSIX system. The folder object puts files straight on the disk; the
 * files object then reaches them by paths relative to that folder and keeps the reason of its last
 * failure. Further tests cover failed writes, records that get a number instead of replacing
 * another, and names made fit for use as a file name.
 */
#include <csignal>

#include <sys/resource.h>

#include "platform/system.h"
#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;

class FilesTest : public ::testing::Test, public Workplace {};

TEST_F(FilesTest, FindsNamesWhateverTheirCase) {
    folder.put("Datos/EFACTUR/Sob_Ñ.XML", "uno");
    // Contains .xml without ending in it, so the *.xml listing below must leave it out.
    folder.put("Datos/EFACTUR/otro.xml.txt", "");
    EXPECT_EQ(readstringfromfile(files, ".\\DATOS\\efactur\\sob_ñ.xml"), "uno");

    // Writing under another spelling must overwrite the existing file. A second file would appear
    // in the listing below, which expects the one entry, still spelled Sob_Ñ.XML.
    EXPECT_TRUE(writefilefromstring(files, "datos\\efactur\\SOB_Ñ.xml", "dos"));
    EXPECT_TRUE(files.write("datos\\efactur\\Rep_1.xml", "tres"));
    EXPECT_TRUE(files.move("datos\\efactur\\rep_1.xml", "datos\\Movido.xml"));
    EXPECT_EQ(files.read("datos\\MOVIDO.XML"), "tres");
    EXPECT_FALSE(files.exists("datos\\efactur\\REP_1.xml"));
    EXPECT_THAT(xadir(files, "datos\\efactur\\*.xml"),
                ElementsAre(::testing::Field(&FileEntry::name, "Sob_Ñ.XML")));
    // The path mixes the host's own absolute folder with backslashes, and finds the text written
    // above.
    EXPECT_EQ(files.read(folder.path().string() + "\\datos\\efactur\\sob_ñ.xml"), "dos");
}

TEST_F(FilesTest, ANetworkPathKeepsItsServer) {
    // The double slash in front marks the server and must survive, while the one at the end goes.
    EXPECT_EQ(files.host_path(R"(\\servidor\datos\EFACTUR\)").string(), "//servidor/datos/EFACTUR");
}

TEST_F(FilesTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    ASSERT_TRUE(files.make_folder("out") && files.write("out\\a.xml", "old"));
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit usual{};
    ::getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit drops to 100 bytes. The hard one stays as it was, since a process
    // without privileges could not raise it again.
    const rlimit tiny{100, usual.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    // The result is kept and checked after the limit is restored, because the limit holds for the
    // whole process, including what the test itself writes to files.
    const bool written = writefilefromstring(files, "out\\a.xml", std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_FALSE(written);
    EXPECT_EQ(files.failure(), "archivo demasiado grande");
    // The folder missing does not exist, so the move replaces the previous failure with "no
    // existe", the reason that with_failure then appends.
    EXPECT_FALSE(files.move("out\\a.xml", "missing\\a.xml"));
    EXPECT_EQ(with_failure(files, "No se pudo archivar a.xml"), "No se pudo archivar a.xml: no existe");
    // No half-written temporary file may remain beside the old one.
    EXPECT_THAT(names_in("out"), ElementsAre("a.xml"));
    EXPECT_EQ(files.read("out\\a.xml"), "old");
}

TEST(SystemFiles, GiveTheReasonOfAFailure) {
    // On Linux, every write to /dev/full fails as if the disk had no space left.
    EXPECT_EQ(reason_of(os::write_and_flush("/dev/full", "x")), "disco lleno");
    EXPECT_EQ(reason_of(os::rename_and_flush("/no/such", "/tmp/x")), "no existe");
    EXPECT_EQ(reason_of({}), "");
}

TEST_F(FilesTest, ARecordNeverReplacesOneWithOtherContent) {
    folder.put("in/A.xml", "uno");
    EXPECT_EQ(write_beside(files, "in\\a.xml", "uno"), "in\\a.xml");
    // The first call found the same content and gave back the existing name; other content gets
    // the first free number, starting at 2.
    EXPECT_EQ(write_beside(files, "in\\a.xml", "dos"), "in\\a~2.xml");
    // "dos" is already in a~2.xml, so new.xml just disappears; "tres" matches neither file and
    // becomes a~3.xml.
    for (const char* content : {"dos", "tres"}) {
        folder.put("new.xml", content);
        EXPECT_TRUE(move_beside(files, "new.xml", "in\\a.xml"));
        EXPECT_FALSE(files.exists("new.xml"));
    }
    EXPECT_THAT(names_in("in"), ElementsAre("A.xml", "a~2.xml", "a~3.xml"));
    EXPECT_EQ(files.read("in\\a.xml"), "uno");
}

TEST(PlainFileName, CannotLeaveItsFolder) {
    // The folders in front are dropped, forbidden characters become underscores, and dots or
    // blanks at the ends go. A name Windows reserves for a device, such as nul, gets an underscore
    // in front. A long name is shortened before its extension: 115 letters and .xml make 119
    // characters. The name with a zero byte needs its length given, or it would end at the a.
    const std::pair<std::string, std::string> cases[] = {
        {"..\\../sob.xml", "sob.xml"},
        {"..", "_"},
        {"c:a*\n.xml", "c_a__.xml"},
        {".oculto. ", "oculto"},
        {"nul.xml", "_nul.xml"},
        {std::string("a\0b", 3), "a_b"},
        {std::string(300, 'a') + ".xml", std::string(115, 'a') + ".xml"}};
    for (const auto& [name, plain] : cases) {
        EXPECT_EQ(plain_file_name(name), plain);
    }
}

}  // namespace
}  // namespace demonio
