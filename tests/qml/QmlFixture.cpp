#include "QmlFixture.h"

#include <QAccessible>
#include <QMetaEnum>

#include "ui/ModelRows.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/StoreClient.h"
#include "storage/SnapshotStore.h"

#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>
#include <QJsonDocument>

#include <filesystem>
#include <QQmlEngine>

namespace morvanta::testing {

QmlFixture::QmlFixture(QQmlEngine &engine) : QObject(&engine)
{
    m_store.configure();
}

QmlFixture::~QmlFixture() = default;

void QmlFixture::attach(QQmlEngine &engine)
{
    auto *fixture = new QmlFixture(engine);
    provideServices(engine, {&fixture->m_context, &fixture->m_platform, &fixture->m_shell});
    fixture->m_context.start();
}

QmlFixture *QmlFixture::create(QQmlEngine *engine, QJSEngine *)
{
    auto *fixture = engine->findChild<QmlFixture *>(QString(), Qt::FindDirectChildrenOnly);
    if (fixture)
        QJSEngine::setObjectOwnership(fixture, QJSEngine::CppOwnership);
    return fixture;
}

void QmlFixture::hideDatabase()
{
    const auto folder = m_store.database();
    std::filesystem::create_directories(folder);
    std::filesystem::rename(folder, folder.string() + ".away");
    TempStore::writeFile(folder, "not a folder");
}

void QmlFixture::unplugDatabase()
{
    const auto folder = m_store.database();
    std::filesystem::create_directories(folder);
    std::filesystem::rename(folder, folder.string() + ".away");
}

void QmlFixture::restoreDatabase()
{
    // Only the stand-in file goes: a folder made meanwhile is the fault a
    // test looks for, and is left for it to see.
    const auto folder = m_store.database();
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(folder, ec)))
        std::filesystem::remove(folder, ec);
    std::filesystem::rename(folder.string() + ".away", folder, ec);
}

void QmlFixture::removeSettings()
{
    std::error_code ec;
    std::filesystem::remove(m_store.settingsFile(), ec);
}

QVariant QmlFixture::recordFile(const QString &schema, const QString &id) const
{
    QFile file(QString::fromStdString((m_store.database() / schema.toStdString() / (id.toStdString() + ".json")).string()));
    if (!file.open(QIODevice::ReadOnly))
        return QVariant::fromValue(nullptr);
    return QString::fromUtf8(file.readAll());
}

void QmlFixture::writeRecordFile(const QString &schema, const QString &id, const QString &text)
{
    TempStore::writeFile(m_store.database() / schema.toStdString() / (id.toStdString() + ".json"), text.toStdString());
}

void QmlFixture::replaceRecordFile(const QString &schema, const QString &id, const QString &text)
{
    const auto folder = m_store.database() / schema.toStdString();
    const auto temporary = folder / ("." + id.toStdString() + ".json.sync-tmp");
    TempStore::writeFile(temporary, text.toStdString());
    std::filesystem::rename(temporary, folder / (id.toStdString() + ".json"));
}

void QmlFixture::removeRecordFile(const QString &schema, const QString &id)
{
    std::filesystem::remove(m_store.database() / schema.toStdString() / (id.toStdString() + ".json"));
}

void QmlFixture::setWindowButtons(const QStringList &left, const QStringList &right)
{
    if (left.isEmpty() && right.isEmpty())
        m_buttonLayout.setLayout(WindowButtonLayout::standard());
    else
        m_buttonLayout.setLayout({left, right});
}

void QmlFixture::setRetryInterval(int milliseconds)
{
    m_context.writes().setRetryInterval(milliseconds);
}

QString QmlFixture::database() const
{
    return QString::fromStdString(m_store.database().string());
}

