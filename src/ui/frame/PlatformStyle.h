#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace morvanta {

class ThemeHolder;

// The look of the UI: the named colour roles, the platform grey scale, the
// fixed accent colours and the corner radii, for the resolved theme (light
// or dark) and the platform style (the Windows look when the platform name
// is "windows", the default look for every other name).
//
// Every colour is converted once from its OKLCH value into sRGB (see
// StyleColor.h) for the four combinations of theme and look; switching the
// theme or the look only picks another ready table.
//
// QML sees it as the singleton `Style` of `import Morvanta`:
//
//   Style.background, Style.foreground, Style.popover,
//   Style.popoverForeground, Style.primary, Style.primaryForeground,
//   Style.secondary, Style.secondaryForeground, Style.muted,
//   Style.mutedForeground, Style.accent, Style.accentForeground,
//   Style.destructive, Style.border, Style.input, Style.ring
//                              the colour roles of the current theme and look
//   Style.selected, Style.selectedForeground
//                              the fill and text of the chosen button of a
//                              group of buttons (theme toggle, label display
//                              selector): a near-inverse of the background,
//                              so the choice stands out from its neighbours
//                              (at least 3:1) in every theme and look
//   Style.destructiveForeground, Style.white, Style.shadow
//                              text on destructive surfaces, plain white (the
//                              Close button's icon under the pointer) and the
//                              colour of light shadows
//   Style.grey50 ... Style.grey950
//                              the platform grey scale
//   Style.blue, green, green600, purple, orange, slate, amber, amber600,
//   indigo, teal, red, red600  the fixed accent colours
//   Style.radiusSm, radiusMd, radiusLg, radiusXl
//                              R−4, R−2, R, R+8 with R = 20 (default look)
//                              or 6 (Windows look); radiusPlain is always 4
//   Style.pillRadius(height)   fully rounded ends for a box of that height
//   Style.fontXs (12), fontNote (13), fontSm (14), fontBase (16), fontLg (18),
//   fontXl (20), font2xl (24), font3xl (30)
//                              the text sizes in pixels, the same in both looks,
//                              at the usual system font size; a larger system
//                              font multiplies them by textScale
//   Style.textScale            how much larger than usual the system font is
//                              (1 at the usual size or below, see
//                              textScaleFor()); controls of a fixed design
//                              height that hold text grow by it
//   Style.space1 (4), space2 (8), space3 (12), space4 (16), space6 (24),
//   space8 (32)                spacings, margins and paddings on the 4 px grid
//   Style.alpha(color, opacity)
//                              the colour with its opacity multiplied
//   Style.platform             the platform name ("macos" when none is
//                              known); writable, every role follows it
//   Style.windowsLook, Style.dark
//   Style.systemWindowButtons  true where the system draws the window
//                              buttons over the frameless window itself
//                              (macOS, in the header's top left corner), so
//                              the header keeps that corner free and draws
//                              none of its own
//
// Every property notifies through changed(); `dark` follows the theme
// holder's darkChanged.
class PlatformStyle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Style)
    QML_SINGLETON

    Q_PROPERTY(QString platform READ platform WRITE setPlatform NOTIFY changed)
    Q_PROPERTY(bool windowsLook READ windowsLook NOTIFY changed)
    Q_PROPERTY(bool systemWindowButtons READ systemWindowButtons NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)

    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY changed)
    Q_PROPERTY(QColor popover READ popover NOTIFY changed)
    Q_PROPERTY(QColor popoverForeground READ popoverForeground NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor primaryForeground READ primaryForeground NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryForeground READ secondaryForeground NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor mutedForeground READ mutedForeground NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentForeground READ accentForeground NOTIFY changed)
    Q_PROPERTY(QColor selected READ selected NOTIFY changed)
    Q_PROPERTY(QColor selectedForeground READ selectedForeground NOTIFY changed)
    Q_PROPERTY(QColor destructive READ destructive NOTIFY changed)
    Q_PROPERTY(QColor destructiveForeground READ destructiveForeground NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(QColor input READ input NOTIFY changed)
    Q_PROPERTY(QColor ring READ ring NOTIFY changed)
    Q_PROPERTY(QColor white READ white NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)

    Q_PROPERTY(QColor grey50 READ grey50 NOTIFY changed)
    Q_PROPERTY(QColor grey100 READ grey100 NOTIFY changed)
    Q_PROPERTY(QColor grey200 READ grey200 NOTIFY changed)
    Q_PROPERTY(QColor grey300 READ grey300 NOTIFY changed)
    Q_PROPERTY(QColor grey400 READ grey400 NOTIFY changed)
    Q_PROPERTY(QColor grey500 READ grey500 NOTIFY changed)
    Q_PROPERTY(QColor grey600 READ grey600 NOTIFY changed)
    Q_PROPERTY(QColor grey700 READ grey700 NOTIFY changed)
    Q_PROPERTY(QColor grey800 READ grey800 NOTIFY changed)
    Q_PROPERTY(QColor grey900 READ grey900 NOTIFY changed)
    Q_PROPERTY(QColor grey950 READ grey950 NOTIFY changed)

    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor green600 READ green600 CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor slate READ slate CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor amber600 READ amber600 CONSTANT)
    Q_PROPERTY(QColor indigo READ indigo CONSTANT)
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor red600 READ red600 CONSTANT)

    Q_PROPERTY(qreal radiusSm READ radiusSm NOTIFY changed)
    Q_PROPERTY(qreal radiusMd READ radiusMd NOTIFY changed)
    Q_PROPERTY(qreal radiusLg READ radiusLg NOTIFY changed)
    Q_PROPERTY(qreal radiusXl READ radiusXl NOTIFY changed)
    Q_PROPERTY(qreal radiusPlain READ radiusPlain CONSTANT)

    Q_PROPERTY(qreal textScale READ textScale NOTIFY changed)
    Q_PROPERTY(int fontXs READ fontXs NOTIFY changed)
    Q_PROPERTY(int fontNote READ fontNote NOTIFY changed)
    Q_PROPERTY(int fontSm READ fontSm NOTIFY changed)
    Q_PROPERTY(int fontBase READ fontBase NOTIFY changed)
    Q_PROPERTY(int fontLg READ fontLg NOTIFY changed)
    Q_PROPERTY(int fontXl READ fontXl NOTIFY changed)
    Q_PROPERTY(int font2xl READ font2xl NOTIFY changed)
    Q_PROPERTY(int font3xl READ font3xl NOTIFY changed)

    Q_PROPERTY(int space1 READ space1 CONSTANT)
    Q_PROPERTY(int space2 READ space2 CONSTANT)
    Q_PROPERTY(int space3 READ space3 CONSTANT)
    Q_PROPERTY(int space4 READ space4 CONSTANT)
    Q_PROPERTY(int space6 READ space6 CONSTANT)
    Q_PROPERTY(int space8 READ space8 CONSTANT)

