// The words of one lendctl command line: options ("--name value", "--name=value", switches
// "--name") and positional words, checked against what the command accepts. Every reader
// turns a bad or missing value into a UsageError with a one-line message naming the option.
#pragma once

#include "core/common/date.h"
#include "core/ledger/amountinput.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace lend::cli {

// A command line that does not fit its command: reported in one line, exit status 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

struct OptionDef
{
    QString name;      // without the leading "--"
    QString valueName; // shown in the usage ("DATE"); empty for a switch
    QString help;      // one line for the usage text

    bool takesValue() const { return !valueName.isEmpty(); }
    // The same option as a command words it: its own help line or value name.
    OptionDef withHelp(const QString &text) const { return {name, valueName, text}; }
    OptionDef withValueName(const QString &value) const { return {name, value, help}; }
};

class Arguments
{
public:
    // Splits `words` into options and positional words. Unknown options, a missing value,
    // a value given to a switch, a repeated option and more than `maxPositionals` positional
    // words are usage errors.
    static Arguments parse(const QStringList &words, const QList<OptionDef> &options,
                           int maxPositionals);

    bool isSet(const QString &name) const;
    const QStringList &positionals() const { return m_positionals; }

    // Readers of an option that must be present.
    QString text(const QString &name) const;
    double number(const QString &name) const; // a finite decimal number
    // An amount or rate as the editors' masked boxes take it: a finite number, not negative.
    double nonNegativeNumber(const QString &name) const;
    // An amount or rate that the editor's box of `mask` could hold: finite, not negative, and
    // not more digits than the box has.
    double masked(const QString &name, NumberMask mask) const;
    Date date(const QString &name) const;         // "YYYY-MM-DD"
    DateTime dateTime(const QString &name) const; // "YYYY-MM-DD[ HH:MM:SS]"
    int integer(const QString &name, int min, int max) const;
    // The position of the value in `names` (a closed list such as the rate types).
    int choice(const QString &name, const QStringList &names) const;

private:
    QHash<QString, QString> m_values; // switches map to an empty text
    QStringList m_positionals;
};

} // namespace lend::cli
