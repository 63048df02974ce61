/*
 * Tests AboutDialog, which is built from RunTimeValues, an optional Database and a desktop opener
 * that records links instead of opening them. XDG_CONFIG_HOME points at a temporary folder for the
 * whole run. Before each test the settings file is deleted and a fresh program folder is made.
 * Tests may then write maker lines into settings, a Logo.jpg under RPT, or a release into the
 * database before building the dialog. Labels are found by object name and compared with expected
 * text.
 */
#include "core/common/appsettings.h"
#include "core/store/datafolder.h"
#include "core/store/parameterstore.h"
#include "core/store/runtimevalues.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/settings/aboutdialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace lend;

namespace {

QString labelText(const QWidget &window, const char *name)
{
    // Returns a placeholder naming the missing label. A wrong object name then shows in the
    // QCOMPARE failure instead of crashing on a null pointer.
    const auto *label = window.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

} // namespace

class TestAboutWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Held by pointer so init can replace it with a new folder for each test. The old folder and
    // its files go when the previous one is destroyed.
    std::unique_ptr<QTemporaryDir> m_program;
    RunTimeValues m_values;

    // Writes to the same file path that AppSettings reads. The QSettings object is destroyed at
    // the end of the call, which writes the value out before the dialog is built.
    void writeSetting(const QString &key, const QString &value)
    {
        QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    void putLogo(const QByteArray &bytes)
    {
        // Creates the RPT subfolder if needed, since the program folder starts empty.
        QVERIFY(QDir(m_program->path()).mkpath(QStringLiteral("RPT")));
        QFile logo(m_program->filePath(QStringLiteral("RPT/Logo.jpg")));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write(bytes);
    }

    // Creates the book inside the program folder and stores release as the client version. An
    // empty release is used for the row with no value.
    Database makeDatabase(const QString &release)
    {
        Database db = DataFolder(m_program->path()).openOrCreate(QStringLiteral("test-key"));
        ParameterStore(db).setClientVersion(release);
        return db;
    }

private slots:
    void initTestCase()
    {
        // The maker's lines come from the settings file; keep it inside this test.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void init()
    {
        // Removes whatever an earlier test wrote, so each test starts from the built-in maker
        // lines.
        QFile::remove(AppSettings::filePath());
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        m_values = RunTimeValues();
        // The program path ends in a slash.
        m_values.programPath = m_program->path() + '/';
    }

    void showsTheNameTheReleaseAndTheMakersLinesFromTheSettings()
    {
        writeSetting(QStringLiteral("about/notice"), QStringLiteral("示例软件工作室 出品"));
        writeSetting(QStringLiteral("about/telephone"), QStringLiteral("联系电话：0571-12345678"));
        writeSetting(QStringLiteral("about/website"), QStringLiteral("https://lend.example.org/"));
        m_values.displayName = QStringLiteral("某某借贷管理");
        Database db = makeDatabase(QStringLiteral("2026121201"));
        RecordingDesktopOpener opener;

        AboutDialog about(m_values, &db, opener);

        QCOMPARE(about.windowTitle(), QStringLiteral("关于衡昱"));
        QCOMPARE(labelText(about, "title"), QStringLiteral("某某借贷管理"));
        // The release label is a fixed prefix followed by the stored client version.
        QCOMPARE(labelText(about, "release"), QStringLiteral("版本：2026121201"));
        // The expected engine line is joined at compile time from the two version macros.
        QCOMPARE(labelText(about, "engine"),
                 QStringLiteral("数据库引擎：SQLite " LEND_SQLITE_VERSION
                                "，SQLCipher " LEND_SQLCIPHER_VERSION));
        QCOMPARE(labelText(about, "notice"), QStringLiteral("示例软件工作室 出品"));
        QCOMPARE(labelText(about, "telephone"), QStringLiteral("联系电话：0571-12345678"));
        // Only the web-site line adds a prefix; notice and telephone show the setting as written.
        QCOMPARE(labelText(about, "webSite"), QStringLiteral("网址：https://lend.example.org/"));
        const auto *close = about.findChild<QPushButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);
        // The ampersand marks the Alt+X mnemonic. The accessible name leaves out both the mnemonic
        // and the shortcut hint.
        QCOMPARE(close->text(), QStringLiteral("关闭(&X)"));
        QCOMPARE(close->accessibleName(), QStringLiteral("关闭"));
    }

    void withoutSettingsTheNeutralLinesAreShown()
    {
        RecordingDesktopOpener opener;
        // A null database is accepted; the title then falls back to the built-in name.
        AboutDialog about(m_values, nullptr, opener);
        QCOMPARE(labelText(about, "title"), QStringLiteral("禾川民间借贷管理软件"));
        QCOMPARE(labelText(about, "notice"), AppSettings::makerNotice());
        QCOMPARE(labelText(about, "telephone"), AppSettings::makerTelephone());
        QCOMPARE(labelText(about, "webSite"),
                 QStringLiteral("网址：") + AppSettings::makerWebSite());
        QVERIFY(!AppSettings::makerNotice().isEmpty());
        QVERIFY(AppSettings::makerWebSite().startsWith(QLatin1String("https://")));
    }

    void theReleaseIsEmptyWithoutADatabaseOrAValue_data()
    {
        QTest::addColumn<bool>("withDatabase");
        QTest::addRow("no database") << false;
        // Both rows must give the bare prefix: one has no database, the other has a database whose
        // client version is empty.
        QTest::addRow("ClientVer empty") << true;
    }

    void theReleaseIsEmptyWithoutADatabaseOrAValue()
    {
        QFETCH(bool, withDatabase);
        RecordingDesktopOpener opener;
        std::optional<Database> db;
        if (withDatabase)
            db = makeDatabase(QString());
        // db is declared before about, so the Database it points into outlives the dialog.
        AboutDialog about(m_values, db ? &*db : nullptr, opener);
        QCOMPARE(labelText(about, "release"), QStringLiteral("版本："));
    }

    void aClickOnAnyMakerLineOpensTheWebSite_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addRow("notice") << QStringLiteral("notice");
        QTest::addRow("telephone") << QStringLiteral("telephone");
        QTest::addRow("web site") << QStringLiteral("webSite");
    }

