#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

namespace morvanta {

// The program's icons: simple outline drawings on a 24 by 24 grid, stroke
// width 2 with round caps and joins, in one colour.
//
// Names: alert, arrow-left, arrow-right, building, calendar, chart, check,
// chevron-down, chevron-left, chevron-right, chevron-up, close, construction,
// copy, epic, folder-open, grip, grip-vertical, help, history, home, import,
// lightbulb, list-checks, maximize, minimize, monitor, moon, notes, pencil,
// plus, refresh, restore, search, settings, sun, tag, tags, ticket, trash, x.

// Every known icon name, sorted.
QStringList iconNames();

bool hasIcon(const QString &name);

// A complete SVG document of the icon drawn in the opaque `color` (its
// opacity is left to the painter, which applies it to the whole drawing), or
// an empty array for an unknown name.
QByteArray iconSvg(const QString &name, const QColor &color);

} // namespace morvanta
