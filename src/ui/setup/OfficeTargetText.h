#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The text rules of the two office-target fields (percent of days and of
// weekdays in the office, 0 to 100).

// The value of a field's text: the text read as a decimal number ("12.5",
// "-3", ".5", "1e2"; white space around it is ignored), clamped to 0..100
// without rounding. An empty or unreadable text gives 0.
double readTarget(const QString &text);

// A number written as the shortest decimal text that reads back as the same
// number, without an exponent: 60, 12.5, 33.333, 0.0000001.
QString targetText(double value);

// The text a field starts with: the stored value written as above, or "0"
// when the record has no number under the key.
QString storedTargetText(const QVariant &stored);

// One press of an arrow key: the value moves by 0.1 to the next multiple of
// 0.1 in that direction (up when `steps` is positive), within 0..100, and
// is answered as text. An empty or unreadable text counts as 0.
QString stepTarget(const QString &text, int steps);

// The same rules for QML: the singleton `OfficeTargetText` of
// `import Morvanta`.
//   OfficeTargetText.read(text)          the clamped value
//   OfficeTargetText.text(value)         the shortest decimal text
//   OfficeTargetText.storedText(value)   the first text of a field
//   OfficeTargetText.step(text, steps)   the text after arrow-key steps
class OfficeTargetTextQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OfficeTargetText)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE double read(const QString &text) const { return readTarget(text); }
    Q_INVOKABLE QString text(double value) const { return targetText(value); }
    Q_INVOKABLE QString storedText(const QVariant &stored) const { return storedTargetText(stored); }
    Q_INVOKABLE QString step(const QString &text, int steps) const { return stepTarget(text, steps); }
};

} // namespace morvanta
