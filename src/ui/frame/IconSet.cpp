#include "IconSet.h"

#include <QHash>

#include <algorithm>

namespace morvanta {

namespace {

// The body of each drawing, inside an <svg> that sets the viewBox, the
// stroke and the caps. "C" stands for the colour where an element is filled
// rather than stroked.
const QHash<QString, QByteArray> &drawings()
{
    static const QHash<QString, QByteArray> table = [] {
        QHash<QString, QByteArray> t;

        // Window buttons.
        t["minimize"] = R"(<path d="M5 12h14"/>)";
        t["maximize"] = R"(<rect x="5" y="5" width="14" height="14" rx="1.5"/>)";
        t["restore"] = R"(<rect x="4" y="8" width="12" height="12" rx="1.5"/>)"
                       R"(<path d="M8 8V5.5A1.5 1.5 0 0 1 9.5 4h9A1.5 1.5 0 0 1 20 5.5v9a1.5 1.5 0 0 1-1.5 1.5H16"/>)";
        t["x"] = R"(<path d="M6.5 6.5l11 11M17.5 6.5l-11 11"/>)";

        // Navigation.
        t["calendar"] = R"(<rect x="3.5" y="5" width="17" height="15.5" rx="2"/>)"
                        R"(<path d="M3.5 10h17M8 3v4M16 3v4"/>)"
                        R"(<path d="M8 13.75h.01M12 13.75h.01M16 13.75h.01M8 17h.01M12 17h.01"/>)";
        t["history"] = R"(<path d="M3.5 12A8.5 8.5 0 1 0 5.99 5.99"/>)"
                       R"(<path d="M6 2.6V6h3.4"/>)"
                       R"(<path d="M12 8v4.2l2.6 2.3"/>)";
        t["chart"] = R"(<path d="M3 20.5h18"/>)"
                     R"(<path d="M6.5 20.5v-6M12 20.5V5M17.5 20.5V10"/>)";
        t["tag"] = R"(<path d="M3.5 5v6.1l9.2 9.2a1.6 1.6 0 0 0 2.3 0l5.3-5.3a1.6 1.6 0 0 0 0-2.3L11.1 3.5H5A1.5 1.5 0 0 0 3.5 5z"/>)"
                   R"(<circle cx="8" cy="8" r="1.3"/>)";
        t["tags"] = R"(<path d="M2.5 8v5.2l7.6 7.6a1.5 1.5 0 0 0 2.1 0l4.6-4.6a1.5 1.5 0 0 0 0-2.1L9.2 6.5H4A1.5 1.5 0 0 0 2.5 8z"/>)"
                    R"(<circle cx="6.3" cy="10.3" r="1.1"/>)"
                    R"(<path d="M11.5 3.5h2.3l7.4 7.4a1.5 1.5 0 0 1 0 2.1L17 17.2"/>)";
        t["settings"] = R"(<path d="M9.32 5.53A7 7 0 0 1 10.31 5.21L10.66 2.49A9.6 9.6 0 0 1 13.34 2.49L13.69 5.21)"
                        R"(A7 7 0 0 1 14.68 5.53A7 7 0 0 1 15.61 6L17.78 4.33A9.6 9.6 0 0 1 19.67 6.22L18 8.39)"
                        R"(A7 7 0 0 1 18.47 9.32A7 7 0 0 1 18.79 10.31L21.51 10.66A9.6 9.6 0 0 1 21.51 13.34)"
                        R"(L18.79 13.69A7 7 0 0 1 18.47 14.68A7 7 0 0 1 18 15.61L19.67 17.78A9.6 9.6 0 0 1 17.78 19.67)"
                        R"(L15.61 18A7 7 0 0 1 14.68 18.47A7 7 0 0 1 13.69 18.79L13.34 21.51A9.6 9.6 0 0 1 10.66 21.51)"
                        R"(L10.31 18.79A7 7 0 0 1 9.32 18.47A7 7 0 0 1 8.39 18L6.22 19.67A9.6 9.6 0 0 1 4.33 17.78)"
                        R"(L6 15.61A7 7 0 0 1 5.53 14.68A7 7 0 0 1 5.21 13.69L2.49 13.34A9.6 9.6 0 0 1 2.49 10.66)"
                        R"(L5.21 10.31A7 7 0 0 1 5.53 9.32A7 7 0 0 1 6 8.39L4.33 6.22A9.6 9.6 0 0 1 6.22 4.33)"
                        R"(L8.39 6A7 7 0 0 1 9.32 5.53Z"/>)"
                        R"(<circle cx="12" cy="12" r="3"/>)";

