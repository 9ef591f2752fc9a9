#pragma once

#include <QObject>

namespace morvanta {

// Whether the system asks for dark colours. changed() is emitted whenever
// prefersDark() gives a different answer than before.
class ColorSchemeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool prefersDark() const = 0;

signals:
    void changed();
};

} // namespace morvanta
