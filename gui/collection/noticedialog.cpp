/*
 * Shows the collection notice on one instalment and records a new remark for it.
 * showCollectionNotice loads the notice through CollectionNoticeStore by line id, reports a
 * missing database, a store error or a missing notice with one read warning, and otherwise runs
 * the dialog modally, returning whether a save happened. The dialog keeps only the services and
 * the line id; save() refuses an empty remark, writes it through the store, shows the history the
 * store returns and closes as accepted.
 */
#include "gui/collection/noticedialog.h"

#include "core/store/collectionnoticestore.h"
#include "gui/services/prompter.h"
#include "gui/widgets/controlnames.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lend {

namespace {

// The history is kept with CR LF between its lines.
QString historyShown(const QString &history)
{
    // Replacing works in place, so a copy of the const argument is changed; only CR LF pairs
    // become LF, and both the loaded history and the one returned by save pass through here.
    QString text = history;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLineEdit *readOnlyBox(const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

// Only the line id is kept, so the notice passed in need not outlive the constructor.
NoticeDialog::NoticeDialog(const WindowServices &services, const CollectionNotice &notice,
                           QWidget *parent)
    : QDialog(parent), m_services(services), m_lineId(notice.lineId)
{
    setWindowTitle(QStringLiteral("催款通知登记"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("顾客名称"),
                 readOnlyBox(QStringLiteral("noticeNameEdit"), notice.clientName));
    form->addRow(QStringLiteral("联系电话"),
                 readOnlyBox(QStringLiteral("noticeMobileEdit"), notice.mobile));
    form->addRow(QStringLiteral("本笔应还"),
                 readOnlyBox(QStringLiteral("noticeAmountEdit"), notice.amountText()));
    form->addRow(QStringLiteral("应还日期"),
                 readOnlyBox(QStringLiteral("noticeDateEdit"), notice.agreedDateText()));
    auto *breakdown = new QLabel(notice.breakdownText());
    breakdown->setObjectName(QStringLiteral("noticeBreakdownLabel"));
    form->addRow(breakdown);
    m_history = new QPlainTextEdit(historyShown(notice.history));
    m_history->setObjectName(QStringLiteral("noticeHistoryEdit"));
    m_history->setReadOnly(true);
    m_history->setMinimumSize(320, 100);
    form->addRow(QStringLiteral("历史催款"), m_history);
    m_remark = new QLineEdit;
    m_remark->setObjectName(QStringLiteral("noticeRemarkEdit"));
    form->addRow(QStringLiteral("催款备注"), m_remark);

    auto *save = new QPushButton(QStringLiteral("保存(&S)"));
    nameButton(save, QStringLiteral("noticeSaveButton"));
    save->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&X)"));
    nameButton(cancel, QStringLiteral("noticeCancelButton"));
    connect(save, &QPushButton::clicked, this, &NoticeDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    m_remark->setFocus();
}

void NoticeDialog::save()
{
    const QString remark = m_remark->text();
    // Only a remark of zero length is refused; a remark of spaces passes.
    if (remark.isEmpty()) {
        m_services.prompter.warning(CollectionNotice::emptyRemarkMessage());
        return;
    }
    // Without a database the save does nothing: no warning, the dialog stays open and saved()
    // stays false.
    if (!m_services.database)
        return;
    try {
        // The store returns the new history, which replaces the shown one just before the dialog
        // closes.
        m_history->setPlainText(historyShown(
            CollectionNoticeStore(*m_services.database).save(m_lineId, remark, m_services.clock)));
    } catch (const StoreError &) {
        // Nothing was written (one transaction); the user learns it instead of believing the
        // notice kept.
        m_services.prompter.warning(QStringLiteral("存储数据库发生错误！"));
        return;
    }
    // m_saved becomes true only after a successful write; cancel and every refused save leave it
    // false.
    m_saved = true;
    accept();
}

bool showCollectionNotice(QWidget *parent, const WindowServices &services, qint64 lineId)
{
    std::optional<CollectionNotice> notice;
    // Without a database the notice stays empty and gets the same read warning below.
    if (services.database) {
        try {
            notice = CollectionNoticeStore(*services.database).load(lineId);
        } catch (const StoreError &) {
            // A store error is treated like a line that no longer exists.
            notice.reset();
        }
    }
    // Every failed load gives the same warning and false, and no dialog opens.
    if (!notice) {
        services.prompter.warning(QStringLiteral("读取数据库发生错误！"));
        return false;
    }
    NoticeDialog dialog(services, *notice, parent);
    // The result of exec() is not used; only a completed save counts as true.
    dialog.exec();
    return dialog.saved();
}

} // namespace lend
