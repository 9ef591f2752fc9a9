#include "PlatformStyle.h"

#include "AppContext.h"
#include "StyleColor.h"
#include "ThemeHolder.h"
#include "EngineServices.h"
#include "host/Platform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>

#include <algorithm>
#include <array>

namespace morvanta {

namespace {

// An OKLCH value as written in the colour tables: lightness 0..1, chroma,
// hue in degrees, opacity.
struct Oklch {
    double l;
    double c;
    double h;
    double alpha = 1.0;
};

constexpr int roleCount = static_cast<int>(PlatformStyle::Role::Count);
constexpr int hueCount = static_cast<int>(PlatformStyle::Hue::Count);
constexpr std::array<int, 11> greySteps{50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 950};

// One role in the three columns of its table: light (both looks), dark in
// the default look, dark in the Windows look.
struct RoleRow {
    Oklch light;
    Oklch dark;
    Oklch darkWindows;
};

// Indexed by PlatformStyle::Role.
constexpr std::array<RoleRow, roleCount> roleTable{{
    /* background */ {{1.0, 0, 0}, {0.24, 0.006, 285.823}, {0.22, 0, 0}},
    /* foreground */ {{0.141, 0.005, 285.823}, {0.985, 0, 0}, {0.985, 0, 0}},
    /* popover */ {{1.0, 0, 0}, {0.30, 0.007, 285.885}, {0.26, 0, 0}},
    /* popoverForeground */ {{0.141, 0.005, 285.823}, {0.985, 0, 0}, {0.985, 0, 0}},
    /* primary */ {{0.488, 0.243, 264.376}, {0.488, 0.243, 264.376}, {0.488, 0.243, 264.376}},
    /* primaryForeground */ {{0.97, 0.014, 254.604}, {0.97, 0.014, 254.604}, {0.97, 0.014, 254.604}},
    /* secondary */ {{0.967, 0.001, 286.375}, {0.274, 0.006, 286.033}, {0.28, 0, 0}},
    /* secondaryForeground */ {{0.21, 0.006, 285.885}, {0.985, 0, 0}, {0.985, 0, 0}},
    /* muted */ {{0.967, 0.001, 286.375}, {0.274, 0.006, 286.033}, {0.28, 0, 0}},
    /* mutedForeground */ {{0.552, 0.016, 285.938}, {0.705, 0.015, 286.067}, {0.65, 0, 0}},
    /* accent */ {{0.967, 0.001, 286.375}, {0.274, 0.006, 286.033}, {0.28, 0, 0}},
    /* accentForeground */ {{0.21, 0.006, 285.885}, {0.985, 0, 0}, {0.985, 0, 0}},
    // The chosen button of a group: the accent is hardly lighter or darker
    // than the background (about 1.1:1), so the choice takes a near-inverse
    // of it instead (13:1 and more against the background).
    /* selected */ {{0.21, 0.006, 285.885}, {0.92, 0.004, 286.32}, {0.90, 0, 0}},
    /* selectedForeground */ {{0.985, 0, 0}, {0.21, 0.006, 285.885}, {0.20, 0, 0}},
    /* destructive */ {{0.577, 0.245, 27.325}, {0.704, 0.191, 22.216}, {0.704, 0.191, 22.216}},
    // Text on a destructive surface: white in every theme.
    /* destructiveForeground */ {{1.0, 0, 0}, {1.0, 0, 0}, {1.0, 0, 0}},
    /* border */ {{0.92, 0.004, 286.32}, {1.0, 0, 0, 0.1}, {1.0, 0, 0, 0.12}},
    /* input */ {{0.92, 0.004, 286.32}, {1.0, 0, 0, 0.15}, {1.0, 0, 0, 0.15}},
    /* ring */ {{0.708, 0, 0}, {0.556, 0, 0}, {0.556, 0, 0}},
    /* white */ {{1.0, 0, 0}, {1.0, 0, 0}, {1.0, 0, 0}},
    // Light shadows; a dark surface needs a deeper one to show at all.
    /* shadow */ {{0, 0, 0, 0.1}, {0, 0, 0, 0.35}, {0, 0, 0, 0.35}},
}};

// The platform grey scale per step: light and dark in the default look,
// light and dark in the Windows look.
struct GreyRow {
    Oklch light;
    Oklch dark;
    Oklch lightWindows;
    Oklch darkWindows;
};

constexpr std::array<GreyRow, greySteps.size()> greyTable{{
    /* 50 */ {{0.99, 0.002, 264}, {0.15, 0.005, 264}, {0.99, 0, 0}, {0.13, 0, 0}},
    /* 100 */ {{0.975, 0.003, 264}, {0.40, 0.008, 264}, {0.97, 0, 0}, {0.38, 0, 0}},
    /* 200 */ {{0.95, 0.004, 264}, {0.22, 0.006, 264}, {0.94, 0, 0}, {0.17, 0, 0}},
    /* 300 */ {{0.90, 0.005, 264}, {0.28, 0.007, 264}, {0.88, 0, 0}, {0.26, 0, 0}},
    /* 400 */ {{0.80, 0.006, 264}, {0.35, 0.008, 264}, {0.78, 0, 0}, {0.33, 0, 0}},
    /* 500 */ {{0.65, 0.007, 264}, {0.50, 0.008, 264}, {0.63, 0, 0}, {0.48, 0, 0}},
    /* 600 */ {{0.50, 0.008, 264}, {0.65, 0.007, 264}, {0.48, 0, 0}, {0.63, 0, 0}},
    /* 700 */ {{0.40, 0.008, 264}, {0.75, 0.006, 264}, {0.38, 0, 0}, {0.73, 0, 0}},
    /* 800 */ {{0.30, 0.007, 264}, {0.85, 0.005, 264}, {0.28, 0, 0}, {0.83, 0, 0}},
    /* 900 */ {{0.20, 0.006, 264}, {0.92, 0.004, 264}, {0.18, 0, 0}, {0.90, 0, 0}},
    /* 950 */ {{0.15, 0.005, 264}, {0.96, 0.003, 264}, {0.13, 0, 0}, {0.95, 0, 0}},
}};

// Indexed by PlatformStyle::Hue.
constexpr std::array<Oklch, hueCount> hueTable{{
    /* blue */ {0.623, 0.214, 259.815},
    /* green */ {0.723, 0.219, 149.579},
    /* green600 */ {0.627, 0.194, 149.214},
    /* purple */ {0.627, 0.265, 303.9},
    /* orange */ {0.705, 0.213, 47.604},
    /* slate */ {0.554, 0.046, 257.417},
    /* amber */ {0.769, 0.188, 70.08},
    /* amber600 */ {0.666, 0.179, 58.318},
    /* indigo */ {0.585, 0.233, 277.117},
    /* teal */ {0.704, 0.14, 182.503},
    /* red */ {0.637, 0.237, 25.331},
    /* red600 */ {0.577, 0.245, 27.325},
}};

QColor convert(const Oklch &value)
{
    return oklch(value.l, value.c, value.h, value.alpha);
}

// The four palettes, indexed by paletteIndex(): light, dark, light in the
// Windows look, dark in the Windows look.
struct Palette {
    std::array<QColor, roleCount> roles;
    std::array<QColor, greySteps.size()> greys;
};

const std::array<Palette, 4> &palettes()
{
    static const std::array<Palette, 4> built = [] {
        std::array<Palette, 4> out;
        for (int i = 0; i < roleCount; ++i) {
            const RoleRow &row = roleTable[i];
            out[0].roles[i] = convert(row.light);
            out[1].roles[i] = convert(row.dark);
            out[2].roles[i] = convert(row.light);
            out[3].roles[i] = convert(row.darkWindows);
        }
        for (size_t i = 0; i < greySteps.size(); ++i) {
            const GreyRow &row = greyTable[i];
            out[0].greys[i] = convert(row.light);
            out[1].greys[i] = convert(row.dark);
            out[2].greys[i] = convert(row.lightWindows);
            out[3].greys[i] = convert(row.darkWindows);
        }
        return out;
    }();
    return built;
}

const std::array<QColor, hueCount> &hues()
{
    static const std::array<QColor, hueCount> built = [] {
        std::array<QColor, hueCount> out;
        for (int i = 0; i < hueCount; ++i)
            out[i] = convert(hueTable[i]);
        return out;
    }();
    return built;
}

QString normalisedPlatform(const QString &platform)
{
    return platform.isEmpty() ? QStringLiteral("macos") : platform;
}

} // namespace

PlatformStyle::PlatformStyle(ThemeHolder *theme, const QString &platform, QObject *parent)
    : QObject(parent), m_theme(theme), m_platform(normalisedPlatform(platform))
{
    // Converts the tables now rather than at the first paint.
    palettes();
    hues();
    if (theme)
        connect(theme, &ThemeHolder::darkChanged, this, &PlatformStyle::changed);
    if (qGuiApp) {
        m_textScale = textScaleFor(QGuiApplication::font());
        qGuiApp->installEventFilter(this);
    }
}

qreal PlatformStyle::usualFontPointSize()
{
#ifdef Q_OS_MACOS
    return 13;
#else
    return 9;
#endif
}

qreal PlatformStyle::textScaleFor(const QFont &font)
{
    qreal points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / 96.0;
    if (points <= 0)
        return 1;
    return std::max<qreal>(1, points / usualFontPointSize());
}

void PlatformStyle::updateTextScale()
{
    const qreal scale = textScaleFor(QGuiApplication::font());
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    emit changed();
}

bool PlatformStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationFontChange)
        updateTextScale();
    return QObject::eventFilter(watched, event);
}

