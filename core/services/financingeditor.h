// The financing editor without its widgets: the twin of LoanEditor for money the
// business borrows. Its differences: no partly paid lines and no late interest, the finishing
// question before the schedule check, the line proposal always 30 days on, payments confirmed
// strictly in order, and an early payment typed as free text.
#pragma once

#include "core/services/loaneditor.h"
#include "core/ledger/financingplans.h"

namespace lend {

// A plain text box: title and prompt; nothing on cancel.
using AskText = std::function<std::optional<QString>(const QString &title, const QString &prompt)>;

class FinancingEditor
{
public:
    enum class Mode { Edit, Confirm };

    FinancingEditor(FinancingStore &store, AttachmentFiles &files, const Clock &clock, EditorPrompts &prompts);

    bool open(qint64 id, Mode mode);
    QString caption() const;

    FinancingRecord &record() { return m_record; }
    const FinancingRecord &record() const { return m_record; }
    const Schedule &schedule() const { return m_record.schedule; }
    FinancingTotals totals() const { return financingTotals(m_record.schedule, m_record.header.amount); }
    Mode mode() const { return m_mode; }
    bool saved() const { return m_saved; }
    bool canSave() const { return !m_readOnly; }
    bool headerFrozen() const;
    int initialRow() const;
    bool planPanelVisible() const { return m_planPanelVisible; }

    void pickProvider(qint64 providerId);

    void runPlan(FinancingPlan plan, const AskScheduleParams &ask);
    void addLine(const AskAgreementLine &ask);
    void editLastLine(const AskAgreementLine &ask);
    void deleteLastLine();
    void clearOpenLines();

    // "支付确认(&E)" in confirmation mode confirms the earliest unconfirmed line first; "保存(&S)".
    bool confirmOrSave();
    // "提前支付": true when the payment was saved; the editor is then in edit mode.
    bool payEarly(const AskText &askAmount);

    void addAttachment(const QString &path);
    void importAttachments(const QString &folder);
    void removeAttachment(int index);
    QString attachmentPath(int index) const;
    void close();

private:
    bool saveSteps();
    bool save();
    void extendEnd(Date end);

    FinancingStore &m_store;
    AttachmentFiles &m_files;
    const Clock &m_clock;
    EditorPrompts &m_prompts;
    FinancingRecord m_record;
    Mode m_mode = Mode::Edit;
    bool m_planPanelVisible = true;
    bool m_isNew = true;
    bool m_saved = false;
    bool m_readOnly = false;
};

} // namespace lend
