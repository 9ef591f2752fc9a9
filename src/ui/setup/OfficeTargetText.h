#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The text rules of the two office-target fields (percent of days and of
// weekdays in the office, 0 to 100).

// How the text of a field became the value it stores.
enum class TargetFit {
    Kept,       // the number as typed (also an empty text, which is 0)
    Rounded,    // rounded to one decimal, within 0..100
    Raised,     // below 0, raised to 0
    Lowered,    // above 100, lowered to 100
    Unreadable, // not a number: 0
};

struct TargetReading {
    double value = 0;
    TargetFit fit = TargetFit::Kept;
};

// The value of a field's text: the text read as a decimal number ("12.5",
// "-3", ".5", "1e2"; white space around it is ignored), rounded to one
// decimal (halves away from zero: 12.345 gives 12.3, 12.25 gives 12.3) and
// then brought into 0..100. The decimal separator is "." or, when given,
// the locale's own `decimalPoint` ("," in German: "55,5" is 55.5); no group
// separators are read. An empty text gives 0 as typed; an unreadable one
// gives 0 too, and says so in `fit`.
TargetReading readTargetText(const QString &text, const QString &decimalPoint = QString());
inline double readTarget(const QString &text, const QString &decimalPoint = QString())
{
    return readTargetText(text, decimalPoint).value;
}

// A number written as the shortest decimal text that reads back as the same
// number, without an exponent: 60, 12.5, 33.333, 0.0000001.
QString targetText(double value);

// The text a field starts with: the stored value written as above, or "0"
// when the record has no number under the key.
QString storedTargetText(const QVariant &stored);

// One press of an arrow key: the value moves by 0.1 to the next multiple of
// 0.1 in that direction (up when `steps` is positive), within 0..100, and
// is answered as text. An empty or unreadable text counts as 0; the
// decimal separator is read as by readTargetText.
QString stepTarget(const QString &text, int steps, const QString &decimalPoint = QString());

// The same rules for QML, as the singleton `OfficeTargetText`.
class OfficeTargetTextQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OfficeTargetText)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE double read(const QString &text, const QString &decimalPoint = QString()) const
    {
        return readTarget(text, decimalPoint);
    }
    // "kept", "rounded", "raised", "lowered" or "unreadable".
    Q_INVOKABLE QString fit(const QString &text, const QString &decimalPoint = QString()) const;
    Q_INVOKABLE QString text(double value) const { return targetText(value); }
    Q_INVOKABLE QString storedText(const QVariant &stored) const { return storedTargetText(stored); }
    Q_INVOKABLE QString step(const QString &text, int steps, const QString &decimalPoint = QString()) const
    {
        return stepTarget(text, steps, decimalPoint);
    }
};

} // namespace morvanta
