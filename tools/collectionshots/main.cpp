// Saves pictures of the collection windows over a book, to look at them without a display:
//   collectionshots PROGRAM_FOLDER OUT_FOLDER "YYYY-MM-DD HH:MM:SS"
// (run with QT_QPA_PLATFORM=offscreen). PROGRAM_FOLDER holds DB/ZYDB.dat, e.g. a demo book of
// lendctl; the time is "now". The text-message window runs against the fake gateway, whose
// second answer never comes, so the picture shows a run under way.
#include "core/common/appsettings.h"
#include "core/common/clock.h"
#include "core/common/gbk.h"
#include "core/services/smsaccount.h"
#include "core/store/collectionnoticestore.h"
#include "core/store/datafolder.h"
#include "core/store/runtimevalues.h"
#include "fakegateway.h"
#include "gui/collection/collectioncalendarpage.h"
#include "gui/collection/duelistpages.h"
#include "gui/collection/messageaccountdialog.h"
#include "gui/collection/messagesendwindow.h"
#include "gui/collection/noticedialog.h"
#include "gui/collection/reminderwindow.h"
#include "gui/mainwin/programwindowopener.h"
#include "gui/services/recordingdesktopopener.h"
#include "gui/services/scriptedprompter.h"
#include "gui/widgets/datagrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>

using namespace lend;

namespace {

// Pending events are processed first so that layout and painting of a just-shown or just-changed
// widget are done before the grab. Returns false when the file cannot be written, for example when
// OUT_FOLDER does not exist.
bool save(QWidget &widget, const QDir &out, const char *name)
{
    QApplication::processEvents();
    return widget.grab().save(out.filePath(QLatin1String(name)));
}

// Runs the event loop in slices of up to 50 ms until `done` holds or 10 seconds pass. It returns
// either way, so callers go on even when the condition never became true.
void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char *argv[])
{
    // The font is set for the whole application before any window is built, so every picture draws
    // its Chinese text in the same family.
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    // Exit code 2 means bad arguments, either fewer than three or a time that parseIso rejects;
    // code 1, at the end, means some picture could not be saved.
    if (argc < 4)
        return 2;
    // The trailing slash matters because later paths append "DB/..." straight onto programPath.
    const QString programPath = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const std::optional<DateTime> now = DateTime::parseIso(QString::fromLocal8Bit(argv[3]));
    if (!now)
        return 2;

    Database database =
        DataFolder(programPath).openExisting(QString::fromLatin1(AppSettings::kDefaultDatabaseKey));
    RunTimeValues values;
    values.programPath = programPath;
    ScriptedPrompter prompter;
    RecordingDesktopOpener desktop;
    FixedClock clock(*now);
    // Every window below gets these same services, so all of them read one database and take the
    // fixed time as now.
    const WindowServices services{&database, values, prompter, desktop, clock};
    ProgramWindowOpener windows(services);

    CollectionCalendarPage calendar(services, windows);
    calendar.resize(1280, 760);
    calendar.show();
    calendar.rebuild();
    bool saved = save(calendar, out, "calendar.png");
    calendar.fillTrackingMenu(3, 13);
    // Popping the menu up makes it a shown window of its own that can be grabbed; it is hidden
    // again after the picture.
    calendar.trackingMenu()->popup(calendar.mapToGlobal(QPoint(900, 300)));
    // The save comes before &&, so it still runs after an earlier failure, while `saved` stays
    // false once any save has failed.
    saved = save(*calendar.trackingMenu(), out, "calendar-menu.png") && saved;
    calendar.trackingMenu()->hide();

    LoanDueListPage loanDue(services, windows);
    loanDue.resize(1280, 600);
    loanDue.show();
    loanDue.ensureLoaded();
    saved = save(loanDue, out, "loan-due.png") && saved;

    FinancingDueListPage financingDue(services, windows);
    financingDue.resize(1280, 600);
    financingDue.show();
    financingDue.runRange(DueListPage::Range::NextThirtyDays);
    saved = save(financingDue, out, "financing-due.png") && saved;

    // When showIfNeeded returns null, no reminder picture is written, and that does not count as a
    // failure.
    if (ReminderWindow *reminder = ReminderWindow::showIfNeeded(services, {}))
        saved = save(*reminder, out, "reminder.png") && saved;

    // Skipped when the loan-due list is empty or the first row's id has no stored notice.
    if (!loanDue.rows().empty()) {
        const std::optional<CollectionNotice> notice =
            CollectionNoticeStore(database).load(loanDue.rows().front().id);
        if (notice) {
            NoticeDialog dialog(services, *notice);
            dialog.show();
            saved = save(dialog, out, "notice.png") && saved;
        }
    }

    MessageAccountDialog account(
        {QStringLiteral("1001"), QStringLiteral("催款专用"), QStringLiteral("secret")}, prompter);
    account.show();
    saved = save(account, out, "account.png") && saved;

    // The template and account file are written into the given program folder, replacing what is
    // there, before the send window is built. A template that cannot be opened is silently not
    // written.
    QDir(programPath).mkpath(QStringLiteral("DB"));
    QFile templateFile(programPath + QStringLiteral("DB/CKSMS.TXT"));
    if (templateFile.open(QIODevice::WriteOnly))
        templateFile.write(toGb18030(QStringLiteral(
            "尊敬的[顾客名称]：您的借款应于[约定日期]归还[还贷金额]，请按时还款。禾川借贷")));
    templateFile.close();
    SmsAccountFile::write(
        SmsAccountFile::path(programPath),
        {QStringLiteral("1001"), QStringLiteral("催款专用"), QStringLiteral("secret")});
    test::FakeGateway gateway;
    // The first three requests take these answers in turn; the third gets none, so the run is left
    // waiting on it.
    gateway.setBalance(864);
    gateway.script(test::FakeAnswer::code(QStringLiteral("864")));
    gateway.script(test::FakeAnswer::code(QStringLiteral("0")));
    gateway.script(test::FakeAnswer::silent());
    const QStringList targets{QStringLiteral("13800138000\t何玲俊\t2024年05月03日\t1584.00元"),
                              QStringLiteral("13900139000\t叶萍\t2024年05月05日\t24182.17元"),
                              QStringLiteral("13700137000\t林华\t2024年05月08日\t10852.88元"),
                              QStringLiteral("13600136000\t丁永杰\t2024年05月11日\t22043.62元")};
    MessageSendWindow send(services, targets, gateway.address());
    send.show();
    // Returns at once when nothing is in flight; otherwise waits up to 10 seconds for the pending
    // request to end before starting the run.
    waitUntil([&] { return !send.run().isRequestInFlight(); });
    send.run().start();
    // Three recorded requests means the silent answer has been reached, so the picture shows the
    // run still under way.
    waitUntil([&] { return gateway.requests().size() >= 3; });
    saved = save(send, out, "message-run.png") && saved;
    return saved ? 0 : 1;
}
