// "催款通知登记": the collection notice on one loan instalment. Shows the customer, the
// customer's mobile, what is still owed on the line with its breakdown, the agreed date and
// the notice history; takes a remark and saves it as the line's newest notice (the store keeps
// the history within its 250 characters).
#pragma once

#include "core/store/collectionnotice.h"
#include "gui/services/windowservices.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace lend {

class NoticeDialog : public QDialog
{
    Q_OBJECT
public:
    NoticeDialog(const WindowServices &services, const CollectionNotice &notice,
                 QWidget *parent = nullptr);
    bool saved() const { return m_saved; }

private:
    void save();

    const WindowServices &m_services;
    qint64 m_lineId;
    QLineEdit *m_remark;
    QPlainTextEdit *m_history;
    bool m_saved = false;
};

// Opens the notice window on agreement line `lineId`; true when a notice was saved. A line
// that can no longer be read is reported and nothing opens.
bool showCollectionNotice(QWidget *parent, const WindowServices &services, qint64 lineId);

} // namespace lend
