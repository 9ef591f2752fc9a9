#include "Platform.h"

#include "ColorSchemeSource.h"
#include "FolderChooser.h"
#include "OsInfo.h"
#include "QuestionDialog.h"
#include "UrlOpener.h"
#include "WindowButtonLayout.h"

#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include <optional>

namespace morvanta {

namespace {

// Runs a QML callback; an exception thrown inside it is reported, not lost.
void callBack(QJSValue callback, const QJSValueList &args)
{
    const QJSValue result = callback.call(args);
    if (result.isError())
        qWarning("Platform: callback failed: %s", qPrintable(result.toString()));
}

std::optional<QuestionDialog::Kind> kindFromName(const QString &name)
{
    if (name == QLatin1String("info"))
        return QuestionDialog::Kind::Info;
    if (name == QLatin1String("warning"))
        return QuestionDialog::Kind::Warning;
    if (name == QLatin1String("error"))
        return QuestionDialog::Kind::Error;
    return std::nullopt;
}

} // namespace

Platform::Platform(Services services, QObject *parent) : QObject(parent), m_services(services)
{
    connect(&m_services.colorScheme, &ColorSchemeSource::changed, this, &Platform::prefersDarkChanged);
    if (m_services.buttonLayout)
        connect(m_services.buttonLayout, &WindowButtonLayoutSource::changed, this, &Platform::windowButtonsChanged);
}

QString Platform::os() const
{
    return m_services.os.platformName();
}

bool Platform::prefersDark() const
{
    return m_services.colorScheme.prefersDark();
}

QStringList Platform::windowButtonsLeft() const
{
    return (m_services.buttonLayout ? m_services.buttonLayout->layout() : WindowButtonLayout::standard()).left;
}

QStringList Platform::windowButtonsRight() const
{
    return (m_services.buttonLayout ? m_services.buttonLayout->layout() : WindowButtonLayout::standard()).right;
}

QString Platform::openUrl(const QString &url)
{
    // Links are built verbatim (tracker base + ticket) and read tolerantly,
    // by the same function that encodes a link copied as text. Which
    // addresses may be opened at all is the opener's rule alone.
    return m_services.urls.open(linkUrl(url));
}

QString Platform::showFile(const QString &path)
{
    return m_services.urls.showFile(path);
}

void Platform::askQuestion(const QString &title, const QString &message, const QString &kind,
                           const QJSValue &callback)
{
    const std::optional<QuestionDialog::Kind> dialogKind = kindFromName(kind);
    if (!dialogKind) {
        qWarning("Platform.askQuestion: unknown kind \"%s\" (use \"info\", \"warning\" or \"error\")",
                 qPrintable(kind));
        return;
    }
    if (!callback.isCallable()) {
        qWarning("Platform.askQuestion: the last argument must be a function");
        return;
    }
    QPointer<Platform> self(this);
    m_services.questions.ask(title, message, *dialogKind, [self, callback](bool yes) {
        if (self)
            callBack(callback, {QJSValue(yes)});
    });
}

void Platform::chooseFolder(const QString &title, const QJSValue &callback)
{
    if (!callback.isCallable()) {
        qWarning("Platform.chooseFolder: the last argument must be a function");
        return;
    }
    QPointer<Platform> self(this);
    m_services.folders.choose(title, [self, callback](std::optional<QString> folder) {
        if (self)
            callBack(callback, {QJSValue(folder.value_or(QString()))});
    });
}

void Platform::chooseOpenFile(const QString &title, const QStringList &filters, const QJSValue &callback)
{
    if (!callback.isCallable()) {
        qWarning("Platform.chooseOpenFile: the last argument must be a function");
        return;
    }
    QPointer<Platform> self(this);
    const OpenFileChooser::Result result = [self, callback](std::optional<QString> path) {
        if (self)
            callBack(callback, {QJSValue(path.value_or(QString()))});
    };
    if (!m_services.openFiles) {
        QTimer::singleShot(0, this, [result] { result(std::nullopt); });
        return;
    }
    m_services.openFiles->choose(title, filters, result);
}

void Platform::chooseSaveFile(const QString &title, const QString &suggestedName, const QStringList &filters,
                              SaveFileChooser::Result result)
{
    if (!m_services.saveFiles) {
        QTimer::singleShot(0, this, [result = std::move(result)] { result(std::nullopt); });
        return;
    }
    m_services.saveFiles->choose(title, suggestedName, filters, std::move(result));
}

} // namespace morvanta