    void aClickOnAnyMakerLineOpensTheWebSite()
    {
        QFETCH(QString, line);
        writeSetting(QStringLiteral("about/website"), QStringLiteral("https://lend.example.org/"));
        RecordingDesktopOpener opener;
        AboutDialog about(m_values, nullptr, opener);
        // Shown so that mouse clicks reach the labels.
        about.show();
        auto *label = about.findChild<QLabel *>(line);
        QVERIFY(label);
        // A left click on a maker line opens the web-site setting once. The later click on the
        // title and the right click on the same line add nothing, so the count stays at 1.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(opener.opened(), QStringList{QStringLiteral("https://lend.example.org/")});
        QTest::mouseClick(about.findChild<QLabel *>(QStringLiteral("title")), Qt::LeftButton);
        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(opener.opened().size(), 1);
    }

    void theLogoIsShownWhenItDecodes()
    {
        QFile committed(QStringLiteral(LEND_DATA_DIR "/rpt/Logo.jpg"));
        QVERIFY(committed.open(QIODevice::ReadOnly));
        putLogo(committed.readAll());
        RecordingDesktopOpener opener;
        AboutDialog about(m_values, nullptr, opener);
        const auto *logo = about.findChild<QLabel *>(QStringLiteral("logo"));
        QVERIFY(logo);
        // The pixmap takes the logo's decoded 96×96 size.
        QCOMPARE(logo->pixmap().size(), QSize(96, 96));
    }

    void aMissingOrDamagedLogoLeavesItsPlaceEmpty_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addRow("missing") << false;
        QTest::addRow("damaged") << true;
    }

    void aMissingOrDamagedLogoLeavesItsPlaceEmpty()
    {
        QFETCH(bool, present);
        if (present) {
            QFile committed(QStringLiteral(LEND_DATA_DIR "/rpt/Logo.jpg"));
            QVERIFY(committed.open(QIODevice::ReadOnly));
            // Only the first third of the file is written, so the logo is cut off and must fail to
            // decode.
            putLogo(committed.read(committed.size() / 3));
        }
        RecordingDesktopOpener opener;
        AboutDialog about(m_values, nullptr, opener);
        about.show();
        QVERIFY(about.findChild<QLabel *>(QStringLiteral("logo"))->pixmap().isNull());
        // The rest of the dialog is still built normally when the logo is absent or broken.
        QCOMPARE(labelText(about, "release"), QStringLiteral("版本："));
    }

    void showAboutOpensModallyAndEnterClosesIt()
    {
        RecordingDesktopOpener opener;
        QString caption;
        // Queued before showAbout, it runs inside the modal dialog's own event loop. It reads the
        // caption and presses Return while the dialog is open.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            caption = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Return);
        });
        showAbout(nullptr, m_values, nullptr, opener);
        QCOMPARE(caption, QStringLiteral("关于衡昱"));
        // Return closed the dialog, and showAbout returned only after that, without opening any
        // link.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(opener.opened().isEmpty());
    }
};

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutdialog.moc"
