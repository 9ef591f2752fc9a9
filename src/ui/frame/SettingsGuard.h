#pragma once

#include "storage/Outcome.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class Router;
class StoreClient;

// A screen's private copy of the settings record. Reads it when the screen
// is made and again when the path changes while the screen stays shown;
// when no record can be read it sends the user to the setup wizard,
// replacing the current history entry. The screen draws nothing while
// `loading` is true.
class SettingsGuard : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    // In QML the guard takes the application's store client and router.
    explicit SettingsGuard(QObject *parent = nullptr);
    SettingsGuard(StoreClient &client, Router &router, QObject *parent = nullptr);

    // Made in QML: the store client and router of its engine.
    void classBegin() override;
    void componentComplete() override { start(); }
    void start();

    QVariant settings() const;
    const Json &settingsJson() const { return m_settings; }
    bool loading() const { return m_loading; }

    Q_INVOKABLE void refreshSettings();

signals:
    void settingsChanged();
    void loadingChanged();

private:
    void read();

    StoreClient *m_client = nullptr;
    QPointer<Router> m_router;
    Json m_settings;
    bool m_loading = true;
    bool m_started = false;
};

} // namespace morvanta