namespace {

QVariantMap accessibleNode(QAccessibleInterface *node, int depth)
{
    static const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    QVariantMap map;
    map.insert(QStringLiteral("role"), QString::fromLatin1(roles.valueToKey(node->role())));
    map.insert(QStringLiteral("name"), node->text(QAccessible::Name));
    map.insert(QStringLiteral("description"), node->text(QAccessible::Description));
    map.insert(QStringLiteral("invisible"), bool(node->state().invisible));
    map.insert(QStringLiteral("disabled"), bool(node->state().disabled));
    QVariantList children;
    if (depth < 64) {
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface *child = node->child(i))
                children << accessibleNode(child, depth + 1);
        }
    }
    map.insert(QStringLiteral("children"), children);
    return map;
}

} // namespace

QVariantList QmlFixture::modelRows(QAbstractItemModel *model) const
{
    return model ? ::modelRows(*model) : QVariantList();
}

QVariant QmlFixture::accessibleTree(QObject *item) const
{
    QAccessible::setActive(true);
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!node)
        return {};
    return accessibleNode(node, 0);
}

QStringList QmlFixture::pendingWrites()
{
    QStringList writes;
    for (const QString &line : m_context.client().pendingDescriptions()) {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        if (command == QLatin1String("db_set") || command == QLatin1String("db_update") ||
            command == QLatin1String("db_delete") || command == QLatin1String("save_settings") ||
            command == QLatin1String("update_settings"))
            writes << line;
    }
    return writes;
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

QStringList QmlFixture::questionMessages() const
{
    QStringList messages;
    for (const auto &question : m_questions.asked())
        messages << question.message;
    return messages;
}

bool QmlFixture::chooseFolder(const QString &path)
{
    return m_folders.answer(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
}

QVariantList QmlFixture::saveFileRequests() const
{
    QVariantList out;
    for (const auto &request : m_saveFiles.requests())
        out << QVariantMap{{QStringLiteral("title"), request.title},
                           {QStringLiteral("suggestedName"), request.suggestedName},
                           {QStringLiteral("filters"), request.filters}};
    return out;
}

bool QmlFixture::chooseSaveFile(const QString &path, int fileType)
{
    if (path.isEmpty())
        return m_saveFiles.answer(std::nullopt);
    return m_saveFiles.answer(SaveFileChooser::Choice{path, fileType});
}

QVariantList QmlFixture::openFileRequests() const
{
    QVariantList out;
    for (const auto &request : m_openFiles.requests())
        out << QVariantMap{{QStringLiteral("title"), request.title}, {QStringLiteral("filters"), request.filters}};
    return out;
}

bool QmlFixture::chooseOpenFile(const QString &path)
{
    return m_openFiles.answer(path.isEmpty() ? std::nullopt : std::optional<QString>(path));
}

QVariant QmlFixture::fileText(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QVariant::fromValue(nullptr);
    return QString::fromUtf8(file.readAll());
}

QString QmlFixture::clipboard(const QString &format) const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? QString::fromUtf8(data->data(format)) : QString();
}

void QmlFixture::setFontPointSize(qreal points)
{
    static const QFont initial = QGuiApplication::font();
    QFont font = initial;
    if (points > 0)
        font.setPointSizeF(points);
    QGuiApplication::setFont(font);
}

void QmlFixture::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QStringList QmlFixture::openedUrls() const
{
    QStringList urls;
    for (const QUrl &url : m_urls.opened())
        urls << url.toString();
    return urls;
}

QString QmlFixture::takeSnapshot(const QString &reason, const QStringList &dayIds)
{
    std::vector<SnapshotRecord> records;
    for (const QString &id : dayIds)
        records.push_back({"days", id.toStdString()});
    const Outcome taken = SnapshotStore::take(reason.toStdString(), records, false);
    if (!taken.ok)
        qWarning("takeSnapshot: %s", taken.error.c_str());
    const Json &name = taken.ok ? taken.value.value("name", Json()) : Json();
    return name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString();
}

void QmlFixture::clearSnapshots()
{
    std::error_code ec;
    std::filesystem::remove_all(SnapshotStore::folder(), ec);
}

} // namespace morvanta::testing
