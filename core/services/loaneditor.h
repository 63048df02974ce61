// The loan editor without its widgets: the record, the editing rules in the order
// the window applies them, the questions it asks and the save. The window binds its controls to
// record().header, shows schedule() and totals(), opens its dialogs through the callbacks given
// here, and asks everything else through EditorPrompts.
#pragma once

#include "core/ledger/earlyrepayment.h"
#include "core/ledger/linecommands.h"
#include "core/ledger/loanplans.h"
#include "core/ledger/records.h"
#include "core/ledger/repayment.h"
#include "core/ledger/scheduletotals.h"
#include "core/services/attachmentfiles.h"
#include "core/services/editorprompts.h"
#include "core/services/editorsteps.h"
#include "core/store/ledgerstore.h"

#include <functional>
#include <optional>

namespace lend {

// The plan dialog: given its starting state, what the user confirmed, or nothing on cancel.
using AskScheduleParams = std::function<std::optional<ScheduleParams>(const ScheduleParams &)>;
// An amount box (InputDecimal): prompt and starting value; nothing on cancel.
using AskDecimal = std::function<std::optional<double>(const QString &prompt, double value)>;

struct RepaymentAnswer
{
    double amount = 0;
    RepaymentMode mode = RepayInFull;
};
// The repayment dialog (AskRepaymentAmount) for the target line and its due total.
using AskRepayment = std::function<std::optional<RepaymentAnswer>(const AgreementLine &, double dueTotal)>;

class LoanEditor
{
public:
    enum class Mode { Edit, Confirm };

    LoanEditor(LoanStore &store, AttachmentFiles &files, const Clock &clock, EditorPrompts &prompts);

    // open: a new loan for id -1, else the saved one. False (with "读取数据发生错误！")
    // when it cannot be read or does not exist.
    bool open(qint64 id, Mode mode);
    QString caption() const;

    LoanRecord &record() { return m_record; }
    const LoanRecord &record() const { return m_record; }
    const Schedule &schedule() const { return m_record.schedule; }
    LoanTotals totals() const { return loanTotals(m_record.schedule); }
    Mode mode() const { return m_mode; }
    bool saved() const { return m_saved; }
    bool canSave() const { return !m_readOnly; }
    // Customer, start date and amount are fixed once money came in.
    bool headerFrozen() const;
    // Where the grid starts in confirmation mode: the line to confirm.
    int initialRow() const;
    // The plan and line panel is shown in edit mode, and again after an early repayment.
    bool planPanelVisible() const { return m_planPanelVisible; }

    void pickCustomer(qint64 customerId);
    // Choosing tiered interest only warns; the choice stays.
    void setTiered(bool on);

    void runPlan(LoanPlan plan, const AskScheduleParams &ask);
    void addLine(const AskAgreementLine &ask);
    void editLastLine(const AskAgreementLine &ask);
    void deleteLastLine();
    void adjustInterest(int row, const AskDecimal &ask);
    void clearOpenLines();
    void clearOpenLinesKeepingLateInterest();

    // The save button: in confirmation mode it confirms the next repayment first. True when the
    // loan was saved (the window closes).
    bool confirmOrSave(const AskRepayment &askRepayment);
    // "提前还贷": true when the payment was saved; the editor is then in edit mode.
    bool repayEarly(const AskDecimal &askAmount);

    void addAttachment(const QString &path);
    void importAttachments(const QString &folder);
    void removeAttachment(int index);
    QString attachmentPath(int index) const;
    // Closing the window: copies no saved row refers to are removed.
    void close();

private:
    bool confirmRepayment(const AskRepayment &ask);
    bool saveSteps();
    bool save();
    void extendEnd(Date end);

    LoanStore &m_store;
    AttachmentFiles &m_files;
    const Clock &m_clock;
    EditorPrompts &m_prompts;
    LoanRecord m_record;
    Mode m_mode = Mode::Edit;
    bool m_planPanelVisible = true;
    bool m_isNew = true;
    bool m_saved = false;
    bool m_readOnly = false;
};

QString tieredNotice();

} // namespace lend
