#include "gui/services/longwork.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace lend;
using namespace std::chrono_literals;

namespace {

// Enough work for the engine to look at the window many times.
const char *const kCounting = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 300000) SELECT count(*) FROM n";

QString count(Database &db)
{
    Statement st = db.prepare(QString::fromLatin1(kCounting));
    return st.step() ? st.text(0) : QString();
}

} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT
private slots:
    // Work shorter than the wait shows nothing and runs to its end.
    void shortWorkShowsNothing()
    {
        test::TestDatabase t;
        QWidget window;
        {
            LongWork work(t.db(), &window, QStringLiteral("正在统计，请稍候…"), 1h);
            QCOMPARE(count(t.db()), QStringLiteral("300000"));
            QVERIFY(!work.wasShown());
            QVERIFY(!work.wasCancelled());
        }
        QVERIFY(window.findChildren<QProgressDialog *>().isEmpty());
    }

    // Past the wait the progress window shows the text; its "取消" stops the statement.
    void longWorkShowsProgressAndCancels()
    {
        test::TestDatabase t;
        QWidget window;
        window.show();
        QString shownText;
        QTimer::singleShot(0, &window, [&] {
            auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("longWorkDialog"));
            QVERIFY(dialog);
            shownText = dialog->labelText();
            dialog->findChild<QAbstractButton *>(QStringLiteral("longWorkCancelButton"))->click();
        });
        {
            LongWork work(t.db(), &window, QStringLiteral("正在统计，请稍候…"), 0ms);
            QVERIFY_THROWS_EXCEPTION(StoreError, count(t.db()));
            QVERIFY(work.wasShown());
            QVERIFY(work.wasCancelled());
        }
        QCOMPARE(shownText, QStringLiteral("正在统计，请稍候…"));
        QVERIFY(window.findChildren<QProgressDialog *>().isEmpty());
        // The connection carries on without the handler.
        QCOMPARE(count(t.db()), QStringLiteral("300000"));
    }
};

QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"