PlatformStyle *PlatformStyle::create(QQmlEngine *engine, QJSEngine *)
{
    const EngineServices services = servicesOf(engine);
    const Platform *platform = services.platform;
    AppContext *context = services.ui;
    return new PlatformStyle(context ? &context->theme() : nullptr, platform ? platform->os() : QString());
}

void PlatformStyle::setPlatform(const QString &platform)
{
    const QString name = normalisedPlatform(platform);
    if (name == m_platform)
        return;
    m_platform = name;
    emit changed();
}

bool PlatformStyle::dark() const
{
    return m_theme && m_theme->dark();
}

int PlatformStyle::paletteIndex() const
{
    return (windowsLook() ? 2 : 0) + (dark() ? 1 : 0);
}

QColor PlatformStyle::role(Role role) const
{
    const int index = static_cast<int>(role);
    if (index < 0 || index >= roleCount)
        return {};
    return palettes()[paletteIndex()].roles[index];
}

QColor PlatformStyle::grey(int step) const
{
    for (size_t i = 0; i < greySteps.size(); ++i) {
        if (greySteps[i] == step)
            return palettes()[paletteIndex()].greys[i];
    }
    return {};
}

QColor PlatformStyle::hue(Hue hue)
{
    const int index = static_cast<int>(hue);
    if (index < 0 || index >= hueCount)
        return {};
    return hues()[index];
}

QColor PlatformStyle::alpha(const QColor &color, qreal opacity)
{
    QColor out = color;
    out.setAlpha(qBound(0, qRound(color.alphaF() * opacity * 255), 255));
    return out;
}

} // namespace morvanta
