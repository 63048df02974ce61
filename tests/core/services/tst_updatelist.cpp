/*
 * Data-driven Qt tests pin down the rules of the update list. They cover how UpdateList::select
 * takes the entries newer than an installed release and reports the new release, and how
 * UpdateEntry reads "[KIND]local\tremote\thash" text into fields. They also cover how withSha256
 * and selectionKey treat the hash field, how splitScript cuts script lines at GO lines, and which
 * local names isSafeLocalName accepts. Each check slot reads the rows of its matching _data slot,
 * so every column name given to QFETCH or QTEST must match one added there.
 */
#include "core/services/updatelist.h"

#include <QTest>

using namespace lend;

class TestUpdateList : public QObject
{
    Q_OBJECT

private slots:
    void selectsNewerEntriesOnceAtTheirLastLine_data();
    void selectsNewerEntriesOnceAtTheirLastLine();
    void entryFields_data();
    void entryFields();
    void withSha256ReplacesTheHashField();
    void splitsScriptsAtGoLines_data();
    void splitsScriptsAtGoLines();
    void localNameSafety_data();
    void localNameSafety();
};

namespace {
// Reduces entries to their texts so a selection can be compared with a QStringList column; the
// order is kept, so each row also checks the order of the selection.
QStringList textsOf(const QList<UpdateEntry> &entries)
{
    QStringList texts;
    for (const UpdateEntry &entry : entries)
        texts << entry.text();
    return texts;
}
} // namespace

void TestUpdateList::selectsNewerEntriesOnceAtTheirLastLine_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("newRelease");

    QTest::newRow("installed is the newest")
        << "2024010101" << QStringList{"2024010101[SQL]a.sql\ta1.sql"} << QStringList{}
        << "2024010101";
    QTest::newRow("installed newer than the list")
        << "2024020101" << QStringList{"2024010101[SQL]a.sql\ta1.sql"} << QStringList{}
        << "2024020101";
    // An empty installed release is below every release, so both lines are taken. The later line
    // comes out first, and the new release is the greatest one, 2024010102.
    QTest::newRow("empty installed release takes everything, newest first")
        << "" << QStringList{"2024010101[SQL]a.sql\tr1", "2024010102[CLIENT]b\tr2"}
        << QStringList{"[CLIENT]b\tr2", "[SQL]a.sql\tr1"} << "2024010102";
    // a.sql stands under 01 and 03 and is taken once, with the text of its 03 line. Because it is
    // taken at 03, it comes before b.sql (02).
    QTest::newRow("one entry under two releases is taken once, at its last line")
        << "2024010100"
        << QStringList{"2024010101[SQL]a.sql\tr", "2024010102[SQL]b.sql\trb",
                       "2024010103[SQL]a.sql\tr"}
        << QStringList{"[SQL]a.sql\tr", "[SQL]b.sql\trb"} << "2024010103";
    // The 02 line equals the installed release and is left out, so only strictly newer lines
    // count.
    QTest::newRow("only the lines newer than the installed release")
        << "2024010102"
        << QStringList{"2024010101[SQL]old.sql\to", "2024010102[SQL]same.sql\ts",
                       "2024010103[SQL]new.sql\tn"}
        << QStringList{"[SQL]new.sql\tn"} << "2024010103";
    // The two lines differ only in the hash, which selectionKey drops, so they make one entry, and
    // the kept text is the later line's (BBBB).
    QTest::newRow("the hash field does not tell entries apart")
        << "" << QStringList{"2024010101[SQL]a.sql\tr\tAAAA", "2024010102[SQL]a.sql\tr\tBBBB"}
        << QStringList{"[SQL]a.sql\tr\tBBBB"} << "2024010102";
    // The first ten characters are the release; whatever follows is the entry text, even without a
    // kind.
    QTest::newRow("an unknown entry still counts and raises the release")
        << "2024010101" << QStringList{"2024010105whatever"} << QStringList{"whatever"}
        << "2024010105";
    // x has the greatest release but comes last: entries follow the lines from the end of the list
    // back, not the release order.
    QTest::newRow("the greatest release wins wherever its line stands")
        << "2024010101" << QStringList{"2024010109[SQL]x\tx", "2024010102[SQL]y\ty"}
        << QStringList{"[SQL]y\ty", "[SQL]x\tx"} << "2024010109";
    // "9" sorts after "1000000000" as text, so nothing is newer and the release stays "9".
    QTest::newRow("releases compare as text, not as numbers")
        << "9" << QStringList{"1000000000[SQL]a\tr"} << QStringList{} << "9";
    // The empty line's release is empty and so not newer than the empty installed release. The
    // eight-character line becomes a release of its own, and one empty entry comes out.
    QTest::newRow("a short line is its own release with an empty entry")
        << "" << QStringList{"", "20240101"} << QStringList{""} << "20240101";
}

