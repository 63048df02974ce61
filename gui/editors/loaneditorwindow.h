// The loan editor window ("新增贷款信息" / "查看/修改贷款信息"): one loan's header, its agreement
// grid with the plan, line and "其他功能" commands, its remark and attachments, printing, the
// save, and in confirmation mode the repayment and the early repayment. Every rule is the
// LoanEditor's; the window shows its record, hands it what the user enters and opens the
// dialogs the engine asks for.
//
//   bool saved = editLoan(services, windows, id, mainWindow);           // -1: a new loan
//   bool saved = confirmLoanRepayment(services, windows, id, mainWindow);
#pragma once

#include "core/services/loaneditor.h"
#include "gui/editors/loaneditorform.h"

#include <QDialog>

#include <memory>

namespace lend {

class LoanStore;
class AttachmentFiles;
class WindowOpener;
struct WindowServices;

class LoanEditorWindow : public QDialog
{
    Q_OBJECT
public:
    LoanEditorWindow(const WindowServices &services, WindowOpener &windows,
                     QWidget *parent = nullptr);
    ~LoanEditorWindow() override;

    // Loads the loan (-1: a new one); false, after the read error, when it cannot be shown.
    bool open(qint64 id, EditorMode mode);
    const LoanEditor &editor() const { return *m_editor; }
    const LoanEditorForm &form() const { return m_form; }

    // Esc, "取消(&X)" and the window's close button: unsaved changes are given up, and
    // principal left unscheduled is left so, only after the user agrees.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHeader();
    void connectCommands();
    void refresh();
    void refreshSchedule();
    void refreshAttachments();
    void refreshLineButtons();
    void showRateCheck();
    // Shows the record again when a setter refused the value the control holds.
    void keep(bool taken);

    void pickCustomer();
    void save();
    void repayEarly();
    void printBill();
    void exportSchedule();
    void openAttachment();
    int attachmentRow() const;

    AskScheduleParams askParams();
    AskAgreementLine askLine();
    AskDecimal askDecimalValue();

    const WindowServices &m_services;
    WindowOpener &m_windows;
    std::unique_ptr<LoanStore> m_store;
    std::unique_ptr<AttachmentFiles> m_files;
    std::unique_ptr<LoanEditor> m_editor;
    LoanEditorForm m_form;
    bool m_refreshing = false;
    bool m_closing = false;
};

bool editLoan(const WindowServices &services, WindowOpener &windows, qint64 id, QWidget *parent);
bool confirmLoanRepayment(const WindowServices &services, WindowOpener &windows, qint64 id,
                          QWidget *parent);

} // namespace lend
