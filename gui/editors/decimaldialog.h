// The amount box of the editors (InputDecimal): the prompt is the caption and the label, the
// box starts with the value as "0.00" and takes at most eight digits before the point and two
// after. "确认" is the default button, "取消" and Esc cancel.
#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace lend {

class DecimalDialog : public QDialog
{
    Q_OBJECT
public:
    DecimalDialog(const QString &prompt, double value, QWidget *parent = nullptr);

    // The value read back from the box.
    double value() const;

private:
    QLineEdit *m_value;
};

// AskDecimal of the windows: the dialog, modal over `parent`; nothing on cancel.
std::optional<double> askDecimal(const QString &prompt, double value, QWidget *parent);

} // namespace lend