public:
    enum class Role {
        Background,
        Foreground,
        Popover,
        PopoverForeground,
        Primary,
        PrimaryForeground,
        Secondary,
        SecondaryForeground,
        Muted,
        MutedForeground,
        Accent,
        AccentForeground,
        Selected,
        SelectedForeground,
        Destructive,
        DestructiveForeground,
        Border,
        Input,
        Ring,
        White,
        Shadow,
        Count
    };

    enum class Hue { Blue, Green, Green600, Purple, Orange, Slate, Amber, Amber600, Indigo, Teal, Red, Red600, Count };

    // `theme` may be null: the style then stays light.
    explicit PlatformStyle(ThemeHolder *theme, const QString &platform = QString(), QObject *parent = nullptr);

    // The engine's style: the platform name from the engine's Platform and
    // the engine's theme (EngineServices.h).
    static PlatformStyle *create(QQmlEngine *engine, QJSEngine *);

    QString platform() const { return m_platform; }
    // An empty name counts as "macos".
    void setPlatform(const QString &platform);
    bool windowsLook() const { return m_platform == QLatin1String("windows"); }
    bool systemWindowButtons() const { return m_platform == QLatin1String("macos"); }
    bool dark() const;

    QColor role(Role role) const;
    // `step` is one of 50, 100, 200, ..., 900, 950; any other gives an invalid colour.
    QColor grey(int step) const;
    static QColor hue(Hue hue);

    QColor background() const { return role(Role::Background); }
    QColor foreground() const { return role(Role::Foreground); }
    QColor popover() const { return role(Role::Popover); }
    QColor popoverForeground() const { return role(Role::PopoverForeground); }
    QColor primary() const { return role(Role::Primary); }
    QColor primaryForeground() const { return role(Role::PrimaryForeground); }
    QColor secondary() const { return role(Role::Secondary); }
    QColor secondaryForeground() const { return role(Role::SecondaryForeground); }
    QColor muted() const { return role(Role::Muted); }
    QColor mutedForeground() const { return role(Role::MutedForeground); }
    QColor accent() const { return role(Role::Accent); }
    QColor accentForeground() const { return role(Role::AccentForeground); }
    QColor selected() const { return role(Role::Selected); }
    QColor selectedForeground() const { return role(Role::SelectedForeground); }
    QColor destructive() const { return role(Role::Destructive); }
    QColor destructiveForeground() const { return role(Role::DestructiveForeground); }
    QColor border() const { return role(Role::Border); }
    QColor input() const { return role(Role::Input); }
    QColor ring() const { return role(Role::Ring); }
    QColor white() const { return role(Role::White); }
    QColor shadow() const { return role(Role::Shadow); }

    QColor grey50() const { return grey(50); }
    QColor grey100() const { return grey(100); }
    QColor grey200() const { return grey(200); }
    QColor grey300() const { return grey(300); }
    QColor grey400() const { return grey(400); }
    QColor grey500() const { return grey(500); }
    QColor grey600() const { return grey(600); }
    QColor grey700() const { return grey(700); }
    QColor grey800() const { return grey(800); }
    QColor grey900() const { return grey(900); }
    QColor grey950() const { return grey(950); }

    static QColor blue() { return hue(Hue::Blue); }
    static QColor green() { return hue(Hue::Green); }
    static QColor green600() { return hue(Hue::Green600); }
    static QColor purple() { return hue(Hue::Purple); }
    static QColor orange() { return hue(Hue::Orange); }
    static QColor slate() { return hue(Hue::Slate); }
    static QColor amber() { return hue(Hue::Amber); }
    static QColor amber600() { return hue(Hue::Amber600); }
    static QColor indigo() { return hue(Hue::Indigo); }
    static QColor teal() { return hue(Hue::Teal); }
    static QColor red() { return hue(Hue::Red); }
    static QColor red600() { return hue(Hue::Red600); }

    // The base radius R of the look and the radii derived from it.
    qreal baseRadius() const { return windowsLook() ? 6 : 20; }
    qreal radiusSm() const { return baseRadius() - 4; }
    qreal radiusMd() const { return baseRadius() - 2; }
    qreal radiusLg() const { return baseRadius(); }
    qreal radiusXl() const { return baseRadius() + 8; }
    static qreal radiusPlain() { return 4; }

    // The system font's size against the usual one: the application font's
    // point size over usualFontPointSize() (a font given in pixels counts at
    // 96 dots per inch), never below 1, so a smaller system font keeps the
    // design sizes.
    static qreal textScaleFor(const QFont &font);
    // The point size Qt gives the application font when the desktop sets
    // none: 9 on Linux (Qt's generic Unix theme, "Sans Serif" 9, which is
    // also what the xcb and offscreen platforms report here) and on Windows
    // (the default message font, Segoe UI 9); 13 on macOS (the system font).
    // The design's pixel sizes are meant for that size at 96 dots per inch;
    // a desktop that asks for more (several desktops default to 10 or 11
    // points, and users pick larger fonts to read better) makes the text
    // grow by the same proportion.
    static qreal usualFontPointSize();
    qreal textScale() const { return m_textScale; }

    // Text sizes in pixels: the design's size times textScale, rounded.
    int fontXs() const { return scaledFont(12); }
    int fontNote() const { return scaledFont(13); }
    int fontSm() const { return scaledFont(14); }
    int fontBase() const { return scaledFont(16); }
    int fontLg() const { return scaledFont(18); }
    int fontXl() const { return scaledFont(20); }
    int font2xl() const { return scaledFont(24); }
    int font3xl() const { return scaledFont(30); }

    // Spacings on the 4 px grid: spaceN is N × 4 px.
    static int space1() { return 4; }
    static int space2() { return 8; }
    static int space3() { return 12; }
    static int space4() { return 16; }
    static int space6() { return 24; }
    static int space8() { return 32; }

    Q_INVOKABLE static qreal pillRadius(qreal height) { return height / 2; }
    Q_INVOKABLE static QColor alpha(const QColor &color, qreal opacity);

signals:
    void changed();

protected:
    // Follows the application font: QGuiApplication::setFont() and the
    // platform theme's font both reach the application as
    // QEvent::ApplicationFontChange.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int paletteIndex() const;
    int scaledFont(int designSize) const { return qRound(designSize * m_textScale); }
    void updateTextScale();

    QPointer<ThemeHolder> m_theme;
    QString m_platform;
    qreal m_textScale = 1;
};

} // namespace morvanta
