// The financing editor window ("融资记录登记"): one borrowing from a fund provider, its header,
// the payment schedule with the plan, line and "其他功能" commands, totals, remark and
// attachments, printing, the save, and in payment-confirmation mode the payment of the next
// line and the early payment. Every rule is the FinancingEditor's; the window shows its record,
// hands it what the user enters and opens the dialogs the engine asks for.
//
//   bool saved = editFinancing(services, windows, id, mainWindow);     // -1: a new record
//   bool saved = confirmFinancingPayment(services, windows, id, mainWindow);
#pragma once

#include "core/services/financingeditor.h"
#include "gui/editors/financingeditorform.h"

#include <QDialog>

#include <memory>

namespace lend {

class FinancingStore;
class AttachmentFiles;
class WindowOpener;
struct WindowServices;

class FinancingEditorWindow : public QDialog
{
    Q_OBJECT
public:
    FinancingEditorWindow(const WindowServices &services, WindowOpener &windows,
                          QWidget *parent = nullptr);
    ~FinancingEditorWindow() override;

    // Loads the record (-1: a new one); false, after the read error, when it cannot be shown.
    bool open(qint64 id, EditorMode mode);
    const FinancingEditor &editor() const { return *m_editor; }
    const FinancingEditorForm &form() const { return m_form; }

    // Esc, "取消(&X)" and the window's close button: unsaved changes are given up only after
    // the user agrees.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHeader();
    void connectCommands();
    void refresh();
    void refreshSchedule();
    void refreshLineButtons();
    // Shows the record again when a setter refused the value the control holds.
    void keep(bool taken);

    void pickProvider();
    void save();
    void payEarly();
    void printBill();
    void exportSchedule();
    void openAttachment();

    AskScheduleParams askParams();
    AskAgreementLine askLine();

    const WindowServices &m_services;
    WindowOpener &m_windows;
    std::unique_ptr<FinancingStore> m_store;
    std::unique_ptr<AttachmentFiles> m_files;
    std::unique_ptr<FinancingEditor> m_editor;
    FinancingEditorForm m_form;
    bool m_openedForPayment = false;
    bool m_refreshing = false;
    bool m_closing = false;
};

bool editFinancing(const WindowServices &services, WindowOpener &windows, qint64 id,
                   QWidget *parent);
bool confirmFinancingPayment(const WindowServices &services, WindowOpener &windows, qint64 id,
                             QWidget *parent);

} // namespace lend
