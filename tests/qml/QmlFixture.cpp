#include "QmlFixture.h"

#include "host/HostQml.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/StoreClient.h"

#include <QJsonDocument>
#include <QQmlEngine>

namespace morvanta::testing {

QmlFixture::QmlFixture()
{
    m_store.configure();
}

QmlFixture::~QmlFixture() = default;

void QmlFixture::expose(QQmlEngine &engine)
{
    exposeHostObjects(engine, &m_platform, &m_shell);
    m_context.exposeTo(engine);
    qmlRegisterSingletonInstance("Morvanta.Test", 1, 0, "Fixture", this);
    m_context.start();
}

QString QmlFixture::database() const
{
    return QString::fromStdString(m_store.database().string());
}

bool QmlFixture::storeIdle()
{
    return m_context.client().pendingCount() == 0;
}

void QmlFixture::writeSettings(const QJSValue &record)
{
    const QJsonDocument document = QJsonDocument::fromVariant(record.toVariant());
    m_store.writeSettings(document.toJson(QJsonDocument::Indented).toStdString());
}

QVariant QmlFixture::readSettings() const
{
    const std::string text = TempStore::readFile(m_store.settingsFile());
    if (text == "<missing>")
        return {};
    return jsonToVariant(Json::parse(text, nullptr, false));
}

QStringList QmlFixture::questionTitles() const
{
    QStringList titles;
    for (const auto &question : m_questions.asked())
        titles << question.title;
    return titles;
}

bool QmlFixture::chooseFolder(const QString &path)
{
    return m_folders.answer(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
}

QStringList QmlFixture::openedUrls() const
{
    QStringList urls;
    for (const QUrl &url : m_urls.opened())
        urls << url.toString();
    return urls;
}

} // namespace morvanta::testing
