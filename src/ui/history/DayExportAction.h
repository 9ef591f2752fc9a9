#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class Platform;
class StoreClient;

// History's "Export…": asks where to save (CSV or iCalendar) and writes the
// days of the range on show, or every day, in the format of the file name's
// suffix when it is .csv or .ics, else of the chosen file type, whose suffix
// is then added. The days are read as the screens read them and the file is
// written crash-safely on the store's thread.
class DayExportAction : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // What the last export did: "Exported 3 days to days.csv", or why it
    // failed; "" before the first and after a cancelled one.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY messageChanged)
public:
    // In QML it takes the application's store client and platform services.
    explicit DayExportAction(QObject *parent = nullptr);
    DayExportAction(StoreClient &client, Platform &platform, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    bool busy() const { return m_busy; }
    QString message() const { return m_message; }
    bool failed() const { return m_failed; }

    // The file types offered, CSV first.
    static QStringList fileTypes();

    // Date ids; "" (or anything but a Date id) leaves that end open. Does
    // nothing while an export runs.
    Q_INVOKABLE void run(const QString &fromId, const QString &toId);

signals:
    void busyChanged();
    void messageChanged();
    // After the file is in place.
    void exported(const QString &path, int dayCount);

private:
    void write(const QString &path, bool csv, const QString &fromId, const QString &toId);
    void finish(const QString &message, bool failed);

    QPointer<StoreClient> m_client;
    QPointer<Platform> m_platform;
    bool m_busy = false;
    QString m_message;
    bool m_failed = false;
};

} // namespace morvanta
