// What adding a customer or provider gave: the key the database gave it and the short code
// made from its name, or the message that refused it (then nothing was written).
#pragma once

#include <QString>

#include <optional>

namespace lend {

struct AddOutcome
{
    std::optional<qint64> id;
    QString code;    // Code / ClientCode
    QString refusal; // empty when the row was added

    bool added() const { return id.has_value(); }
};

// A text longer than its input limit, counted in GBK bytes as the editors' fields count it
// (a Chinese character is two bytes, one outside GBK two or four); `label` names the field.
std::optional<QString> inputLimitRefusal(const QString &label, const QString &text, int limit);
// A text holding a character that cannot be stored (a lone surrogate, NUL).
std::optional<QString> unstorableTextRefusal(const QString &label, const QString &text);

} // namespace lend