void TestUpdateList::selectsNewerEntriesOnceAtTheirLastLine()
{
    QFETCH(QString, installed);
    QFETCH(QStringList, lines);
    const UpdateSelection selection = UpdateList::select(lines, installed);
    QTEST(textsOf(selection.entries), "entries");
    QTEST(selection.newRelease, "newRelease");
}

void TestUpdateList::entryFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("localName");
    QTest::addColumn<QString>("remoteName");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<bool>("script");
    QTest::addColumn<bool>("programFile");
    QTest::addColumn<bool>("downloaded");

    // The third tab field is the hash; only the exact upper-case SQL tag makes a script.
    QTest::newRow("script with hash") << "[SQL]a.sql\tr.sql\tABC12"
                                      << "SQL"
                                      << "a.sql"
                                      << "r.sql"
                                      << "ABC12" << true << false << true;
    // kind() reports the tag in upper case, yet the script flag needs the tag as written to be
    // upper case; the entry is still downloaded.
    QTest::newRow("lower-case script kind") << "[sql]a.sql\tr.sql"
                                            << "SQL"
                                            << "a.sql"
                                            << "r.sql"
                                            << "" << false << false << true;
    // Backslashes in the local name are kept as written; the remote name is the second field.
    QTest::newRow("program file in a subfolder") << "[CLIENT]RPT\\Cust\\DKBill.RAV\tDKBill.RAV"
                                                 << "CLIENT"
                                                 << "RPT\\Cust\\DKBill.RAV"
                                                 << "DKBill.RAV"
                                                 << "" << false << true << true;
    // As with scripts, a mixed-case CLIENT tag is downloaded but not treated as a program file.
    QTest::newRow("mixed-case program kind") << "[Client]x\ty"
                                             << "CLIENT"
                                             << "x"
                                             << "y"
                                             << "" << false << false << true;
    // A kind other than SQL or CLIENT is neither downloaded, run nor copied.
    QTest::newRow("other kind") << "[DOC]readme\tr"
                                << "DOC"
                                << "readme"
                                << "r"
                                << "" << false << false << false;
    // Without a bracketed tag the whole text is the local name, and the remote name is empty.
    QTest::newRow("no kind at all") << "nothing"
                                    << ""
                                    << "nothing"
                                    << ""
                                    << "" << false << false << false;
}

void TestUpdateList::entryFields()
{
    QFETCH(QString, text);
    const UpdateEntry entry(text);
    QTEST(entry.kind(), "kind");
    QTEST(entry.localName(), "localName");
    QTEST(entry.remoteName(), "remoteName");
    QTEST(entry.sha256(), "sha256");
    QTEST(entry.isScript(), "script");
    QTEST(entry.isProgramFile(), "programFile");
    QTEST(entry.isDownloaded(), "downloaded");
}

