#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The grid of the emoji picker: the emoji of one category, or the results
// of a search while the query holds a word (EmojiCatalog.h says how search
// matches). Each emoji is shown in the chosen skin tone where it has a
// form in that tone.
//
// QML (`import Morvanta`):
//
//   EmojiModel {
//       category: 0            index into categories
//       query: searchField.text
//       skinTone: 0            0 = the default (yellow) form, 1..5 = the tones
//   }
//
//   categories   [{name, icon}] in Unicode's order ("Smileys & Emotion", ...)
//   skinTones    [{emoji, name}] six samples for the tone choice, tone 0 first
//   searching    the query holds a word: the rows are search results
//   title        the category's name, or "Search results"
//   count        number of rows
//   roles        emoji (the text to insert), name, hasSkinTones
//   emojiAt(row), nameAt(row)   the same for one row ("" out of range)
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
