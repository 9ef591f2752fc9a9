#include "DaySearch.h"

#include "DayRecord.h"

#include "storage/RecordScan.h"
#include "ui/frame/Log.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/UnsavedWrites.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace morvanta {

DaySearch &DaySearch::of(UnsavedWrites &writes)
{
    auto *found = writes.findChild<DaySearch *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new DaySearch(writes);
}

DaySearch::DaySearch(UnsavedWrites &writes) : QObject(&writes), m_writes(writes)
{
    connect(&m_watch, &RecordWatch::changed, this, &DaySearch::reload);
    // A write of this program has landed when a record leaves the log: read
    // the folder then, without waiting for the watch to settle.
    connect(&m_writes, &UnsavedWrites::written, this, [this](const QString &schema) {
        if (m_users > 0 && m_index && schema == QLatin1String(daysSchema))
            reload();
    });
}

void DaySearch::use(SettingsContext *settings)
{
    if (settings && m_settings != settings) {
        if (m_settings)
            disconnect(m_settings, nullptr, this, nullptr);
        m_settings = settings;
        connect(m_settings, &SettingsContext::settingsChanged, this, &DaySearch::follow);
    }
    if (m_users++ == 0) {
        follow();
        reload();
    }
}

void DaySearch::release()
{
    if (m_users > 0 && --m_users == 0)
        m_watch.stop();
}

void DaySearch::follow()
{
    const QString folder = m_users > 0 && m_settings ? m_settings->recordFolder(QString::fromLatin1(daysSchema))
                                                     : QString();
    if (m_watch.followFolder(folder) && m_index)
        reload();
}

void DaySearch::setLabels(const std::map<QString, QString> &names)
{
    if (names == m_labels)
        return;
    m_labels = names;
    if (m_index) {
        m_index->setLabels(m_labels);
        emit changed();
    }
}

void DaySearch::reload()
{
    if (m_loading) {
        m_again = true;
        return;
    }
    m_loading = true;
    m_again = false;
    m_watch.markSeen();
    m_writes.client().dbScan(daysSchema, this, [this](const Outcome &outcome) {
        ++m_loads;
        if (!outcome.ok || !outcome.scan) {
            qCWarning(lcMorvanta) << "Search: failed to read the days:" << outcome.error.c_str();
            m_loading = false;
            if (m_again)
                reload();
            return;
        }
        take(outcome.scan);
    });
}

void DaySearch::take(std::shared_ptr<const RecordScan> scan)
{
    if (m_index && m_index->changedIn(scan->records) <= buildElsewhereAbove) {
        if (m_index->update(scan->records) > 0)
            emit changed();
        m_loading = false;
        if (m_again)
            reload();
        return;
    }
    // Many records at once (the first index): on a pool thread, from scratch;
    // searches meanwhile use the index there was.
    QPointer<DaySearch> self(this);
    const std::map<QString, QString> labels = m_labels;
    QThreadPool::globalInstance()->start([self, scan = std::move(scan), labels] {
        auto built = std::make_shared<SearchIndex>();
        built->setLabels(labels);
        built->update(scan->records);
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return; // the program is ending
        QMetaObject::invokeMethod(app, [self, built] {
            if (!self)
                return;
            const bool first = !self->m_index;
            self->m_index = built;
            // Labels may have come while it was being built.
            self->m_index->setLabels(self->m_labels);
            if (first)
                emit self->readyChanged();
            emit self->changed();
            self->m_loading = false;
            if (self->m_again)
                self->reload();
        });
    });
}

} // namespace morvanta