void TestUpdateList::withSha256ReplacesTheHashField()
{
    // withSha256 appends a hash field when there is none and replaces the third field when there
    // is one.
    QCOMPARE(UpdateEntry("[SQL]a.sql\tr.sql").withSha256("ff00"), "[SQL]a.sql\tr.sql\tff00");
    QCOMPARE(UpdateEntry("[SQL]a.sql\tr.sql\told").withSha256("ff00"), "[SQL]a.sql\tr.sql\tff00");
    // The selection key is the text without its hash field, which is what lets row 60 merge two
    // lines.
    QCOMPARE(UpdateEntry("[SQL]a.sql\tr.sql\told").selectionKey(), "[SQL]a.sql\tr.sql");
}

void TestUpdateList::splitsScriptsAtGoLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("commands");

    // Each line of a command ends with "\r\n", and a statement left after the last GO still
    // becomes a command.
    QTest::newRow("last statement without a closing GO")
        << QStringList{"CREATE TABLE a(x);", "GO", "INSERT INTO a VALUES (1);"}
        << QStringList{"CREATE TABLE a(x);\r\n", "INSERT INTO a VALUES (1);\r\n"};
    // A GO line is matched after trimming blanks and tabs, in any letter case.
    QTest::newRow("GO in any case with blanks around")
        << QStringList{"s1", " go ", "s2", "Go", "s3", "\tGO\t"}
        << QStringList{"s1\r\n", "s2\r\n", "s3\r\n"};
    // Nothing between two GO lines still yields a command, an empty one.
    QTest::newRow("two GO lines make an empty command")
        << QStringList{"s1", "GO", "GO", "s2"} << QStringList{"s1\r\n", "", "s2\r\n"};
    // Only blank text after the last GO yields no command, unlike row 158.
    QTest::newRow("blanks after the last GO are no command")
        << QStringList{"s1", "GO", "  "} << QStringList{"s1\r\n"};
    // GO must be the whole trimmed line; inside a string or as part of GOTO it splits nothing.
    QTest::newRow("GO inside a line separates nothing")
        << QStringList{"SELECT 'GO';", "GOTO"} << QStringList{"SELECT 'GO';\r\nGOTO\r\n"};
    QTest::newRow("statement over several lines")
        << QStringList{"CREATE TABLE t(", "x INTEGER)", "GO"}
        << QStringList{"CREATE TABLE t(\r\nx INTEGER)\r\n"};
    QTest::newRow("empty script") << QStringList{} << QStringList{};
}

void TestUpdateList::splitsScriptsAtGoLines()
{
    QFETCH(QStringList, lines);
    QTEST(UpdateList::splitScript(lines), "commands");
}

void TestUpdateList::localNameSafety_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");

    // Relative names with either separator pass. Names with a ".." component, a leading separator
    // or a drive prefix are rejected, as are empty names and the folder itself.
    QTest::newRow("plain") << "lendmain" << true;
    QTest::newRow("subfolder") << "RPT/Cust/DKBill.RAV" << true;
    QTest::newRow("Windows separators") << "RPT\\Cust\\DKBill.RAV" << true;
    // ".." is refused only as a whole path component, so it may appear inside a name.
    QTest::newRow("dots inside a name") << "a..b.dll" << true;
    QTest::newRow("parent") << "../x" << false;
    QTest::newRow("parent, Windows separators") << "..\\x" << false;
    QTest::newRow("parent further in") << "RPT/../../x" << false;
    QTest::newRow("parent at the end") << "RPT/.." << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("absolute, Windows separator") << "\\x" << false;
    QTest::newRow("drive") << "C:\\x" << false;
    QTest::newRow("drive without separator") << "c:x" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("the folder itself") << "." << false;
    QTest::newRow("the folder itself with a separator") << "./" << false;
}

void TestUpdateList::localNameSafety()
{
    QFETCH(QString, name);
    QTEST(UpdateList::isSafeLocalName(name), "safe");
}

// The tested functions need no application object, so the appless main is enough.
QTEST_APPLESS_MAIN(TestUpdateList)
#include "tst_updatelist.moc"