        // Setup and theme.
        t["folder-open"] = R"(<path d="M4.5 19.5A1.5 1.5 0 0 1 3 18V5.5A1.5 1.5 0 0 1 4.5 4h4.2l2.1 2.5h6.7)"
                           R"(A1.5 1.5 0 0 1 19 8v2.5"/>)"
                           R"(<path d="M4.5 19.5h12.7a1.5 1.5 0 0 0 1.4-1L21 11.8a.6.6 0 0 0-.6-.8H7.6a1.5 1.5 0 0 0-1.4 1z"/>)";
        t["lightbulb"] = R"(<path d="M9 16.5v-1.1C7.1 14.2 5.5 12.4 5.5 9.6a6.5 6.5 0 0 1 13 0c0 2.8-1.6 4.6-3.5 5.8v1.1z"/>)"
                         R"(<path d="M9.5 19.5h5M10.5 22h3"/>)";
        t["sun"] = R"(<circle cx="12" cy="12" r="4"/>)"
                   R"(<path d="M12 2.5v2M12 19.5v2M2.5 12h2M19.5 12h2M5.3 5.3l1.4 1.4M17.3 17.3l1.4 1.4)"
                   R"(M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4"/>)";
        t["moon"] = R"(<path d="M19.5 14.6A8 8 0 1 1 9.4 4.5a6.4 6.4 0 0 0 10.1 10.1z"/>)";
        t["monitor"] = R"(<rect x="2.5" y="4" width="19" height="12.5" rx="1.5"/>)"
                       R"(<path d="M8.5 20.5h7M12 16.5v4"/>)";

        // Editing.
        t["check"] = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";
        t["plus"] = R"(<path d="M12 5v14M5 12h14"/>)";
        t["pencil"] = R"(<path d="M4 20l.9-4.4L15.7 4.8a1.9 1.9 0 0 1 2.6 0l.9.9a1.9 1.9 0 0 1 0 2.6L8.4 19.1z"/>)"
                      R"(<path d="M13.6 6.9l3.5 3.5"/>)";
        t["trash"] = R"(<path d="M4 6.5h16"/>)"
                     R"(<path d="M9.5 6.5v-2a1 1 0 0 1 1-1h3a1 1 0 0 1 1 1v2"/>)"
                     R"(<path d="M6 6.5l.9 13.1a1.5 1.5 0 0 0 1.5 1.4h7.2a1.5 1.5 0 0 0 1.5-1.4L18 6.5"/>)"
                     R"(<path d="M10 11v5.5M14 11v5.5"/>)";
        t["grip"] = R"(<g fill="C" stroke="none"><circle cx="9" cy="6" r="1.6"/><circle cx="15" cy="6" r="1.6"/>)"
                    R"(<circle cx="9" cy="12" r="1.6"/><circle cx="15" cy="12" r="1.6"/>)"
                    R"(<circle cx="9" cy="18" r="1.6"/><circle cx="15" cy="18" r="1.6"/></g>)";
        t["search"] = R"(<circle cx="10.5" cy="10.5" r="6.5"/><path d="M15.3 15.3l5.2 5.2"/>)";

        // Day editor and history.
        t["home"] = R"(<path d="M3.5 11.2L12 4l8.5 7.2"/>)"
                    R"(<path d="M5.8 9.4V19a1.2 1.2 0 0 0 1.2 1.2h10a1.2 1.2 0 0 0 1.2-1.2V9.4"/>)"
                    R"(<path d="M10 20.2v-5.4h4v5.4"/>)";
        t["building"] = R"(<path d="M3 21h18"/>)"
                        R"(<path d="M5 21V4.5A1.5 1.5 0 0 1 6.5 3h7A1.5 1.5 0 0 1 15 4.5V21"/>)"
                        R"(<path d="M15 9h2.5A1.5 1.5 0 0 1 19 10.5V21"/>)"
                        R"(<path d="M8.5 7h3M8.5 10.5h3M8.5 14h3M10 21v-3"/>)";
        t["refresh"] = R"(<path d="M4.27 9.93A8 8 0 0 1 18.55 7.41"/><path d="M18.8 3.4v4.2h-4.2"/>)"
                       R"(<path d="M19.73 14.07A8 8 0 0 1 5.45 16.59"/><path d="M5.2 20.6v-4.2h4.2"/>)";
        t["import"] = R"(<path d="M12 3.5v11.5M7.5 10.5L12 15l4.5-4.5"/>)"
                      R"(<path d="M4 15v3.5A1.5 1.5 0 0 0 5.5 20h13a1.5 1.5 0 0 0 1.5-1.5V15"/>)";
        t["export"] = R"(<path d="M12 15V3.5M7.5 8L12 3.5 16.5 8"/>)"
                      R"(<path d="M4 15v3.5A1.5 1.5 0 0 0 5.5 20h13a1.5 1.5 0 0 0 1.5-1.5V15"/>)";
        t["list-checks"] = R"(<path d="M3.5 6.5L5 8l3-3M3.5 13L5 14.5l3-3"/>)"
                           R"(<path d="M11.5 6.5h9M11.5 13h9M11.5 19h9M4.5 19h2.5"/>)";
        t["construction"] = R"(<rect x="2.5" y="7" width="19" height="7" rx="1"/>)"
                            R"(<path d="M7.5 7l-4.5 7M13 7l-4.5 7M18.5 7L14 14"/>)"
                            R"(<path d="M6 4v3M18 4v3M6 14v6.5M18 14v6.5"/>)";
        t["alert"] = R"(<path d="M10.7 4.2a1.5 1.5 0 0 1 2.6 0l7.9 14a1.5 1.5 0 0 1-1.3 2.3H4.1a1.5 1.5 0 0 1-1.3-2.3z"/>)"
                     R"(<path d="M12 9.5v4.5M12 17h.01"/>)";
        t["help"] = R"(<circle cx="12" cy="12" r="9.5"/>)"
                    R"(<path d="M9.3 9.4a2.8 2.8 0 0 1 5.5.8c0 1.8-2.8 2.5-2.8 2.5v.8M12 16.8h.01"/>)";
        t["copy"] = R"(<rect x="8.5" y="8.5" width="12" height="12" rx="2"/>)"
                    R"(<path d="M15.5 8.5V5A1.5 1.5 0 0 0 14 3.5H5A1.5 1.5 0 0 0 3.5 5v9A1.5 1.5 0 0 0 5 15.5h3.5"/>)";
        t["notes"] = R"(<path d="M14 3H7A1.5 1.5 0 0 0 5.5 4.5v15A1.5 1.5 0 0 0 7 21h10a1.5 1.5 0 0 0 1.5-1.5V7.5z"/>)"
                     R"(<path d="M14 3v4.5h4.5M9 12.5h6M9 16.5h6"/>)";

        // Directions.
        t["chevron-left"] = R"(<path d="M14.5 6l-6 6 6 6"/>)";
        t["chevron-right"] = R"(<path d="M9.5 6l6 6-6 6"/>)";
        t["chevron-down"] = R"(<path d="M6 9.5l6 6 6-6"/>)";
        t["chevron-up"] = R"(<path d="M6 14.5l6-6 6 6"/>)";
        t["arrow-left"] = R"(<path d="M19.5 12h-15M10.5 6l-6 6 6 6"/>)";
        t["arrow-right"] = R"(<path d="M4.5 12h15M13.5 6l6 6-6 6"/>)";

        // Names the screens use for the same drawings.
        t["close"] = t["x"];
        t["ticket"] = t["tag"];
        t["epic"] = t["tags"];
        t["grip-vertical"] = t["grip"];
        return t;
    }();
    return table;
}

} // namespace

QStringList iconNames()
{
    QStringList names = drawings().keys();
    std::sort(names.begin(), names.end());
    return names;
}

bool hasIcon(const QString &name)
{
    return drawings().contains(name);
}

QByteArray iconSvg(const QString &name, const QColor &color)
{
    const auto it = drawings().constFind(name);
    if (it == drawings().constEnd())
        return {};
    const QByteArray rgb = color.name(QColor::HexRgb).toLatin1();
    QByteArray body = *it;
    body.replace("\"C\"", "\"" + rgb + "\"");
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\" fill=\"none\" "
           "stroke=\"" + rgb + "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body +
           "</svg>";
}

} // namespace morvanta
