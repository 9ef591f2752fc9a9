#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The grid of the emoji picker: the emoji of one category, or the results of
// a search while the query holds a word (EmojiCatalog says how search
// matches), each in the chosen skin tone where it has a form in it.
// `categories` are [{name, icon}] in Unicode's order, `skinTones` six
// samples [{emoji, name}] for the tone choice, tone 0 (the default yellow
// form) first; `title` is the category's name or "Search results".
class EmojiModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList skinTones READ skinTones CONSTANT)
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int skinTone READ skinTone WRITE setSkinTone NOTIFY skinToneChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY rowsChanged)
    Q_PROPERTY(QString title READ title NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)

public:
    // `emoji` is the text to insert.
    enum Role { EmojiRole = Qt::UserRole + 1, NameRole, HasSkinTonesRole };

    explicit EmojiModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariantList categories() const;
    QVariantList skinTones() const;
    int category() const { return m_category; }
    void setCategory(int category);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int skinTone() const { return m_skinTone; }
    void setSkinTone(int tone);
    bool searching() const { return m_searching; }
    QString title() const;
    int count() const { return int(m_rows.size()); }

    // The roles of one row; "" out of range.
    Q_INVOKABLE QString emojiAt(int row) const;
    Q_INVOKABLE QString nameAt(int row) const;

signals:
    void categoryChanged();
    void queryChanged();
    void skinToneChanged();
    void rowsChanged();

private:
    void refill();
    int shownForm(int row) const;

    int m_category = 0;
    QString m_query;
    int m_skinTone = 0;
    bool m_searching = false;
    QList<int> m_rows; // base forms, as table indices
};

} // namespace morvanta
